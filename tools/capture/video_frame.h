// How a frame goes to the encoder: RGBA pictures as GL reads them back, turned into the planar
// 4:2:0 video colours of H.264 (BT.709, studio range, as ffmpeg itself converts such pictures),
// so that the encoder spends no time converting; the capture command tags its streams so. Plain
// arithmetic, tested without GL.
#pragma once

#include <cstddef>
#include <cstdint>

// Bytes of one frame in planar 4:2:0: a full-size Y plane, then U and V at half size each way.
// Width and height are even.
constexpr std::size_t i420Bytes(int width, int height)
{
    return static_cast<std::size_t>(width) * height * 3 / 2;
}

// `rgba` holds width x height pixels, top row first; `i420` receives i420Bytes(width, height). Each
// chroma sample is the average of the 2 x 2 pixels it covers.
void rgbaToI420(const std::uint8_t* rgba, int width, int height, std::uint8_t* i420);
