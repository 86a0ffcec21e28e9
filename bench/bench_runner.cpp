// The benchmark's running: starts the built show in each part of the show and the two bare loops
// several times on the current X display, with the timing and clock libraries preloaded, then the
// whole show once at the pace of `demo --fps 60`, and times the paced wait alone; bench_report.h
// turns what they recorded into the tables and the JSON. bench/README.md tells what each figure
// means.
//
//   bench_runner [--runs N]   (default 5; bench/run.sh builds everything and starts it on Xvfb)
//   bench_runner --paced      only the paced show and the wait, about 2 minutes (paced.json)
#include "app/present_wait.h"
#include "bench/bench_report.h"
#include "bench/frame_stats.h"
#include "tests/support/preload_path.h"

#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double runTimeoutSeconds = 150;

bool isShow(const Subject& subject) { return subject.bareMode == nullptr; }

struct RunOutcome {
    bool ok = false;
    std::string problem;
    MeasuredRun run;
    std::string output;
};

std::string readFile(const fs::path& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

double loadAverage()
{
    std::istringstream text(readFile("/proc/loadavg"));
    double load = 0.0;
    text >> load;
    return load;
}

RunOutcome runOnce(const Subject& subject, int repetition, const fs::path& runsDir)
{
    const std::string name = subject.key + "-" + std::to_string(repetition);
    const fs::path timingPath = runsDir / (name + ".timing");
    const fs::path outputPath = runsDir / (name + ".out");
    fs::remove(timingPath);
    const std::string preload = preloadablePath(FRAME_TIMING_LIBRARY) + " " + preloadablePath(CLOCK_LIBRARY);

    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(isShow(subject) ? SHOW_DIR : BENCH_DIR) != 0) _exit(127);
        if (!std::freopen(outputPath.c_str(), "w", stdout)) _exit(127);
        dup2(STDOUT_FILENO, STDERR_FILENO);
        setenv("LD_PRELOAD", preload.c_str(), 1);
        setenv("CLOCK_SHIM_START", std::to_string(subject.clockStart).c_str(), 1);
        setenv("CLOCK_SHIM_RATE", "1", 1);
        setenv("BENCH_TIMING", timingPath.c_str(), 1);
        setenv("BENCH_UNTIL", std::to_string(subject.until).c_str(), 1);
        // As on a machine with a sound card, the tune is decoded while the show plays.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        const std::string rate = std::to_string(subject.framesPerSecond);
        if (isShow(subject) && subject.framesPerSecond > 0)
            execl(SHOW_DIR "/demo", "demo", "--fps", rate.c_str(), static_cast<char*>(nullptr));
        else if (isShow(subject))
            execl(SHOW_DIR "/demo", "demo", static_cast<char*>(nullptr));
        else
            execl(BARE_LOOP, "bare_loop", subject.bareMode, static_cast<char*>(nullptr));
        _exit(127);
    }

    RunOutcome outcome;
    if (pid < 0) {
        outcome.problem = "cannot start a process";
        return outcome;
    }
    int status = 0;
    rusage usage{};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(runTimeoutSeconds);
    while (wait4(pid, &status, WNOHANG, &usage) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            outcome.problem =
                "did not finish within " + std::to_string(static_cast<int>(runTimeoutSeconds)) + " s";
            return outcome;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    outcome.output = readFile(outputPath);
    outcome.run.peakRssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        outcome.problem = "ended with status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        return outcome;
    }
    const std::optional<RunRecord> record = parseTimingFile(readFile(timingPath));
    if (!record || record->frames.empty()) {
        outcome.problem = "left no timing";
        return outcome;
    }
    outcome.run.record = *record;
    outcome.ok = true;
    return outcome;
}

// The processors this process may run on: under taskset, fewer than the machine has.
int usableCores()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) != 0) return static_cast<int>(std::thread::hardware_concurrency());
    return CPU_COUNT(&cores);
}

double threadCpuSeconds()
{
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) * 1e-9;
}

// The paced wait alone, on deadlines at `framesPerSecond` for `seconds`, nothing drawn in between:
// how closely it ends on them and how much of a core it takes while doing so.
WaitFigures measureWait(int framesPerSecond, double seconds)
{
    const int waits = static_cast<int>(seconds * framesPerSecond);
    std::vector<double> ended;
    ended.reserve(waits);
    const double cpuBefore = threadCpuSeconds();
    const double start = monotonicSeconds();
    for (int k = 1; k <= waits; ++k) {
        waitUntil(start + static_cast<double>(k) / framesPerSecond);
        ended.push_back(monotonicSeconds());
    }
    return waitFigures(ended, start, framesPerSecond, threadCpuSeconds() - cpuBefore);
}

constexpr int waitRates[] = {60, 500};
constexpr double waitSeconds = 5;

}  // namespace


int main(int argc, char** argv)
{
    int runs = 5;
    bool pacedOnly = false;
    if (argc == 3 && std::strcmp(argv[1], "--runs") == 0) {
        runs = std::atoi(argv[2]);
    } else if (argc == 2 && std::strcmp(argv[1], "--paced") == 0) {
        pacedOnly = true;
    } else if (argc != 1) {
        std::cerr << "usage: bench_runner [--runs N | --paced]" << std::endl;
        return 2;
    }
    if (runs < 1) {
        std::cerr << "bench_runner: --runs takes a whole number of at least 1" << std::endl;
        return 2;
    }
    if (!std::getenv("DISPLAY")) {
        std::cerr << "bench_runner: no X display; bench/run.sh starts one (Xvfb 1600x900)" << std::endl;
        return 1;
    }
    const fs::path resultsDir = BENCH_DIR;
    const fs::path runsDir = resultsDir / "runs";
    fs::create_directories(runsDir);

    BenchResults results;
    results.pacedOnly = pacedOnly;
    results.cores = usableCores();
    results.rounds = runs;
    results.loadBefore = loadAverage();
    if (!pacedOnly) results.subjects = benchSubjects();
    results.runs.resize(results.subjects.size());
    std::vector<std::string> problems;
    auto noteFailure = [&](const std::string& what, const RunOutcome& outcome) {
        problems.push_back(what + " " + outcome.problem +
                           (outcome.output.empty() ? "" : ": " + outcome.output.substr(0, 300)));
    };
    // Round after round of every subject, so that a noisy stretch of the machine spreads over all.
    for (int repetition = 1; repetition <= runs && !pacedOnly; ++repetition) {
        std::cerr << "round " << repetition << " of " << runs << ":";
        for (std::size_t i = 0; i < results.subjects.size(); ++i) {
            const Subject& subject = results.subjects[i];
            std::cerr << " " << subject.key << std::flush;
            RunOutcome outcome = runOnce(subject, repetition, runsDir);
            if (!outcome.ok) {
                noteFailure(subject.key + " run " + std::to_string(repetition), outcome);
                continue;
            }
            if (isShow(subject) && !outcome.output.empty())
                problems.push_back("the show printed in " + subject.key + ": " + outcome.output.substr(0, 300));
            if (!isShow(subject) && results.renderer.empty())
                results.renderer = outcome.output.substr(0, outcome.output.find('\n'));
            results.runs[i].push_back(std::move(outcome.run));
        }
        std::cerr << std::endl;
    }
    const Subject pacedShow = pacedShowSubject();
    std::cerr << "the whole show at --fps " << pacedShow.framesPerSecond << " (about 95 s)" << std::endl;
    const RunOutcome paced = runOnce(pacedShow, 1, runsDir);
    if (!paced.ok)
        noteFailure(pacedShow.key + " run", paced);
    else if (!paced.output.empty())
        problems.push_back("the show printed in the paced run: " + paced.output.substr(0, 300));
    results.paced = paced.run.record;
    std::cerr << "the paced wait alone (" << std::size(waitRates) * waitSeconds << " s)" << std::endl;
    for (int rate : waitRates) results.waits.push_back({rate, waitSeconds, measureWait(rate, waitSeconds)});
    results.loadAfter = loadAverage();

    std::map<std::string, double> baseline;
    const fs::path baselinePath = BASELINE_FILE;
    if (fs::exists(baselinePath))
        for (auto& [path, value] : jsonNumbers(readFile(baselinePath))) baseline[path] = value;
    std::fputs(textReport(results, baseline).c_str(), stdout);

    // The paced run alone leaves the full results of the last whole benchmark as they were.
    const fs::path resultsPath = resultsDir / (pacedOnly ? "paced.json" : "results.json");
    std::ofstream(resultsPath) << jsonReport(results).dump(2) << "\n";
    std::printf("\nWritten: %s (per-run records in %s)\n", resultsPath.c_str(), runsDir.c_str());

    for (const std::string& problem : problems) std::printf("PROBLEM: %s\n", problem.c_str());
    return problems.empty() ? 0 : 1;
}
