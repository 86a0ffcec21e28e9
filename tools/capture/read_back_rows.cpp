// Read-back rows to video frames, a band at a time.
#include "tools/capture/read_back_rows.h"

#include "tools/capture/video_frame.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Rows turned upright per call of rgbaToI420: small enough to stay in the processor's cache.
constexpr int bandRows = 16;

}  // namespace

// Each call has its own scratch memory and writes only the rows of its range, so calls on separate
// ranges can run at once. An odd bound would split a 2 x 2 chroma block.
void readBackToI420(const std::uint8_t* rows, int width, int height, int firstRow, int endRow, std::uint8_t* i420)
{
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    const std::size_t chromaWidth = static_cast<std::size_t>(width / 2);
    std::uint8_t* yPlane = i420;
    std::uint8_t* uPlane = yPlane + static_cast<std::size_t>(width) * height;
    std::uint8_t* vPlane = uPlane + chromaWidth * (height / 2);
    std::vector<std::uint8_t> upright(stride * bandRows);
    std::vector<std::uint8_t> band(i420Bytes(width, bandRows));
    for (int top = firstRow; top < endRow; top += bandRows) {
        // The last band may be shorter: rows [0, 40) go as 16, 16 and 8.
        const int count = std::min(bandRows, endRow - top);
        // Picture row 16 of a frame 900 high is stored as row 883.
        for (int y = 0; y < count; ++y)
            std::memcpy(upright.data() + static_cast<std::size_t>(y) * stride,
                        rows + static_cast<std::size_t>(height - 1 - top - y) * stride, stride);
        // The planes are packed for `count` rows, not for a full band, so U starts right after
        // lumaBytes.
        rgbaToI420(upright.data(), width, count, band.data());
        const std::size_t lumaBytes = static_cast<std::size_t>(width) * count;
        const std::size_t chromaBytes = chromaWidth * (count / 2);
        std::memcpy(yPlane + static_cast<std::size_t>(width) * top, band.data(), lumaBytes);
        // Two picture rows share one chroma row: a band at row 16 starts at chroma row 8.
        std::memcpy(uPlane + chromaWidth * (top / 2), band.data() + lumaBytes, chromaBytes);
        std::memcpy(vPlane + chromaWidth * (top / 2), band.data() + lumaBytes + chromaBytes, chromaBytes);
    }
}
