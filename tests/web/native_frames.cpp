// Writes the native show's frame on screen at a show second, on the capture's clock started at
// another second and stepped 1/60 s per frame, as a binary PPM: what the browser page is compared with.
// With a file name after them, the show runs from a copy of its folder without that file: the
// picture a page with that file missing would show.
// Usage: native_frames START SECOND OUT.ppm [LEFT_OUT]   (needs $DISPLAY)
#include "tests/support/harness.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5) {
        std::cout << "usage: native_frames START SECOND OUT.ppm [LEFT_OUT]" << std::endl;
        return 2;
    }
    DemoOptions options;
    fs::path copy;
    if (argc == 5) {
        copy = fs::temp_directory_path() / ("native-frames-" + std::to_string(getpid()));
        fs::copy(showDir(), copy, fs::copy_options::recursive);
        fs::remove(copy / argv[4]);
        options.workDir = copy.string();
    }
    options.clockStart = std::strtod(argv[1], nullptr);
    options.clockRate = 0;
    options.frameRate = 60;
    options.env = {"SDL_AUDIODRIVER=dummy"};
    const std::vector<Image> frames = showFramesAt({std::strtod(argv[2], nullptr)}, options);
    if (!copy.empty()) fs::remove_all(copy);
    if (frames.size() != 1) {
        std::cout << "native_frames: the show gave no frame at " << argv[2] << std::endl;
        return 1;
    }
    const Image& frame = frames[0];
    std::ofstream out(argv[3], std::ios::binary);
    out << "P6\n" << frame.width << " " << frame.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(frame.rgb.data()), static_cast<std::streamsize>(frame.rgb.size()));
    return out ? 0 : 1;
}
