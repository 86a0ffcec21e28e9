// Where the capture host's show draws and how its frames come back: a framebuffer of the capture's
// size that no display ever sees, read back through a ring of pixel-pack buffers, so that the
// show draws the next frames while the earlier ones are still on their way to memory.
#pragma once

#include <glad/gl.h>

#include <array>
#include <cstdint>

// Frames in flight: read back, not yet collected.
constexpr int framesInFlight = 3;

struct OffscreenFrames {
    int width = 0;
    int height = 0;
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depthStencil = 0;
    std::array<GLuint, framesInFlight> packBuffers{};
    std::array<GLsync, framesInFlight> fences{};
    long queued = 0;     // frames whose read-back has been started
    long collected = 0;  // of those, frames copied out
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

// Starts reading back the frame just drawn; returns at once.
void queueReadBack(OffscreenFrames& frames);

// Whether the oldest frame in flight must be collected before another can be queued.
bool ringFull(const OffscreenFrames& frames);
bool framesPending(const OffscreenFrames& frames);

// Waits for the oldest frame in flight and copies it to `pixels` as RGBA, top row first
// (width x height x 4 bytes).
void collectFrame(OffscreenFrames& frames, std::uint8_t* pixels);

void releaseOffscreenFrames(const OffscreenFrames& frames);
