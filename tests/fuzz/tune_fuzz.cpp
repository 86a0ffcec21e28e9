// The tune's reader: any bytes, read through a file as the sound engine reads the tune, either
// open as nothing or give whole stereo sample pairs until they end, and 0 from then on.
#include "audio/tune_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // fmemopen refuses an empty buffer; a file of no bytes is what an empty read gives.
    std::FILE* file = size > 0 ? fmemopen(const_cast<std::uint8_t*>(data), size, "rb") : std::tmpfile();
    TuneReaderHandle tune = openTune(file);
    if (!tune) return 0;
    // Blocks of an odd size, so frames are handed out in pieces; no frame holds more than 1152
    // pairs, so every byte yields at most one frame's worth.
    std::int16_t block[2 * 1000];
    std::size_t total = 0;
    for (;;) {
        const std::size_t frames = readTune(*tune, block, 1000);
        if (frames > 1000) std::abort();
        total += frames;
        if (frames < 1000) break;
    }
    if (total > 1152 * (size + 1)) std::abort();
    if (readTune(*tune, block, 1000) != 0) std::abort();
    return 0;
}
