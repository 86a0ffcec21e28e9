// The capture's writer thread.
#include "tools/capture/frame_sink.h"

#include "app/frame_clock.h"
#include "app/present_wait.h"
#include "tools/capture/video_frame.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

// Frames the show may draw ahead of the encoder: the pipe and these buffers together.
constexpr int buffersAhead = 4;

}  // namespace

FrameSink::FrameSink(SinkSettings settings) : settings_(std::move(settings))
{
    if (!settings_.framesPath.empty()) {
        frames_ = std::fopen(settings_.framesPath.c_str(), "wb");
        if (frames_) std::setvbuf(frames_, nullptr, _IONBF, 0);  // whole frames go straight to the pipe
        else writeError_ = errno;
        video_.resize(i420Bytes(settings_.width, settings_.height));
    }
    const std::size_t frameBytes = static_cast<std::size_t>(settings_.width) * settings_.height * 4;
    for (int i = 0; i < buffersAhead; ++i) spare_.emplace_back(frameBytes);
    startReal_ = monotonicSeconds();
    writer_ = std::thread([this] { writeFrames(); });
}

FrameSink::~FrameSink()
{
    finish();
    if (frames_) std::fclose(frames_);
}

std::vector<std::uint8_t> FrameSink::takeBuffer()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !spare_.empty(); });
    std::vector<std::uint8_t> buffer = std::move(spare_.back());
    spare_.pop_back();
    return buffer;
}

void FrameSink::deliver(long frame, std::vector<std::uint8_t> pixels)
{
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({frame, std::move(pixels)});
    }
    changed_.notify_all();
}

void FrameSink::finish()
{
    {
        std::lock_guard lock(mutex_);
        finishing_ = true;
    }
    changed_.notify_all();
    if (writer_.joinable()) writer_.join();
    if (progressShown_) {
        showProgress(true);
        std::fputc('\n', stderr);
        progressShown_ = false;
    }
}

long FrameSink::delivered()
{
    std::lock_guard lock(mutex_);
    return delivered_;
}

int FrameSink::writeError()
{
    std::lock_guard lock(mutex_);
    return writeError_;
}

void FrameSink::writeFrames()
{
    for (;;) {
        Queued queued;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return finishing_ || !queue_.empty(); });
            if (queue_.empty()) return;
            queued = std::move(queue_.front());
            queue_.pop_front();
        }
        writeFrame(queued);
        {
            std::lock_guard lock(mutex_);
            spare_.push_back(std::move(queued.pixels));
        }
        changed_.notify_all();
    }
}

void FrameSink::writeFrame(const Queued& queued)
{
    for (const Snapshot& snapshot : settings_.snapshots)
        if (snapshot.frame == queued.frame)
            writeSnapshot(snapshot.path, queued.pixels.data(), settings_.width, settings_.height);
    if (!settings_.framesPath.empty()) {
        if (!frames_) return;  // the pipe failed before
        rgbaToI420(queued.pixels.data(), settings_.width, settings_.height, video_.data());
        if (std::fwrite(video_.data(), 1, video_.size(), frames_) != video_.size()) {
            std::lock_guard lock(mutex_);
            writeError_ = errno;
            std::fclose(frames_);
            frames_ = nullptr;
            return;
        }
    }
    {
        std::lock_guard lock(mutex_);
        ++delivered_;
    }
    showProgress(false);
}

void FrameSink::showProgress(bool force)
{
    if (settings_.framesPath.empty()) return;  // only pictures: nothing to wait for
    // On a terminal the line is rewritten in place; in a log a line every ten seconds is enough.
    static const bool terminal = isatty(STDERR_FILENO);
    double now = monotonicSeconds();
    if (!force && now - lastProgressReal_ < (terminal ? 0.5 : 10)) return;
    lastProgressReal_ = now;
    std::string line = progressLine(frameSecond(delivered(), settings_.fps),
                                    frameSecond(settings_.endFrame - settings_.firstFrame, settings_.fps),
                                    now - startReal_);
    std::fprintf(stderr, terminal ? "\r%s   " : "%s\n", line.c_str());
    progressShown_ = terminal;
}
