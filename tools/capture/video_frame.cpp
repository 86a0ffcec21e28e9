// BGRA to planar 4:2:0 video colours.
#include "tools/capture/video_frame.h"

namespace {

// BT.601, studio range (Y from 16 to 235, U and V around 128), in fixed point: the weights times
// 65536, rounded, and half a step added so that the shift rounds to nearest.
constexpr int half = 1 << 15;
inline std::uint8_t luma(int r, int g, int b)
{
    return static_cast<std::uint8_t>((16829 * r + 33039 * g + 6416 * b + (16 << 16) + half) >> 16);
}
inline std::uint8_t blueDifference(int r, int g, int b)
{
    return static_cast<std::uint8_t>((-9714 * r - 19071 * g + 28784 * b + (128 << 16) + half) >> 16);
}
inline std::uint8_t redDifference(int r, int g, int b)
{
    return static_cast<std::uint8_t>((28784 * r - 24103 * g - 4681 * b + (128 << 16) + half) >> 16);
}

}  // namespace

void bgraToI420(const std::uint8_t* bgra, int width, int height, std::uint8_t* i420)
{
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::uint8_t* yPlane = i420;
    std::uint8_t* uPlane = yPlane + static_cast<std::size_t>(width) * height;
    std::uint8_t* vPlane = uPlane + static_cast<std::size_t>(width / 2) * (height / 2);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = bgra + static_cast<std::size_t>(y) * stride;
        std::uint8_t* out = yPlane + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) out[x] = luma(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
    }
    for (int y = 0; y < height / 2; ++y) {
        const std::uint8_t* top = bgra + static_cast<std::size_t>(2 * y) * stride;
        const std::uint8_t* bottom = top + stride;
        std::uint8_t* u = uPlane + static_cast<std::size_t>(y) * (width / 2);
        std::uint8_t* v = vPlane + static_cast<std::size_t>(y) * (width / 2);
        for (int x = 0; x < width / 2; ++x) {
            const int at = 8 * x;
            // The block's sums, rounded to its average.
            const int b = (top[at] + top[at + 4] + bottom[at] + bottom[at + 4] + 2) >> 2;
            const int g = (top[at + 1] + top[at + 5] + bottom[at + 1] + bottom[at + 5] + 2) >> 2;
            const int r = (top[at + 2] + top[at + 6] + bottom[at + 2] + bottom[at + 6] + 2) >> 2;
            u[x] = blueDifference(r, g, b);
            v[x] = redDifference(r, g, b);
        }
    }
}
