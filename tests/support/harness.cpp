// Child-process control, screen grabs and key presses for the tests that run the real show.
#include "tests/support/harness.h"

#include "tests/support/preload_path.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <tuple>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::vector<std::string> childEnvironment(const DemoOptions& options)
{
    // A test's own entries replace inherited ones of the same name: the first one found counts.
    auto setByTest = [&](const std::string& item) {
        const std::string name = item.substr(0, item.find('=') + 1);
        return std::any_of(options.env.begin(), options.env.end(),
                           [&](const std::string& own) { return own.starts_with(name); });
    };
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        std::string item = *entry;
        bool isDisplay = item.starts_with("DISPLAY=") || item.starts_with("WAYLAND_DISPLAY=");
        if ((isDisplay && !options.display) || setByTest(item)) continue;
        env.push_back(item);
    }
    std::string preload;
    if (options.clockStart >= 0) preload = preloadablePath(CLOCK_SHIM_PATH);
    // apitrace keeps what LD_PRELOAD holds and puts its wrapper in front.
    if (!options.glTrace.empty()) {
        if (!preload.empty()) preload += ':';
        preload += preloadablePath(GLX_REDIRECT_PATH);
    }
    if (!preload.empty()) env.push_back("LD_PRELOAD=" + preload);
    if (options.clockStart >= 0) {
        env.push_back("CLOCK_SHIM_START=" + std::to_string(options.clockStart));
        env.push_back("CLOCK_SHIM_RATE=" + std::to_string(options.clockRate));
        if (options.frameRate > 0) env.push_back("CLOCK_SHIM_FPS=" + std::to_string(options.frameRate));
    }
    env.insert(env.end(), options.env.begin(), options.env.end());
    return env;
}

std::vector<char*> cStrings(std::vector<std::string>& items)
{
    std::vector<char*> pointers;
    for (auto& item : items) pointers.push_back(item.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

Image::Pixel Image::at(int x, int y) const
{
    std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

bool near(Image::Pixel a, Image::Pixel b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

Image::Pixel dominantColour(const Image& image, int left, int width)
{
    std::map<std::tuple<int, int, int>, int> counts;
    for (int y = image.height / 20; y < image.height; y += image.height / 10)
        for (int x = left + width / 20; x < left + width; x += width / 10) {
            Image::Pixel p = image.at(x, y);
            ++counts[{p.r, p.g, p.b}];
        }
    auto best = counts.begin();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it->second > best->second) best = it;
    auto [r, g, b] = best->first;
    return {r, g, b};
}

std::string showDir() { return SHOW_DIR; }

std::string runCommand(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[65536];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    pclose(pipe);
    return output;
}

namespace {

// Next header token of a PPM file, skipping whitespace and comments.
int ppmHeaderNumber(const std::string& ppm, std::size_t& pos)
{
    while (pos < ppm.size()) {
        if (ppm[pos] == '#') {
            while (pos < ppm.size() && ppm[pos] != '\n') ++pos;
        } else if (std::isspace(static_cast<unsigned char>(ppm[pos]))) {
            ++pos;
        } else {
            break;
        }
    }
    std::size_t start = pos;
    while (pos < ppm.size() && std::isdigit(static_cast<unsigned char>(ppm[pos]))) ++pos;
    if (start == pos) throw std::runtime_error("PPM picture: bad header");
    return std::stoi(ppm.substr(start, pos - start));
}

}  // namespace

Image grabScreen()
{
    return readPpm(runCommand("xwd -root -silent | convert xwd:- ppm:-"));
}

Image readPpm(const std::string& ppm)
{
    if (!ppm.starts_with("P6")) throw std::runtime_error("not a binary PPM picture");
    std::size_t pos = 2;
    Image image;
    image.width = ppmHeaderNumber(ppm, pos);
    image.height = ppmHeaderNumber(ppm, pos);
    if (ppmHeaderNumber(ppm, pos) != 255) throw std::runtime_error("PPM picture: not 8-bit");
    ++pos;  // one whitespace byte ends the header
    std::size_t size = static_cast<std::size_t>(image.width) * image.height * 3;
    if (ppm.size() < pos + size) throw std::runtime_error("PPM picture too short");
    image.rgb.assign(ppm.begin() + pos, ppm.begin() + pos + size);
    return image;
}

namespace {

const char* const findShowWindow = "xdotool search --onlyvisible --class '^GLFW-Application$' 2>/dev/null";

// The X server tears down an ended show's full-screen window after the process is gone; a new
// window made before that can fail, so each show starts on a screen without one.
void waitForNoShowWindow()
{
    auto start = Clock::now();
    while (secondsSince(start) < 5 && !runCommand(findShowWindow).empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

}  // namespace

DemoProcess::DemoProcess(const DemoOptions& options) : options_(options)
{
    start();
}

void DemoProcess::start()
{
    const DemoOptions& options = options_;
    if (options.display) waitForNoShowWindow();
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    std::vector<std::string> args = options.wrapper;
    if (!options.glTrace.empty()) args.insert(args.begin(), {"apitrace", "trace", "--output", options.glTrace});
    const bool wrapped = !args.empty();
    args.push_back("./demo");
    args.insert(args.end(), options.arguments.begin(), options.arguments.end());
    std::vector<std::string> env = childEnvironment(options);
    std::string workDir = options.workDir.empty() ? showDir() : options.workDir;
    std::string program = workDir + "/demo";
    if (wrapped) program = args.front();

    // Everything the child needs is made here: posix_spawn allocates nothing in the child, which
    // matters while another thread of the test may hold the allocator's lock. The show gets a
    // process group of its own, so that a wrapper's children end with it.
    auto argv = cStrings(args);
    auto envp = cStrings(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    int error = !wrapped
                    ? posix_spawn(&pid_, program.c_str(), &actions, &attributes, argv.data(), envp.data())
                    : posix_spawnp(&pid_, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        pid_ = -1;
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(error));
    }
    group_ = pid_;
    close(pipeFds[1]);
    outputFd_ = pipeFds[0];
    fcntl(outputFd_, F_SETFL, O_NONBLOCK);
}

DemoProcess::~DemoProcess()
{
    endGroup(nullptr);
    if (outputFd_ >= 0) close(outputFd_);
}

// The whole group: under apitrace, strace or faketime the show is the wrapper's child, and either
// may still run when the other has ended. The wrapper's children go first and the wrapper gets a
// moment to see them end: faketime removes its semaphore and shared memory in /dev/shm only then,
// and killed along with them it would leave both behind for good.
void DemoProcess::endGroup(int* status)
{
    if (group_ <= 0) return;
    bool othersKilled = false;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        pid_t pid = std::atoi(entry.path().filename().c_str());
        if (pid <= 0 || pid == pid_) continue;
        // A process that ends meanwhile fails the read: the stream's own copy makes that an empty
        // text, where reading through an iterator would throw.
        std::ifstream statFile(entry.path() / "stat");
        std::ostringstream statText;
        statText << statFile.rdbuf();
        const std::string stat = statText.str();
        std::size_t afterName = stat.rfind(") ");
        if (afterName == std::string::npos) continue;
        char state = 0;
        int parent = 0, group = 0;
        if (std::sscanf(stat.c_str() + afterName + 2, "%c %d %d", &state, &parent, &group) == 3 && group == group_)
            othersKilled |= kill(pid, SIGKILL) == 0;
    }
    auto start = Clock::now();
    while (othersKilled && pid_ > 0 && secondsSince(start) < 5) {
        if (waitpid(pid_, status, WNOHANG) == pid_) {
            pid_ = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(-group_, SIGKILL);
    if (pid_ > 0) waitpid(pid_, status, 0);
    pid_ = -1;
}

void DemoProcess::drainOutput()
{
    char buffer[4096];
    ssize_t n;
    while ((n = read(outputFd_, buffer, sizeof buffer)) > 0) output_.append(buffer, static_cast<std::size_t>(n));
}

bool DemoProcess::waitForWindow(double timeoutSeconds)
{
    // Xvfb now and then refuses a full-screen window made right after another show's ended; that
    // is the screen's hiccup, not the show's, so such a start is made once more.
    bool retried = false;
    auto start = Clock::now();
    while (secondsSince(start) < timeoutSeconds) {
        drainOutput();
        // By window class rather than process id: a wrapper such as apitrace runs the show as its child.
        if (!runCommand(findShowWindow).empty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));  // let a few frames through
            return true;
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            bool windowRefused = WIFEXITED(status) && WEXITSTATUS(status) == 255 &&
                                 output_ == "Failed to create GLFW window\n";
            if (!windowRefused || retried) {
                endStatus_ = status;
                return false;
            }
            retried = true;
            close(outputFd_);
            output_.clear();
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            this->start();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

DemoResult DemoProcess::endWithKey(const char* keyName, double timeoutSeconds)
{
    // Held down until the show has ended, as a person holds Esc: the show polls the key state once
    // a frame, so a press and release within one slow frame would go unseen.
    std::string key = keyName;
    runCommand("xdotool mousemove 5 5 keydown " + key);
    DemoResult result = wait(timeoutSeconds);
    runCommand("xdotool keyup " + key);
    return result;
}

void DemoProcess::sendSignal(int signalNumber) const
{
    if (pid_ > 0) kill(pid_, signalNumber);
}

DemoResult DemoProcess::wait(double timeoutSeconds)
{
    DemoResult result;
    auto start = Clock::now();
    int status = endStatus_.value_or(0);
    while (!endStatus_) {
        pollfd fd{outputFd_, POLLIN, 0};
        poll(&fd, 1, 20);
        drainOutput();
        pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) break;
        if (secondsSince(start) > timeoutSeconds) {
            endGroup(&status);
            drainOutput();
            result.exitStatus = -1;
            result.output = output_;
            return result;
        }
    }
    pid_ = -1;
    drainOutput();
    result.output = output_;
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

std::vector<Image> showFramesAt(const std::vector<double>& seconds, DemoOptions options, double timeoutSeconds)
{
    if (options.clockStart < 0) options.clockStart = 0;
    if (options.frameRate <= 0) options.frameRate = 60;
    std::string dirTemplate = (std::filesystem::temp_directory_path() / "show-frames-XXXXXX").string();
    if (!mkdtemp(dirTemplate.data())) throw std::runtime_error("cannot make a folder for the frames");
    std::filesystem::path dir = dirTemplate;

    std::string at;
    double last = 0;
    for (double second : seconds) {
        at += std::to_string(second) + " ";
        last = std::max(last, second);
    }
    options.env.push_back("CAPTURE_SNAPSHOT_DIR=" + dir.string());
    options.env.push_back("CAPTURE_SNAPSHOT_AT=" + at);
    options.env.push_back("CAPTURE_END=" + std::to_string(last + 1.0 / options.frameRate));
    DemoProcess demo(options);
    demo.wait(timeoutSeconds);

    std::vector<Image> frames;
    for (std::size_t i = 1; i <= seconds.size(); ++i) {
        std::ifstream file(dir / (std::to_string(i) + ".ppm"), std::ios::binary);
        std::string ppm{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        if (ppm.empty()) break;
        frames.push_back(readPpm(ppm));
    }
    std::filesystem::remove_all(dir);
    if (frames.size() != seconds.size()) frames.clear();
    return frames;
}

void PrintTo(const SignalCase& signalCase, std::ostream* out) { *out << signalCase.name; }

pid_t spawnWithDefaultSignals(const std::vector<std::string>& args, const std::string& log,
                              const std::vector<std::string>& extraEnv)
{
    std::vector<std::string> command = args;
    std::vector<std::string> env = extraEnv;
    for (char** entry = environ; *entry; ++entry) env.push_back(*entry);
    auto argv = cStrings(command);
    auto envp = cStrings(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // A process group of its own, as a terminal gives a command it runs.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    pid_t pid = -1;
    int error = posix_spawn(&pid, args[0].c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw std::runtime_error("cannot start " + args[0]);
    return pid;
}

std::optional<int> exitStatusWithin(pid_t pid, double seconds)
{
    const auto start = Clock::now();
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (secondsSince(start) > seconds) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}
