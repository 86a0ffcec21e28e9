// Bytes that are no MP3 at all, the same on every run: what the audio tests put in place of a
// tune, or over part of one, to damage it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

inline std::string garbageBytes(std::size_t count)
{
    std::string bytes;
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        bytes.push_back(static_cast<char>(state >> 16));
    }
    return bytes;
}
