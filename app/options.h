// The command line a viewer gives the show: its options as a record, or why they are wrong.
// Pure: the entry point prints and exits.
#pragma once

#include <string>
#include <variant>
#include <vector>

struct ShowOptions {
    int framesPerSecond = 0;  // 0: unpaced, frames come as fast as they are drawn
    bool window = false;      // a window on the desktop instead of the whole primary monitor
    bool desktop = false;     // full screen at the monitor's own resolution, the picture scaled to it
    bool mute = false;        // no audio output is opened
    bool help = false;
};

constexpr int maxFramesPerSecond = 1000;

// The arguments after the program name. An error is one line, without the program name.
std::variant<ShowOptions, std::string> parseShowOptions(const std::vector<std::string>& arguments);

// Whether these options let the show open the audio output.
bool opensSound(const std::variant<ShowOptions, std::string>& parsed);

// The usage text, ending in a newline.
std::string usageText();
