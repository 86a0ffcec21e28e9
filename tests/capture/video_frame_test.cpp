// The capture's conversion to video colours: known colours at their exact BT.709 studio-range
// values (luma within a level), the planes' layout, and chroma as the rounded average of the 2 x 2
// pixels it covers.
#include "tools/capture/video_frame.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

struct Rgb {
    int r, g, b;
};

// A width x height RGBA picture, top row first, from one colour per pixel.
std::vector<std::uint8_t> rgba(const std::vector<Rgb>& pixels)
{
    std::vector<std::uint8_t> out;
    for (const Rgb& p : pixels) {
        out.push_back(static_cast<std::uint8_t>(p.r));
        out.push_back(static_cast<std::uint8_t>(p.g));
        out.push_back(static_cast<std::uint8_t>(p.b));
        out.push_back(255);
    }
    return out;
}

std::vector<int> i420(const std::vector<Rgb>& pixels, int width, int height)
{
    std::vector<std::uint8_t> in = rgba(pixels);
    std::vector<std::uint8_t> out(i420Bytes(width, height) + 1, 0xAB);  // one byte past it, to see it untouched
    rgbaToI420(in.data(), width, height, out.data());
    return {out.begin(), out.end()};
}

struct KnownColour {
    const char* name;
    Rgb rgb;
    std::array<int, 3> yuv;  // 16 + 219 x luma and 128 + 224 x the colour differences, rounded
};

TEST(VideoColours, OfKnownColoursAreThoseOfTheStudioRange)
{
    const KnownColour cases[] = {
        {"black", {0, 0, 0}, {16, 128, 128}},
        {"white", {255, 255, 255}, {235, 128, 128}},
        {"red", {255, 0, 0}, {63, 102, 240}},      // 62.56, 102.34 and 240 before rounding
        {"green", {0, 255, 0}, {173, 42, 26}},     // 172.63, 41.66 and 26.27
        {"blue", {0, 0, 255}, {32, 240, 118}},     // 31.81, 240 and 117.73
        {"the greetings' purple", {89, 64, 140}, {80, 159, 136}},  // 80.24, 158.86 and 135.92
        {"the 3D scenes' blue", {0, 26, 64}, {36, 147, 115}},      // 35.94, 147.31 and 115.05
    };
    for (const KnownColour& c : cases) {
        const std::vector<int> out = i420(std::vector<Rgb>(4, c.rgb), 2, 2);
        ASSERT_EQ(out.size(), 7u);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[i], c.yuv[0], 1) << c.name << ", Y of pixel " << i;
        EXPECT_EQ(out[4], c.yuv[1]) << c.name << ", U";
        EXPECT_EQ(out[5], c.yuv[2]) << c.name << ", V";
        EXPECT_EQ(out[6], 0xAB) << c.name << ": written past the frame";
    }
}

// Two blocks side by side, the left one a checker of black and white, the right one red: luma
// keeps every pixel, row by row; each block's chroma is its average colour.
TEST(VideoColours, LayOutLumaByPixelAndChromaByBlock)
{
    const Rgb k{0, 0, 0}, w{255, 255, 255}, r{255, 0, 0};
    const std::vector<int> out = i420({k, w, r, r,
                                       w, k, r, r}, 4, 2);
    const std::vector<int> expected{16, 235, 63, 63,
                                    235, 16, 63, 63,
                                    128, 102,  // U of each block: the checker averages to grey
                                    128, 240,  // V
                                    0xAB};
    EXPECT_EQ(out, expected);
}

TEST(VideoColours, AverageEachBlockRounded)
{
    // Blue sums to 3 + 3 + 3 + 0 = 9, an average of 2.25: 2. Green 2 + 2 + 2 + 0 = 6: 1.5, up to 2.
    const std::vector<int> out = i420({{0, 2, 3}, {0, 2, 3}, {0, 2, 3}, {0, 0, 0}}, 2, 2);
    const std::vector<int> fromAverage = i420(std::vector<Rgb>(4, Rgb{0, 2, 2}), 2, 2);
    EXPECT_EQ(out[4], fromAverage[4]);
    EXPECT_EQ(out[5], fromAverage[5]);
}

}  // namespace
