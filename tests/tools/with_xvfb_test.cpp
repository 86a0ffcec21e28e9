// The virtual-screen runner: the command gets a screen and its status is passed on, a screen that
// fails to start says why, and a signal stops the command and the screen with 130 or 143.
#include "tests/support/harness.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs the real with-xvfb program as a child process and judges it from outside: by its exit
// status, by the output captured in a log, and by what /proc says of its processes. Each test
// works in a Folder of its own, which is deleted with everything in it when the test ends. The
// signal test reads the runner's children before it sends the signal, because that list is gone
// once the runner has ended.
const std::string withXvfb = WITH_XVFB;

struct Folder {
    fs::path path;
    Folder()
    {
        // mkdtemp overwrites the six X's in place, so the name has to be a modifiable string, and
        // it is only the real path after the call.
        std::string name = (fs::temp_directory_path() / "with-xvfb-test-XXXXXX").string();
        if (!mkdtemp(name.data())) throw std::runtime_error("cannot make a test folder");
        path = name;
    }
    ~Folder() { fs::remove_all(path); }
    // A copy's destructor would delete the folder while the original still uses it.
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
};

// A file that is missing or cannot be opened reads as an empty string; isRunning and the wait for
// the pid file both rely on that.
std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool isRunning(pid_t pid)
{
    std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    // The line looks like "123 (sleep) S 1 ...". The name may itself hold parentheses, so the last
    // one is searched for, and the state letter stands two characters after it. A zombie, Z, has
    // ended and merely waits to be reaped.
    std::size_t end = stat.rfind(')');
    return end != std::string::npos && stat.substr(end + 2, 1) != "Z";
}

// The runner started with default signal handling, its standard output and error going to `log`.
pid_t startRunner(const std::vector<std::string>& command, const fs::path& log)
{
    std::vector<std::string> args{withXvfb};
    args.insert(args.end(), command.begin(), command.end());
    return spawnWithDefaultSignals(args, log);
}

int exitStatus(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    // Death by a signal is reported as a shell does it, so SIGKILL gives 128 + 9 = 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(WithXvfb, GivesTheCommandAScreenAndPassesItsStatusOn)
{
    Folder folder;
    fs::path log = folder.path / "log";
    pid_t runner = startRunner({"sh", "-c", "xdpyinfo | grep dimensions; exit 7"}, log);
    EXPECT_EQ(exitStatus(runner), 7);
    EXPECT_NE(readFile(log).find("1600x900 pixels"), std::string::npos) << readFile(log);
}

TEST(WithXvfb, MakesTheScreenSizeAskedFor)
{
    Folder folder;
    const fs::path log = folder.path / "log", refusal = folder.path / "refusal";
    EXPECT_EQ(exitStatus(startRunner({"--screen", "1920x1200", "xdpyinfo"}, log)), 0);
    EXPECT_NE(readFile(log).find("1920x1200 pixels"), std::string::npos) << readFile(log);
    EXPECT_EQ(exitStatus(startRunner({"--screen", "wide", "true"}, refusal)), 2);
    EXPECT_EQ(readFile(refusal), "with-xvfb: --screen takes WIDTHxHEIGHT, e.g. 1920x1080, not 'wide'\n");
}

TEST(WithXvfb, ShowsWhyTheScreenDidNotStart)
{
    Folder folder;
    fs::path bin = folder.path / "bin";
    fs::create_directories(bin);
    std::ofstream(bin / "Xvfb") << "#!/bin/sh\necho 'Fatal server error: no screens found' >&2\nexit 1\n";
    fs::permissions(bin / "Xvfb", fs::perms::owner_all);
    std::string output = runCommand("PATH=" + bin.string() + ":$PATH '" + withXvfb + "'" +
                                    " touch " + (folder.path / "ran").string() + " 2>&1; echo \"exit $?\"");
    EXPECT_EQ(output, "Xvfb did not start: Fatal server error: no screens found \nexit 1\n");
    EXPECT_FALSE(fs::exists(folder.path / "ran"));
}

class WithXvfbSignalled : public testing::TestWithParam<SignalCase> {};

TEST_P(WithXvfbSignalled, StopsTheCommandAndTheScreen)
{
    Folder folder;
    fs::path pidFile = folder.path / "command.pid";
    // exec keeps the shell's process id, so the id in the file is that of sleep itself.
    pid_t runner = startRunner({"sh", "-c", "echo $$ > " + pidFile.string() + "; exec sleep 300"},
                               folder.path / "log");
    // Waits up to 600 x 50 ms = 30 seconds.
    for (int i = 0; i < 600 && readFile(pidFile).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_FALSE(readFile(pidFile).empty()) << readFile(folder.path / "log");
    pid_t command = std::stoi(readFile(pidFile));
    std::vector<pid_t> started;  // the screen and the command
    std::istringstream children(readFile("/proc/" + std::to_string(runner) + "/task/" + std::to_string(runner) +
                                         "/children"));
    for (pid_t child; children >> child;) started.push_back(child);
    ASSERT_EQ(started.size(), 2u);

    kill(runner, GetParam().signalNumber);
    std::optional<int> status = exitStatusWithin(runner, 30);
    EXPECT_EQ(status, GetParam().exitStatus) << "no status: the runner did not end on the signal";
    // A runner that ignored the signal is killed and reaped here, so that it does not outlive the
    // test.
    if (!status) {
        kill(runner, SIGKILL);
        exitStatus(runner);
    }
    for (pid_t child : started) {
        EXPECT_FALSE(isRunning(child)) << (child == command ? "the command" : "the screen") << " outlived the runner";
        if (isRunning(child)) kill(child, SIGKILL);
    }
}

// The statuses are 128 plus the signal's number: 2 for SIGINT, 15 for SIGTERM.
INSTANTIATE_TEST_SUITE_P(Signals, WithXvfbSignalled,
                         testing::Values(SignalCase{"Interrupt", SIGINT, 130}, SignalCase{"Terminate", SIGTERM, 143}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
