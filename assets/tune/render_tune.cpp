// Build step: renders the show's tune and writes it as an MP3 file to the path given.
#include "assets/tune/mp3_encoder.h"
#include "assets/tune/show_tune.h"

#include <exception>
#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: render_tune OUTPUT.mp3\n";
        return 2;
    }
    try {
        std::vector<unsigned char> mp3 = encodeMp3(renderSong(showTune()));
        std::ofstream out(argv[1], std::ios::binary);
        out.write(reinterpret_cast<const char*>(mp3.data()),
                  static_cast<std::streamsize>(mp3.size()));
        if (!out) {
            std::cerr << "render_tune: cannot write " << argv[1] << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "render_tune: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
