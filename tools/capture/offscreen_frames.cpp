// The offscreen framebuffer and its ring of pixel-pack buffers.
#include "tools/capture/offscreen_frames.h"

#include <algorithm>

namespace {

// The width is widened first, so the whole product is computed in the wide type and not in int:
// 1920 x 1080 gives 8294400 bytes.
GLsizeiptr frameBytes(const OffscreenFrames& frames)
{
    return static_cast<GLsizeiptr>(frames.width) * frames.height * 4;
}

// The counters only grow; the remainder turns one into a place in the ring, so frames 0, 4 and 8
// take turns in slot 0.
int slotOf(long frame) { return static_cast<int>(frame % framesInFlight); }

}  // namespace

FramebufferLimit framebufferLimit()
{
    GLint renderbuffer = 0, texture = 0;
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    const int side = std::min(renderbuffer, texture);
    // The first two limits hold for either side, while the viewport has one for each: 16384, 8192
    // and a viewport of 32768 x 4096 give 8192 x 4096.
    return {std::min(side, viewport[0]), std::min(side, viewport[1])};
}

OffscreenFrames makeOffscreenFrames(int width, int height)
{
    OffscreenFrames frames;
    frames.width = width;
    frames.height = height;
    glGenRenderbuffers(1, &frames.colour);
    glBindRenderbuffer(GL_RENDERBUFFER, frames.colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    // The window the show asks for has a depth and a stencil buffer; the 3D scenes test depth.
    glGenRenderbuffers(1, &frames.depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, frames.depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &frames.framebuffer);
    // Left bound on return: queueReadBack names no framebuffer and reads from the one that is
    // bound.
    glBindFramebuffer(GL_FRAMEBUFFER, frames.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, frames.colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, frames.depthStencil);

    glGenBuffers(framesInFlight, frames.packBuffers.data());
    for (GLuint buffer : frames.packBuffers) {
        glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
        // Only reserves the storage; glReadPixels fills it later and needs room for a whole frame.
        glBufferData(GL_PIXEL_PACK_BUFFER, frameBytes(frames), nullptr, GL_STREAM_READ);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    return frames;
}

// Collected frames still count as taken. With 6 queued and 2 released, frames 2 to 5 fill the
// ring, and the next one, frame 6, would land in slot 2 on top of frame 2.
bool ringFull(const OffscreenFrames& frames) { return frames.queued - frames.released == framesInFlight; }

bool framesPending(const OffscreenFrames& frames) { return frames.queued > frames.collected; }

void queueReadBack(OffscreenFrames& frames)
{
    const int slot = slotOf(frames.queued);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, frames.packBuffers[slot]);
    // In the framebuffer's own layout, which the driver copies as it is.
    glReadPixels(0, 0, frames.width, frames.height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    // Set after the read, so that it signals only once the copy into the buffer is complete.
    frames.fences[slot] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    ++frames.queued;
}

bool oldestReadBackDone(OffscreenFrames& frames)
{
    // A timeout of zero makes this a poll. The flush sends the fence to the GPU; without it,
    // repeated polling might never see it signal. Needs a pending frame, as the slot holds no
    // fence otherwise.
    const GLenum state = glClientWaitSync(frames.fences[slotOf(frames.collected)], GL_SYNC_FLUSH_COMMANDS_BIT, 0);
    return state == GL_ALREADY_SIGNALED || state == GL_CONDITION_SATISFIED;
}

const std::uint8_t* collectFrame(OffscreenFrames& frames)
{
    const int slot = slotOf(frames.collected);
    glClientWaitSync(frames.fences[slot], GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
    glDeleteSync(frames.fences[slot]);
    // Cleared because releaseOffscreenFrames deletes each fence that is still set.
    frames.fences[slot] = nullptr;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, frames.packBuffers[slot]);
    const auto* mapped =
        static_cast<const std::uint8_t*>(glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, frameBytes(frames), GL_MAP_READ_BIT));
    // Unbinding does not unmap: the pointer holds until releaseFrame reaches this slot.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    ++frames.collected;
    return mapped;
}

// Buffers come free in the order they were collected, so a frame finished early waits for those
// before it.
void releaseFrame(OffscreenFrames& frames)
{
    glBindBuffer(GL_PIXEL_PACK_BUFFER, frames.packBuffers[slotOf(frames.released)]);
    glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    ++frames.released;
}

void releaseOffscreenFrames(const OffscreenFrames& frames)
{
    for (GLsync fence : frames.fences)
        if (fence) glDeleteSync(fence);
    // Buffers still mapped are unmapped as they go.
    glDeleteBuffers(framesInFlight, frames.packBuffers.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &frames.framebuffer);
    glDeleteRenderbuffers(1, &frames.colour);
    glDeleteRenderbuffers(1, &frames.depthStencil);
}
