// The encoder's side of a capture: a thread of its own turns each finished frame into video colours
// and writes it to the encoder's pipe, writes the contact sheet's pictures and shows the progress,
// while the show draws on.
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
    int width;  // of every frame, RGBA, top row first
    int height;
    int fps;
    long firstFrame;   // the capture's first frame and its end, for the progress line
    long endFrame;
};

class FrameSink {
public:
    explicit FrameSink(SinkSettings settings);
    ~FrameSink();
    FrameSink(const FrameSink&) = delete;
    FrameSink& operator=(const FrameSink&) = delete;

    // A frame's worth of memory to fill, once the writer has one to spare.
    std::vector<std::uint8_t> takeBuffer();
    // Hands a filled frame to the writer; frames go out in the order given.
    void deliver(long frame, std::vector<std::uint8_t> pixels);
    // Writes out what is queued and stops the writer.
    void finish();

    // Frames written out (to the pipe, where there is one), and the error that stopped the writing
    // (0: none), once finished or at any time.
    long delivered();
    int writeError();

private:
    struct Queued {
        long frame;
        std::vector<std::uint8_t> pixels;
    };
    void writeFrames();
    void writeFrame(const Queued& queued);
    void showProgress(bool force);

    SinkSettings settings_;
    std::FILE* frames_ = nullptr;
    std::vector<std::uint8_t> video_;  // the frame being written, in video colours
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Queued> queue_;
    std::vector<std::vector<std::uint8_t>> spare_;
    bool finishing_ = false;
    long delivered_ = 0;
    int writeError_ = 0;
    double startReal_ = 0;
    double lastProgressReal_ = 0;
    bool progressShown_ = false;
    std::thread writer_;
};
