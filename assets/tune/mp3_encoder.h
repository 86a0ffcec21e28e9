// MP3 encoding of rendered stereo samples with LAME.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Interleaved stereo 16-bit samples at 44.1 kHz in, a complete MP3 file out: constant 192 kbit/s
// with an info frame first that tells players the exact length. Same samples, same bytes.
std::vector<unsigned char> encodeMp3(std::span<const std::int16_t> stereoSamples);
