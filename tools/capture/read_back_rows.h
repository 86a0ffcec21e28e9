// Frames as GL reads them back, bottom row first, turned into the video's frames (video_frame.h)
// band by band, so that the writer converts straight from the read-back memory and several
// threads can share a frame. Plain arithmetic, tested without GL.
#pragma once

#include <cstdint>

// Converts the picture rows [firstRow, endRow), counted from the top, of `rows` (width x height
// RGBA pixels, bottom row first) into their place in `i420`, a whole frame of i420Bytes(width,
// height). The bounds are even; the result is that of rgbaToI420 on the picture turned upright.
void readBackToI420(const std::uint8_t* rows, int width, int height, int firstRow, int endRow, std::uint8_t* i420);
