// Where the capture host's show draws and how its frames come back: a framebuffer of the capture's
// size that no display ever sees, read back through a ring of pixel-pack buffers, so that the
// show draws the next frames while the earlier ones are still on their way to memory and being
// converted straight from their buffers by the writer.
#pragma once

#include <glad/gl.h>

#include <array>
#include <cstdint>

// Frames in flight: read back and not yet given back by the writer.
constexpr int framesInFlight = 4;

struct OffscreenFrames {
    int width = 0;
    int height = 0;
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depthStencil = 0;
    std::array<GLuint, framesInFlight> packBuffers{};
    std::array<GLsync, framesInFlight> fences{};
    long queued = 0;     // frames whose read-back has been started
    long collected = 0;  // of those, frames mapped for the writer to read
    long released = 0;   // of those, frames whose buffer is free again
};

// The largest framebuffer the current context can draw and read back: the smallest of its
// renderbuffer, texture and viewport limits.
struct FramebufferLimit {
    int width;
    int height;
};
FramebufferLimit framebufferLimit();

// Made in the current context, of a size within framebufferLimit(), and bound in place of the
// window's framebuffer: the show draws there as it would into its window.
OffscreenFrames makeOffscreenFrames(int width, int height);

// Starts reading back the frame just drawn into a free buffer; returns at once.
void queueReadBack(OffscreenFrames& frames);

// Whether every buffer is taken, so that the oldest must be released before another frame can be
// queued; whether frames are read back but not collected, and whether the oldest of them is done.
bool ringFull(const OffscreenFrames& frames);
bool framesPending(const OffscreenFrames& frames);
bool oldestReadBackDone(OffscreenFrames& frames);

// Waits for the oldest frame not yet collected and maps its buffer: width x height x 4 bytes of
// RGBA, bottom row first as GL reads, readable from any thread until it is released.
const std::uint8_t* collectFrame(OffscreenFrames& frames);
// Unmaps the oldest collected frame, once nothing reads it any more.
void releaseFrame(OffscreenFrames& frames);

void releaseOffscreenFrames(const OffscreenFrames& frames);
