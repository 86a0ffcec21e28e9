// Prints the show's facts from the tables the show itself is built with, so that scripts and the
// page's tests read them from there, one fact a line:
//   end SECONDS                      the second that ends the show
//   size WIDTH HEIGHT                its picture
//   tune FILE, font FILE             the names of those files in the show folder
//   part NAME FIRST END SAMPLE       one line per part of the show, on screen [FIRST, END), its
//                                    frame checked at SAMPLE
//   picture NAME FILE                the picture file that part NAME shows on its cube, for the
//                                    parts that show one
#include "render/show_facts.h"
#include "scenes/phases.h"

#include <cstdio>

int main()
{
    std::printf("end %d\n", showEndSecond);
    std::printf("size %d %d\n", showWidth, showHeight);
    std::printf("tune %s\nfont %s\n", tuneFileName, fontFileName);
    for (const ShowPart& part : showParts)
        std::printf("part %s %d %d %d\n", part.name, part.firstSecond, part.endSecond, part.sampleSecond);
    for (const ShowPart& part : showParts)
        if (part.picture) std::printf("picture %s %s\n", part.name, part.picture);
}
