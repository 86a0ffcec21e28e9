// The writer's conversion straight from the read-back memory: GL's rows, bottom row first, give
// the video frame of the picture turned upright, whole or band by band in any order, each band
// writing only its own rows and chroma.
#include "tools/capture/read_back_rows.h"
#include "tools/capture/video_frame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Wider than a vector register and taller than a few of the conversion's bands, the last one short.
constexpr int width = 38;
constexpr int height = 70;

std::vector<std::uint8_t> noise()
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    std::uint32_t state = 12345;
    for (std::uint8_t& value : pixels) {
        state = state * 1103515245 + 12345;
        value = static_cast<std::uint8_t>(state >> 16);
    }
    return pixels;
}

std::vector<std::uint8_t> upsideDown(const std::vector<std::uint8_t>& picture)
{
    std::vector<std::uint8_t> rows(picture.size());
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(rows.data() + static_cast<std::size_t>(height - 1 - y) * stride,
                    picture.data() + static_cast<std::size_t>(y) * stride, stride);
    return rows;
}

TEST(ReadBackRows, GiveTheFrameOfThePictureUprightInAnyBands)
{
    const std::vector<std::uint8_t> picture = noise();
    const std::vector<std::uint8_t> rows = upsideDown(picture);
    std::vector<std::uint8_t> expected(i420Bytes(width, height));
    rgbaToI420(picture.data(), width, height, expected.data());

    const std::vector<std::vector<std::pair<int, int>>> splits{
        {{0, height}},
        {{0, 2}, {2, height}},
        {{40, height}, {0, 18}, {18, 40}},  // out of order, none a whole number of the conversion's bands
    };
    for (const auto& bands : splits) {
        std::vector<std::uint8_t> frame(expected.size() + 1, 0xAB);  // one byte past it, to see it untouched
        for (auto [first, end] : bands) readBackToI420(rows.data(), width, height, first, end, frame.data());
        EXPECT_EQ(frame.back(), 0xAB) << bands.size() << " bands: written past the frame";
        frame.pop_back();
        EXPECT_EQ(frame, expected) << bands.size() << " bands";
    }
}

TEST(ReadBackRows, ABandWritesOnlyItsOwnRowsAndChroma)
{
    const std::vector<std::uint8_t> rows = upsideDown(noise());
    std::vector<std::uint8_t> frame(i420Bytes(width, height), 0xAB);
    readBackToI420(rows.data(), width, height, 20, 24, frame.data());
    const std::size_t luma = static_cast<std::size_t>(width) * height;
    const std::size_t chromaRow = width / 2;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        // Luma rows 20 to 23; chroma rows 10 and 11 of each chroma plane.
        const std::size_t row = i < luma ? i / width : ((i - luma) % (luma / 4)) / chromaRow * 2;
        if (row < 20 || row >= 24) {
            ASSERT_EQ(frame[i], 0xAB) << "byte " << i << " lies outside the band";
        }
    }
}

}  // namespace
