// The encoder's side of a capture: a thread of its own turns each finished frame into video colours
// straight from the memory it was read back into and writes the contact sheet's pictures, and
// another writes the converted frames to the encoder's pipe and shows the progress, while the show
// draws on.
#pragma once

#include "app/frame_clock.h"

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SinkSettings {
    std::string framesPath;  // the encoder's pipe: raw I420 frames (video_frame.h); empty: none
    std::vector<Snapshot> snapshots;  // the contact sheet's frames
    int width;  // the frames' size in pixels
    int height;
    int fps;
    long firstFrame;  // the capture's first frame and its end, for the progress line
    long endFrame;
};

class FrameSink {
public:
    explicit FrameSink(SinkSettings settings);
    ~FrameSink();
    FrameSink(const FrameSink&) = delete;
    FrameSink& operator=(const FrameSink&) = delete;

    // Hands a frame to the writer: `rows` holds its RGBA pixels bottom row first, as GL reads them
    // back, and must stay as they are until the writer is done with them. Frames go out in the
    // order given.
    void deliver(long frame, const std::uint8_t* rows);
    // Waits until the writer is done with the rows of `frame` and of every frame before it.
    void waitUntilRead(long frame);
    // Writes out what is queued and stops the writer.
    void finish();

    // Frames written out (to the pipe, where there is one), and the error that stopped the writing
    // (0: none), once finished or at any time.
    long delivered();
    int writeError();

private:
    struct Delivered {
        long frame;
        const std::uint8_t* rows;
    };
    void convertFrames();
    void writeFrames();
    void writePipe(std::vector<std::uint8_t>& video);
    void showProgress(bool force);

    SinkSettings settings_;
    std::FILE* frames_ = nullptr;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Delivered> toConvert_;
    long lastRead_;                                      // the last frame whose rows are done with
    std::deque<std::vector<std::uint8_t>> toWrite_;      // frames in video colours, for the pipe
    std::vector<std::vector<std::uint8_t>> spareVideo_;  // their memory, when free
    bool finishing_ = false;
    bool converting_ = true;
    long delivered_ = 0;
    int writeError_ = 0;
    double startReal_ = 0;
    double lastProgressReal_ = 0;
    bool progressShown_ = false;
    std::thread converter_;
    std::thread writer_;
};
