// The capture's converting and writing threads.
#include "tools/capture/frame_sink.h"

#include "app/frame_clock.h"
#include "app/present_wait.h"
#include "tools/capture/capture_platform.h"
#include "tools/capture/read_back_rows.h"
#include "tools/capture/video_frame.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Converted frames may wait for the encoder to take them, on top of what the pipe holds: the
// encoder's pace varies with the pictures, and this lets the show draw on through its slow parts.
constexpr std::size_t videoBytesAhead = std::size_t{256} << 20;
// The floor for very large frames. At 1600x900 a frame takes 2,160,000 bytes, so 256 MiB gives 124
// buffers; only frames above 64 MiB would get fewer than four.
constexpr std::size_t fewestVideoFramesAhead = 4;

// The contact sheet's pictures start at the top row; GL's rows, at the bottom.
void writeSheetPicture(const std::string& path, const std::uint8_t* rows, int width, int height)
{
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> upright(rowBytes * static_cast<std::size_t>(height));
    // With 900 rows, picture row 0 is copied from GL row 899.
    for (int y = 0; y < height; ++y)
        std::memcpy(upright.data() + static_cast<std::size_t>(y) * rowBytes,
                    rows + static_cast<std::size_t>(height - 1 - y) * rowBytes, rowBytes);
    writeSnapshot(path, upright.data(), width, height);
}

}  // namespace

// lastRead_ starts one before the first frame, so waiting for the first frame blocks until it has
// really been converted.
FrameSink::FrameSink(SinkSettings settings) : settings_(std::move(settings)), lastRead_(settings_.firstFrame - 1)
{
    if (!settings_.framesPath.empty()) {
        frames_ = std::fopen(settings_.framesPath.c_str(), "wb");
        if (frames_) {
            std::setvbuf(frames_, nullptr, _IONBF, 0);  // whole frames go straight to the pipe
            widenPipe(frames_);
        } else {
            // The threads start even so: frames are still converted and their buffers recycled, so
            // the caller never hangs, and it learns of the failure from writeError().
            writeError_ = errno;
        }
        const std::size_t videoBytes = i420Bytes(settings_.width, settings_.height);
        spareVideo_.resize(std::max(fewestVideoFramesAhead, videoBytesAhead / videoBytes),
                           std::vector<std::uint8_t>(videoBytes));
    }
    // The threads start last, since they use the file, the spare buffers and this start time
    // without further set-up.
    startReal_ = monotonicSeconds();
    converter_ = std::thread([this] { convertFrames(); });
    writer_ = std::thread([this] { writeFrames(); });
}

FrameSink::~FrameSink()
{
    finish();
    if (frames_) std::fclose(frames_);
}

// Only the pointer is queued, so the rows must stay unchanged until waitUntilRead() for this frame
// or finish() returns. Frames must come in ascending order, because lastRead_ simply takes the
// number of the latest one converted.
void FrameSink::deliver(long frame, const std::uint8_t* rows)
{
    {
        std::lock_guard lock(mutex_);
        toConvert_.push_back({frame, rows});
    }
    changed_.notify_all();
}

void FrameSink::waitUntilRead(long frame)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return lastRead_ >= frame; });
}

// Both queues are drained before this returns: the converter leaves only when nothing is left to
// convert, and the writer only after the converter has. A second call, as from the destructor,
// finds nothing to join and does nothing more.
void FrameSink::finish()
{
    {
        std::lock_guard lock(mutex_);
        finishing_ = true;
    }
    changed_.notify_all();
    if (converter_.joinable()) converter_.join();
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

void FrameSink::convertFrames()
{
    const bool toPipe = !settings_.framesPath.empty();
    for (;;) {
        Delivered next;
        std::vector<std::uint8_t> video;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return finishing_ || !toConvert_.empty(); });
            if (toConvert_.empty()) break;
            next = toConvert_.front();
            toConvert_.pop_front();
            if (toPipe) {
                // This is what holds the show back when the encoder is slow: with no spare buffer
                // the frame stays unread, and waitUntilRead() keeps its caller waiting. The wait
                // gives up the mutex, so the writer can return a buffer.
                changed_.wait(lock, [this] { return !spareVideo_.empty(); });
                video = std::move(spareVideo_.back());
                spareVideo_.pop_back();
            }
        }
        for (const Snapshot& snapshot : settings_.snapshots)
            if (snapshot.frame == next.frame) writeSheetPicture(snapshot.path, next.rows, settings_.width, settings_.height);
        if (toPipe)
            readBackToI420(next.rows, settings_.width, settings_.height, 0, settings_.height, video.data());
        {
            std::lock_guard lock(mutex_);
            // Set only after both the sheet picture and the conversion are done, since the caller
            // may reuse the rows from this moment.
            lastRead_ = next.frame;
            if (toPipe) toWrite_.push_back(std::move(video));
            else ++delivered_;  // only pictures: nothing more to write
        }
        changed_.notify_all();
    }
    {
        std::lock_guard lock(mutex_);
        // Comes after the last push to toWrite_, so the writer cannot leave while a frame is still
        // on its way.
        converting_ = false;
    }
    changed_.notify_all();
}

void FrameSink::writeFrames()
{
    for (;;) {
        std::vector<std::uint8_t> video;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !converting_ || !toWrite_.empty(); });
            if (toWrite_.empty()) return;
            video = std::move(toWrite_.front());
            toWrite_.pop_front();
        }
        writePipe(video);
        {
            std::lock_guard lock(mutex_);
            // The buffer goes back even when the write failed; otherwise the converter would run
            // out of spares and wait forever.
            spareVideo_.push_back(std::move(video));
        }
        changed_.notify_all();
    }
}

void FrameSink::writePipe(std::vector<std::uint8_t>& video)
{
    if (!frames_) return;  // the pipe failed before
    // Written without the mutex, so a slow pipe does not block deliver() or the converter. Only a
    // frame written whole counts as delivered.
    if (std::fwrite(video.data(), 1, video.size(), frames_) != video.size()) {
        std::lock_guard lock(mutex_);
        writeError_ = errno;
        std::fclose(frames_);
        frames_ = nullptr;
        return;
    }
    {
        std::lock_guard lock(mutex_);
        ++delivered_;
    }
    showProgress(false);
}

// Must be called without the mutex, which delivered() takes. The writer thread calls it, and
// finish() only after joining that thread, so the progress fields need no lock.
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
    // The trailing spaces wipe out the end of a longer line before it.
    std::fprintf(stderr, terminal ? "\r%s   " : "%s\n", line.c_str());
    // Stays false in a log, so finish() adds its closing line and newline on a terminal only.
    progressShown_ = terminal;
}
