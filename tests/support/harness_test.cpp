// The harness's own promise: a show that its test lets go of is gone, wrapper and all.
#include "tests/support/harness.h"

#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The demo processes whose environment holds `mark`.
std::vector<std::string> showsMarked(const std::string& mark)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        if (readFile(entry.path() / "comm") != "demo\n") continue;
        if (readFile(entry.path() / "environ").find(mark) != std::string::npos)
            found.push_back(entry.path().filename().string());
    }
    return found;
}

// The parent process named in /proc/PID/stat.
std::string parentOf(const std::string& pid)
{
    std::string stat = readFile(fs::path("/proc") / pid / "stat");
    std::size_t end = stat.rfind(") ");
    if (end == std::string::npos) return "";
    std::string fields = stat.substr(end + 4);
    return fields.substr(0, fields.find(' '));
}

// What in /dev/shm carries the process id in its name (faketime's "faketime_shm_PID", ...).
std::vector<std::string> sharedMemoryOf(const std::string& pid)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator("/dev/shm")) {
        std::string name = entry.path().filename().string();
        if (name.size() > pid.size() && name.compare(name.size() - pid.size() - 1, std::string::npos, "_" + pid) == 0)
            found.push_back(name);
    }
    return found;
}

// Gone, or ended and waiting for init to collect it.
bool hasEnded(const std::string& pid)
{
    std::string stat = readFile(fs::path("/proc") / pid / "stat");
    std::size_t end = stat.rfind(')');
    return stat.empty() || (end != std::string::npos && stat.substr(end + 2, 1) == "Z");
}

struct WrapperCase {
    const char* name;
    std::vector<std::string> wrapper;
};

void PrintTo(const WrapperCase& c, std::ostream* out) { *out << c.name; }

class ShowUnderWrapper : public testing::TestWithParam<WrapperCase> {};

TEST_P(ShowUnderWrapper, EndsWithItsTest)
{
    const std::string mark = std::string("HARNESS_TEST_MARK=") + GetParam().name;
    std::vector<std::string> shows;
    std::string wrapper;
    {
        DemoOptions options;
        options.wrapper = GetParam().wrapper;
        options.env = {"SDL_AUDIODRIVER=dummy", mark};
        DemoProcess demo(options);
        ASSERT_TRUE(demo.waitForWindow(60));
        shows = showsMarked(mark);
        ASSERT_EQ(shows.size(), 1u) << "the show under the wrapper was not found";
        wrapper = parentOf(shows[0]);
    }
    // Left behind, a wrapper's shared memory outlives the machine's next runs, and a later wrapper
    // given the same process id (as in a fresh process namespace) cannot start.
    EXPECT_EQ(sharedMemoryOf(wrapper), std::vector<std::string>{}) << "left by the wrapper, process " << wrapper;
    auto start = std::chrono::steady_clock::now();
    while (!hasEnded(shows[0]) && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(hasEnded(shows[0])) << "the show (process " << shows[0] << ") outlived its test";
    if (!hasEnded(shows[0])) kill(std::stoi(shows[0]), SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(
    Wrappers, ShowUnderWrapper,
    testing::Values(WrapperCase{"faketime", {"faketime", "-f", "+0 x1"}},
                    WrapperCase{"apitrace", {"apitrace", "trace", "--output", "/dev/null"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
