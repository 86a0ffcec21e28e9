// Child process of the sound engine tests: plays one file through the engine, as the show does,
// and writes down what it saw. With SDL's disk driver it waits until the capture holds a given
// number of seconds from the play call on, so the whole tune and what follows it are captured.
//
// usage: play_probe FILE REPORT SECONDS
// report: "engine E first F before B after A threads T\n" where E is 1 when the engine exists, F
// is 1 when it existed before this file's own static initialisation (which the linker runs first,
// unless the engine takes precedence), B and A are the capture's size in bytes right before and
// right after the play call, and T is how many threads the process has once the engine is closed.
#include "audio/sound_engine.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <thread>

namespace {

const bool engineOpenedFirst = soundEngine != nullptr;

constexpr double captureBytesPerSecond = 44100.0 * 2 * 2;

std::uintmax_t captureSize(const char* path)
{
    std::error_code error;
    std::uintmax_t size = path ? std::filesystem::file_size(path, error) : 0;
    return error ? 0 : size;
}

// Every thread of this process, as the kernel lists them.
long threadCount()
{
    std::error_code error;
    const auto tasks = std::filesystem::directory_iterator("/proc/self/task", error);
    return error ? -1 : std::distance(begin(tasks), end(tasks));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) return 2;
    const char* capture = std::getenv("SDL_DISKAUDIOFILE");

    const std::uintmax_t before = captureSize(capture);
    play2D(soundEngine, argv[1]);
    const std::uintmax_t after = captureSize(capture);

    if (soundEngine && capture) {
        const auto wanted = static_cast<std::uintmax_t>(std::atof(argv[3]) * captureBytesPerSecond);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (captureSize(capture) < before + wanted && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    const bool engine = soundEngine != nullptr;
    closeSoundEngine();
    std::ofstream report(argv[2]);
    report << "engine " << engine << " first " << engineOpenedFirst << " before " << before
           << " after " << after << " threads " << threadCount() << "\n";
    return report ? 0 : 1;
}
