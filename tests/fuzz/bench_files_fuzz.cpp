// The benchmark's readers: the timing file the preloaded library writes and the results and
// baseline documents it compares. Any text is read or refused without a fault.
#include "bench/frame_stats.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    parseTimingFile(text);
    jsonNumbers(text);
    return 0;
}
