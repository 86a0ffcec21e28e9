// Writes the native show's frame on screen at a show second, on the capture's clock started at
// another second and stepped 1/60 s per frame, as a binary PPM: what the browser page is compared with.
// Usage: native_frames START SECOND OUT.ppm   (needs $DISPLAY)
#include "tests/support/harness.h"

#include <cstdlib>
#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cout << "usage: native_frames START SECOND OUT.ppm" << std::endl;
        return 2;
    }
    DemoOptions options;
    options.clockStart = std::strtod(argv[1], nullptr);
    options.clockRate = 0;
    options.frameRate = 60;
    options.env = {"SDL_AUDIODRIVER=dummy"};
    const std::vector<Image> frames = showFramesAt({std::strtod(argv[2], nullptr)}, options);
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
