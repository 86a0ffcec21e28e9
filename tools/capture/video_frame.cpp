// RGBA to planar 4:2:0 video colours.
#include "tools/capture/video_frame.h"

namespace {

// BT.709, the HD standard, studio range (Y from 16 to 235, U and V around 128), in fixed point.
// Luma, one value a pixel, takes its weights in 8 bits, as video converters commonly do: every
// product fits in 16 bits, which the compiler turns into vector code, and the result lies within a
// level of the exact one. Chroma, a quarter as many values, takes 15 bits and rounds as ffmpeg
// does, each row's weights summing to zero so that greys stay at 128; in 8 bits a flat colour such
// as the 3D scenes' blue lands a whole level off.
inline std::uint8_t luma(int r, int g, int b)
{
    return static_cast<std::uint8_t>(((47 * r + 157 * g + 16 * b + 128) >> 8) + 16);
}
constexpr int chromaHalf = 1 << 14;
inline std::uint8_t blueDifference(int r, int g, int b)
{
    return static_cast<std::uint8_t>((-3298 * r - 11094 * g + 14392 * b + (128 << 15) + chromaHalf) >> 15);
}
inline std::uint8_t redDifference(int r, int g, int b)
{
    return static_cast<std::uint8_t>((14392 * r - 13072 * g - 1320 * b + (128 << 15) + chromaHalf) >> 15);
}

}  // namespace

void rgbaToI420(const std::uint8_t* rgba, int width, int height, std::uint8_t* i420)
{
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::uint8_t* yPlane = i420;
    std::uint8_t* uPlane = yPlane + static_cast<std::size_t>(width) * height;
    std::uint8_t* vPlane = uPlane + static_cast<std::size_t>(width / 2) * (height / 2);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba + static_cast<std::size_t>(y) * stride;
        std::uint8_t* out = yPlane + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) out[x] = luma(row[4 * x], row[4 * x + 1], row[4 * x + 2]);
    }
    for (int y = 0; y < height / 2; ++y) {
        const std::uint8_t* top = rgba + static_cast<std::size_t>(2 * y) * stride;
        const std::uint8_t* bottom = top + stride;
        std::uint8_t* u = uPlane + static_cast<std::size_t>(y) * (width / 2);
        std::uint8_t* v = vPlane + static_cast<std::size_t>(y) * (width / 2);
        for (int x = 0; x < width / 2; ++x) {
            const int at = 8 * x;
            // The block's sums, rounded to its average.
            const int r = (top[at] + top[at + 4] + bottom[at] + bottom[at + 4] + 2) >> 2;
            const int g = (top[at + 1] + top[at + 5] + bottom[at + 1] + bottom[at + 5] + 2) >> 2;
            const int b = (top[at + 2] + top[at + 6] + bottom[at + 2] + bottom[at + 6] + 2) >> 2;
            u[x] = blueDifference(r, g, b);
            v[x] = redDifference(r, g, b);
        }
    }
}
