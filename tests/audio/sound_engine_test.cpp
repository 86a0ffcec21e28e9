// The sound engine as the show uses it, in a child process (it opens during static
// initialisation): the real tune captured through SDL's disk driver, played once and at once, and
// the runs that stay silent and print nothing (no device, a missing file, a file of garbage).
#include "assets/tune/show_tune.h"
#include "render/show_facts.h"
#include "tests/audio/garbage_bytes.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What the engine opens: 44.1 kHz, 16-bit, stereo; the disk driver writes exactly that.
constexpr std::int64_t captureRate = 44100;
constexpr std::uintmax_t bytesPerFrame = 4;
// Quieter than this is silence for the checks below (about -54 dBFS).
constexpr int audible = 64;

struct ProbeRun {
    std::string output;  // the probe's standard output and error, then the shell's "exit=N"
    bool engine = false;
    bool engineFirst = false;
    std::int64_t framesBefore = 0;  // capture length right before the play call
    std::int64_t framesAfter = 0;   // and right after it returned
    long threadsAfterClose = 0;     // the probe's threads once it closed the engine
};

class SoundEngineRun : public testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("demo-audio-" + std::to_string(getpid()));
    fs::path capture = dir / "capture.raw";

    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    std::vector<std::string> diskDriver() const
    {
        return {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + capture.string(),
                "SDL_DISKAUDIODELAY=0"};
    }

    // Plays `file` from the show folder, as the show does, and waits for `seconds` of capture.
    ProbeRun runProbe(const std::vector<std::string>& env, const std::string& file, double seconds)
    {
        const fs::path report = dir / "report.txt";
        std::string command = "cd '" + showDir() + "' && env";
        for (const std::string& entry : env) command += " '" + entry + "'";
        command += " '" PLAY_PROBE_PATH "' '" + file + "' '" + report.string() + "' " +
                   std::to_string(seconds) + " 2>&1; echo exit=$?";
        ProbeRun run;
        run.output = runCommand(command);
        std::ifstream in(report);
        std::string word;
        std::uintmax_t before = 0, after = 0;
        in >> word >> run.engine >> word >> run.engineFirst >> word >> before >> word >> after >>
            word >> run.threadsAfterClose;
        run.framesBefore = static_cast<std::int64_t>(before / bytesPerFrame);
        run.framesAfter = static_cast<std::int64_t>(after / bytesPerFrame);
        return run;
    }

    // Interleaved stereo samples of the capture.
    std::vector<std::int16_t> captured() const
    {
        std::ifstream in(capture, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        std::vector<std::int16_t> samples(bytes.size() / 2);
        std::copy_n(bytes.data(), samples.size() * 2, reinterpret_cast<char*>(samples.data()));
        return samples;
    }
};

bool audibleFrame(const std::vector<std::int16_t>& samples, std::int64_t frame)
{
    return std::abs(samples[2 * frame]) > audible || std::abs(samples[2 * frame + 1]) > audible;
}

std::int64_t frameCount(const std::vector<std::int16_t>& samples)
{
    return static_cast<std::int64_t>(samples.size() / 2);
}

TEST_F(SoundEngineRun, PlaysTheTuneOnceFromThePlayCallWithoutBlocking)
{
    const std::int64_t tuneFrames = songFrames(showTune());
    const double tuneSeconds = static_cast<double>(tuneFrames) / captureRate;
    ProbeRun run = runProbe(diskDriver(), tuneFileName, tuneSeconds + 3);
    EXPECT_EQ(run.output, "exit=0\n");
    ASSERT_TRUE(run.engine);
    EXPECT_TRUE(run.engineFirst) << "the engine must open before other globals are constructed";
    EXPECT_EQ(run.threadsAfterClose, 1) << "closing the engine must end its audio thread";

    std::vector<std::int16_t> samples = captured();
    ASSERT_GE(frameCount(samples), run.framesBefore + tuneFrames + 3 * captureRate);
    std::int64_t first = run.framesBefore;
    while (first < frameCount(samples) && !audibleFrame(samples, first)) ++first;
    std::int64_t last = frameCount(samples) - 1;
    while (last > first && !audibleFrame(samples, last)) --last;

    // The sound starts with the play call (within a few mixer buffers of its return), and the call
    // returned while most of the tune was still to come.
    EXPECT_LE(first, run.framesAfter + 4 * 2048);
    EXPECT_LT(run.framesAfter, first + tuneFrames / 2);
    // It lasts as long as the tune (whose last second fades out), and then there is only silence.
    EXPECT_GT(last - first, tuneFrames - captureRate);
    EXPECT_LE(last - first, tuneFrames);
    const std::int64_t silenceFrom = first + tuneFrames + captureRate / 10;
    ASSERT_LE(silenceFrom, frameCount(samples)) << "the capture ends before the tune could";
    EXPECT_TRUE(std::all_of(samples.begin() + 2 * silenceFrom, samples.end(),
                            [](std::int16_t s) { return s == 0; }))
        << "sound after the tune's end: the tune repeats";

    double energy = 0;
    int peak = 0;
    for (std::int64_t i = 2 * first; i < 2 * (first + tuneFrames); ++i) {
        energy += static_cast<double>(samples[i]) * samples[i];
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    const double rms = std::sqrt(energy / static_cast<double>(2 * tuneFrames)) / 32768;
    EXPECT_GT(rms, 0.03) << "the tune is near silent";  // about -30 dBFS
    EXPECT_LT(peak, 32767) << "the tune clips";
}

enum class Capture { unchecked, silent, sound };

struct QuietCase {
    const char* name;
    std::vector<std::string> env;  // empty: the disk driver
    const char* file;              // in the show folder, or one that the test makes (below)
    Capture capture;
    bool engine;
};

void PrintTo(const QuietCase& c, std::ostream* out) { *out << c.name; }

// "garbage.mp3": no MP3 at all. "damaged.mp3": the tune with garbage over 64 KiB from its
// fourth second on, where the decoder loses its way in mid-play.
std::string madeFile(const fs::path& dir, const std::string& name)
{
    std::string bytes = garbageBytes(64 * 1024);
    if (name == "damaged.mp3") {
        std::ifstream in(showDir() + "/" + tuneFileName, std::ios::binary);
        std::string tune((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        bytes = tune.replace(100000, bytes.size(), bytes);
    }
    fs::path path = dir / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

class QuietRun : public SoundEngineRun, public testing::WithParamInterface<QuietCase> {};

TEST_P(QuietRun, PrintsNothingAndGoesOn)
{
    const QuietCase& c = GetParam();
    std::string file = c.file;
    if (file == "garbage.mp3" || file == "damaged.mp3") file = madeFile(dir, file);
    ProbeRun run = runProbe(c.env.empty() ? diskDriver() : c.env, file, 8);
    EXPECT_EQ(run.output, "exit=0\n");
    EXPECT_EQ(run.engine, c.engine);
    EXPECT_EQ(run.threadsAfterClose, 1) << "closing the engine must end its audio thread";
    if (c.capture == Capture::unchecked) return;
    std::vector<std::int16_t> samples = captured();
    ASSERT_GE(frameCount(samples), run.framesBefore + 8 * captureRate);
    bool anySound = false;
    for (std::int64_t i = 0; i < frameCount(samples); ++i)
        anySound = anySound || audibleFrame(samples, i);
    EXPECT_EQ(anySound, c.capture == Capture::sound);
}

INSTANTIATE_TEST_SUITE_P(
    Sound, QuietRun,
    testing::Values(
        QuietCase{"UnknownDriver", {"SDL_AUDIODRIVER=nosuchdriver"}, tuneFileName,
                  Capture::unchecked, false},
        QuietCase{"AlsaWithoutCard", {"SDL_AUDIODRIVER=alsa", "AUDIODEV=hw:97"}, tuneFileName,
                  Capture::unchecked, false},
        QuietCase{"MissingFile", {}, "no-such-tune.mp3", Capture::silent, true},
        QuietCase{"GarbageFile", {}, "garbage.mp3", Capture::silent, true},
        QuietCase{"DamagedInMidPlay", {}, "damaged.mp3", Capture::sound, true}),
    [](const testing::TestParamInfo<QuietCase>& info) { return std::string(info.param.name); });

}  // namespace
