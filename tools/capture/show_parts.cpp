// Prints the show's end and its parts on the clock, so the capture script reads them from the same
// table the show is scheduled by: "end SECONDS", then one "NAME FIRST END" line per part, [FIRST, END).
#include "scenes/phases.h"

#include <cstdio>

int main()
{
    std::printf("end %d\n", showEndSecond);
    for (const ShowPart& part : showParts) std::printf("%s %d %d\n", part.name, part.firstSecond, part.endSecond);
}
