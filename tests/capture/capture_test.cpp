// The capture command on the real show: frame count, duration and the tune's place in short
// captures, frames that are the show's own at their show time and in its own colours as players
// decode them, the same show at other sizes, the contact sheet, refused sizes, and the faults that
// must leave no video behind. It needs no display: the show's host draws offscreen.
#include "tests/support/preload_path.h"
#include "render/show_facts.h"
#include "tests/support/harness.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <iostream>
#include <map>
#include <memory>
#include <numeric>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string captureCommand = CAPTURE_COMMAND;
// The same, quoted for the shell: the build folder's path may hold spaces.
const std::string quotedCaptureCommand = "'" + captureCommand + "'";

struct Folder {
    fs::path path;
    Folder()
    {
        std::string name = (fs::temp_directory_path() / "capture-test-XXXXXX").string();
        if (!mkdtemp(name.data())) throw std::runtime_error("cannot make a test folder");
        path = name;
    }
    ~Folder() { fs::remove_all(path); }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

struct CaptureRun {
    int status = -1;
    std::string output;  // standard output and error together
};

// The capture runs with no display, as on a server; the time-out only guards against one that hangs.
CaptureRun run(const std::string& command)
{
    std::string text = runCommand("timeout 300 env -u DISPLAY -u WAYLAND_DISPLAY " + command + " 2>&1; printf '\\nexit %d' $?");
    CaptureRun result;
    std::size_t mark = text.rfind("\nexit ");
    result.status = std::stoi(text.substr(mark + 6));
    result.output = text.substr(0, mark);
    return result;
}

// The same, with standard output and standard error apart.
struct SeparateRun {
    int status = -1;
    std::string output;
    std::string errors;
};

std::string readFile(const fs::path& file);

SeparateRun runApart(const std::string& command, const fs::path& dir)
{
    const fs::path output = dir / "stdout", errors = dir / "stderr";
    std::string status = runCommand("timeout 300 env -u DISPLAY -u WAYLAND_DISPLAY " + command + " >'" +
                                    output.string() + "' 2>'" + errors.string() + "'; printf %d $?");
    SeparateRun result{std::stoi(status), readFile(output), readFile(errors)};
    fs::remove(output);
    fs::remove(errors);
    return result;
}

enum class Tune { standIn, unreadable, none };

// A show folder of our own: the built show's files, less `leaveOut`, with a stand-in tune that
// starts loud at its very first sample, a tune file that no decoder takes, or none.
void makeShowFolder(const std::string& dir, Tune tune, const std::string& leaveOut = "")
{
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(showDir())) {
        std::string name = entry.path().filename().string();
        if (name == leaveOut || name == tuneFileName) continue;
        fs::create_symlink(entry.path(), fs::path(dir) / name);
    }
    if (tune == Tune::standIn)
        runCommand("ffmpeg -v error -f lavfi -i sine=frequency=440:duration=5:sample_rate=44100 "
                   "-c:a libmp3lame -b:a 128k -y '" + dir + "/" + tuneFileName + "'");
    if (tune == Tune::unreadable) std::ofstream(fs::path(dir) / tuneFileName) << "not a tune";
}

using Fields = std::map<std::string, std::string>;

// ffprobe's view of each stream, by codec type.
std::map<std::string, Fields> probe(const std::string& video)
{
    std::string text = runCommand("ffprobe -v error -count_frames -show_entries "
                                  "stream=codec_type,codec_name,width,height,r_frame_rate,nb_read_frames,duration,"
                                  "color_space,color_primaries,color_transfer,color_range "
                                  "-of compact '" + video + "'");
    std::map<std::string, Fields> streams;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        Fields fields;
        std::istringstream items(line);
        std::string item;
        while (std::getline(items, item, '|')) {
            std::size_t eq = item.find('=');
            if (eq != std::string::npos) fields[item.substr(0, eq)] = item.substr(eq + 1);
        }
        streams[fields["codec_type"]] = fields;
    }
    return streams;
}

// Seconds from the start of the file's first audio stream to its first loud sample, or -1.
double soundOnset(const std::string& file)
{
    std::string pcm = runCommand("ffmpeg -v error -i '" + file + "' -map 0:a:0 -f s16le -ac 1 -ar 48000 -");
    for (std::size_t i = 0; i + 1 < pcm.size(); i += 2) {
        auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(pcm[i]) |
                                                static_cast<std::uint8_t>(pcm[i + 1]) << 8);
        if (std::abs(sample) > 1000) return static_cast<double>(i / 2) / 48000;
    }
    return -1;
}

// The frames as a player shows them, scaled to width x height: turned back into RGB by the colour
// matrix and range that the stream's tags name, exactly rounded (ffmpeg's quick path for BT.709
// lands up to a level low). Where it names none, ffmpeg's own guess (BT.601)
// stands, as in ffplay; other players guess otherwise, which is why the capture tags its streams.
// `picture` first cuts a part of the frame (ffmpeg's crop, "w:h:x:y", top left origin).
std::vector<Image> decodeFrames(const std::string& video, int width, int height, const std::string& picture = "")
{
    const Fields stream = probe(video)["video"];
    const std::map<std::string, std::string> matrices{{"bt709", "bt709"}, {"smpte170m", "bt601"}, {"bt470bg", "bt601"}};
    const std::map<std::string, std::string> ranges{{"tv", "tv"}, {"pc", "pc"}};
    auto tagged = [](const auto& names, const std::string& tag) {
        auto name = names.find(tag);
        return name == names.end() ? std::string("auto") : name->second;
    };
    std::string filters = "scale=flags=accurate_rnd+full_chroma_int:in_color_matrix=" +
                          tagged(matrices, stream.at("color_space")) + ":in_range=" +
                          tagged(ranges, stream.at("color_range")) + ",format=rgb24," +
                          (picture.empty() ? "" : "crop=" + picture + ",") + "scale=" + std::to_string(width) +
                          ":" + std::to_string(height) + ":flags=area";
    std::string raw = runCommand("ffmpeg -v error -i '" + video + "' -vf " + filters + " -f rawvideo -pix_fmt rgb24 -");
    std::size_t size = static_cast<std::size_t>(width) * height * 3;
    std::vector<Image> frames;
    for (std::size_t at = 0; at + size <= raw.size(); at += size) {
        Image frame;
        frame.width = width;
        frame.height = height;
        frame.rgb.assign(raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + size));
        frames.push_back(std::move(frame));
    }
    return frames;
}

Image readPicture(const std::string& file)
{
    return readPpm(runCommand("convert '" + file + "' ppm:-"));
}

double meanDifference(const Image& a, const Image& b)
{
    if (a.rgb.size() != b.rgb.size()) return 255;
    double sum = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(a.rgb[i] - b.rgb[i]);
    return sum / static_cast<double>(a.rgb.size());
}

// The page's test and the Windows check compare frames this way (tests/web/browser.js): the mean
// colours of 20 x 20 blocks, whose mean and worst difference tell a wrong or moved picture from
// rounding and the encoder's loss.
struct BlockDifference {
    double mean = 255;
    double worst = 255;
};

BlockDifference blockDifference(const Image& a, const Image& b)
{
    constexpr int block = 20;
    if (a.width != b.width || a.height != b.height || a.width % block || a.height % block) return {};
    std::vector<double> differences;
    for (int by = 0; by < a.height; by += block)
        for (int bx = 0; bx < a.width; bx += block) {
            double total = 0;
            for (int c = 0; c < 3; ++c) {
                long sumA = 0, sumB = 0;
                for (int y = by; y < by + block; ++y)
                    for (int x = bx; x < bx + block; ++x) {
                        const std::size_t at = (static_cast<std::size_t>(y) * a.width + x) * 3 + c;
                        sumA += a.rgb[at];
                        sumB += b.rgb[at];
                    }
                total += std::abs(static_cast<double>(sumA - sumB)) / (block * block);
            }
            differences.push_back(total / 3);
        }
    BlockDifference result;
    result.worst = *std::max_element(differences.begin(), differences.end());
    result.mean = std::accumulate(differences.begin(), differences.end(), 0.0) / static_cast<double>(differences.size());
    return result;
}

std::string describe(Image::Pixel p)
{
    std::ostringstream text;
    text << "(" << p.r << ", " << p.g << ", " << p.b << ")";
    return text.str();
}

const Image::Pixel greetingsBackground{89, 64, 140};
const Image::Pixel cubeShowBackground{0, 26, 64};

void expectNoWorkFiles(const fs::path& dir)
{
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".capture-")) << entry.path() << " left behind";
}

// Nothing under the final names and no work files left in the folder.
void expectNothingWritten(const fs::path& dir)
{
    EXPECT_FALSE(fs::exists(dir / "out.mp4"));
    EXPECT_FALSE(fs::exists(dir / "out-sheet.png"));
    expectNoWorkFiles(dir);
}

class ShortCapture : public testing::TestWithParam<int> {};

// From 88.5 s to the show's end at 91 s: 2.5 s of video, exactly 2.5 x fps frames. The clock
// follows real time during start-up, which shows as black frames, and the tune starts as the first
// frame is drawn.
TEST_P(ShortCapture, HasExactlyItsFramesAndTheTuneWhereTheShowStartedIt)
{
    int fps = GetParam();
    Folder folder;
    makeShowFolder(folder / "show", Tune::standIn);
    std::string video = folder / "out.mp4";
    CaptureRun capture = run(quotedCaptureCommand + " --fps " + std::to_string(fps) + " --from 88.5 --show " +
                      (folder / "show") + " " + video);
    ASSERT_EQ(capture.status, 0) << capture.output;

    auto streams = probe(video);
    Fields picture = streams["video"];
    EXPECT_EQ(picture["codec_name"], "h264");
    EXPECT_EQ(picture["width"] + "x" + picture["height"], std::to_string(showWidth) + "x" + std::to_string(showHeight));
    EXPECT_EQ(picture["r_frame_rate"], std::to_string(fps) + "/1");
    EXPECT_EQ(picture["nb_read_frames"], std::to_string(fps * 5 / 2));
    EXPECT_NEAR(std::stod(picture["duration"]), 2.5, 1e-6);
    ASSERT_EQ(streams.count("audio"), 1u) << capture.output;
    EXPECT_NEAR(std::stod(streams["audio"]["duration"]), 2.5, 0.03);

    // The command says where it put the tune; the sound must be exactly there, and that place must
    // lie after the capture's start and no later than the first frame of the show on screen.
    std::size_t mark = capture.output.find("its tune from ");
    ASSERT_NE(mark, std::string::npos) << capture.output;
    double tuneStart = std::stod(capture.output.substr(mark + 14));
    double onset = soundOnset(video) - soundOnset(folder / ("show/" + std::string(tuneFileName)));
    EXPECT_NEAR(onset, tuneStart, 0.005);

    std::vector<Image> frames = decodeFrames(video, 160, 90);
    std::size_t startUp = 0;
    while (startUp < frames.size() && near(dominantColour(frames[startUp], 0, 160), {0, 0, 0}, 2)) ++startUp;
    double firstFrameOnScreen = static_cast<double>(startUp) / fps;
    EXPECT_GT(tuneStart, 0);
    EXPECT_LE(tuneStart, firstFrameOnScreen + 0.001);
    EXPECT_GT(tuneStart, firstFrameOnScreen - 0.5) << "the tune starts long before the first frame";

    EXPECT_TRUE(fs::exists(folder / "out-sheet.png"));
    expectNoWorkFiles(folder.path);
}

INSTANTIATE_TEST_SUITE_P(Rates, ShortCapture, testing::Values(60, 24),
                         [](const auto& info) { return "At" + std::to_string(info.param) + "fps"; });

// The frames of the show itself, read back on the same clock: the screen, the harness's frames
// and the video as players decode it must all agree, and the schedule's change at 25 s must fall on
// its frame.
TEST(CapturedFrames, AreTheFramesTheShowDrawsAtTheirShowTime)
{
    // The lamp scene depends on the clock alone, so a held clock shows the same frame forever.
    DemoOptions held;
    held.clockStart = 85;
    held.clockRate = 0;
    std::vector<Image> readBack = showFramesAt({85}, [&] {
        DemoOptions o = held;
        o.frameRate = 10;
        return o;
    }());
    ASSERT_EQ(readBack.size(), 1u);
    {
        DemoProcess demo(held);
        ASSERT_TRUE(demo.waitForWindow(30));
        // The window is up before start-up has built everything: give the first frames time.
        double difference = -1;
        for (int attempt = 0; attempt < 60 && difference != 0; ++attempt) {
            if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(250));
            difference = meanDifference(readBack[0], grabScreen());
        }
        demo.endWithKey("Escape", 20);
        EXPECT_EQ(difference, 0) << "read-back frame differs from the screen";
    }

    Folder folder;
    makeShowFolder(folder / "show", Tune::none);
    std::string video = folder / "out.mp4";
    // A held clock during start-up makes the capture repeatable frame for frame.
    CaptureRun capture = run("CAPTURE_HOLD_START_UP=1 " + quotedCaptureCommand + " --fps 10 --from 24.5 --to 25.5 --show " +
                      (folder / "show") + " " + video);
    ASSERT_EQ(capture.status, 0) << capture.output;
    EXPECT_NE(capture.output.find("No tune (" + std::string(tuneFileName) + ") in " + (folder / "show") +
                                  ": the show played silently, and so is the video."),
              std::string::npos)
        << capture.output;
    EXPECT_EQ(probe(video).count("audio"), 0u);
    // Tagged with what it holds, BT.709 in the studio range, so that players need not guess.
    Fields picture = probe(video)["video"];
    EXPECT_EQ(picture["color_space"] + " " + picture["color_primaries"] + " " + picture["color_transfer"] + " " +
                  picture["color_range"],
              "bt709 bt709 bt709 tv");

    std::vector<double> seconds;
    for (int i = 0; i < 10; ++i) seconds.push_back(24.5 + i / 10.0);
    DemoOptions same;
    same.clockStart = 24.5;
    same.clockRate = 0;
    same.frameRate = 10;
    std::vector<Image> shown = showFramesAt(seconds, same);
    std::vector<Image> captured = decodeFrames(video, showWidth, showHeight);
    ASSERT_EQ(shown.size(), 10u);
    ASSERT_EQ(captured.size(), 10u);
    Image::Pixel before = dominantColour(shown[4], 0, showWidth);
    Image::Pixel after = dominantColour(shown[5], 0, showWidth);
    EXPECT_TRUE(near(before, greetingsBackground, 1)) << "24.9 s: " << describe(before);
    EXPECT_TRUE(near(after, cubeShowBackground, 1)) << "25.0 s: " << describe(after);
    // The same pictures as the page's test tells them: at most 1 on average and 20 in any block.
    for (std::size_t i = 0; i < seconds.size(); ++i) {
        const BlockDifference d = blockDifference(captured[i], shown[i]);
        EXPECT_LE(d.mean, 1.0) << "at " << seconds[i] << " s";
        EXPECT_LE(d.worst, 20.0) << "at " << seconds[i] << " s";
        std::cout << "  at " << seconds[i] << " s: " << d.mean << " / " << d.worst << " (mean / worst block)\n";
    }

    // The same stream without its tags decodes otherwise: the colours above come from the tags, and
    // a file without them (or converted by other weights) would fail the comparison.
    const std::string untagged = folder / "untagged.mp4";
    runCommand("ffmpeg -v error -i '" + video + "' -c copy -bsf:v h264_metadata=colour_primaries=2:"
               "transfer_characteristics=2:matrix_coefficients=2 -colorspace unknown -color_primaries unknown "
               "-color_trc unknown -movflags -write_colr -y '" + untagged + "'");
    ASSERT_EQ(probe(untagged)["video"]["color_space"], "unknown");
    const std::vector<Image> guessed = decodeFrames(untagged, showWidth, showHeight);
    ASSERT_EQ(guessed.size(), captured.size());
    for (std::size_t i : {0u, 9u}) {
        const BlockDifference d = blockDifference(guessed[i], shown[i]);
        EXPECT_FALSE(d.mean <= 1.0 && d.worst <= 20.0)
            << "at " << seconds[i] << " s the untagged stream decodes as the tagged one";
        std::cout << "  untagged, at " << seconds[i] << " s: " << d.mean << " / " << d.worst << "\n";
    }

    // One frame of each phase: greetings at 24.75 s, the cube show at 25.25 s, side by side.
    Image sheet = readPicture(folder / "out-sheet.png");
    Image::Pixel left = dominantColour(sheet, 0, sheet.width / 2);
    Image::Pixel right = dominantColour(sheet, sheet.width / 2, sheet.width / 2);
    EXPECT_TRUE(near(left, greetingsBackground, 0)) << describe(left);
    EXPECT_TRUE(near(right, cubeShowBackground, 0)) << describe(right);
}

// A capture at another size draws the show as a desktop of that size shows it: the picture as large
// as fits, centred, black bars on the rest. Each frame's picture, scaled to 1600x900, must be the
// frame of a capture at the show's own size at the same second.
struct SizeCase {
    const char* name;
    int width, height;
    int pictureX, pictureY, pictureWidth, pictureHeight;  // from the top left
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

// One second, the clock held during start-up, so that every capture of it has the same frames.
const std::string heldSecond = " --fps 10 --from 24.5 --to 25.5 ";

class CaptureAtASize : public testing::TestWithParam<SizeCase> {
protected:
    // The capture at the show's own size, made once for every case.
    static void SetUpTestSuite()
    {
        folder_ = std::make_unique<Folder>();
        makeShowFolder(*folder_ / "show", Tune::none);
        const std::string video = *folder_ / "own-size.mp4";
        const CaptureRun capture = run("CAPTURE_HOLD_START_UP=1 " + quotedCaptureCommand + heldSecond + "--show " +
                                       (*folder_ / "show") + " " + video);
        if (capture.status == 0) ownSize_ = decodeFrames(video, showWidth, showHeight);
        else std::cerr << capture.output << "\n";
    }
    static void TearDownTestSuite()
    {
        ownSize_.clear();
        folder_.reset();
    }
    static inline std::unique_ptr<Folder> folder_;
    static inline std::vector<Image> ownSize_;
};

TEST_P(CaptureAtASize, ShowsThePictureOfTheShowsOwnSizeScaledBetweenBlackBars)
{
    const SizeCase& c = GetParam();
    ASSERT_EQ(ownSize_.size(), 10u) << "no capture at the show's own size";
    const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
    const std::string video = *folder_ / (size + ".mp4");
    const CaptureRun capture = run("CAPTURE_HOLD_START_UP=1 " + quotedCaptureCommand + " --size " + size + heldSecond +
                                   "--show " + (*folder_ / "show") + " " + video);
    ASSERT_EQ(capture.status, 0) << capture.output;

    Fields picture = probe(video)["video"];
    EXPECT_EQ(picture["width"] + "x" + picture["height"], size);
    EXPECT_EQ(picture["color_space"] + " " + picture["color_primaries"] + " " + picture["color_transfer"] + " " +
                  picture["color_range"],
              "bt709 bt709 bt709 tv");
    auto crop = [](int width, int height, int x, int y) {
        return std::to_string(width) + ":" + std::to_string(height) + ":" + std::to_string(x) + ":" + std::to_string(y);
    };
    const std::vector<Image> scaled = decodeFrames(video, showWidth, showHeight,
                                                   crop(c.pictureWidth, c.pictureHeight, c.pictureX, c.pictureY));
    ASSERT_EQ(scaled.size(), ownSize_.size());
    // As the captures' frames are held to the show's: the same picture by the page's measure.
    for (std::size_t i = 0; i < scaled.size(); ++i) {
        const BlockDifference d = blockDifference(scaled[i], ownSize_[i]);
        EXPECT_LE(d.mean, 1.0) << "frame " << i;
        EXPECT_LE(d.worst, 20.0) << "frame " << i;
        std::cout << "  frame " << i << ": " << d.mean << " / " << d.worst << " (mean / worst block)\n";
    }

    // The bars beside the picture, left and right or above and below, less the 8 pixels next to it,
    // where a picture's edge on an odd line shares its colour samples, and the encoder its blocks,
    // with the bar.
    constexpr int edge = 8;
    std::vector<std::string> bars;
    if (c.pictureX > 0)
        bars = {crop(c.pictureX - edge, c.height, 0, 0),
                crop(c.pictureX - edge, c.height, c.pictureX + c.pictureWidth + edge, 0)};
    if (c.pictureY > 0)
        bars = {crop(c.width, c.pictureY - edge, 0, 0),
                crop(c.width, c.pictureY - edge, 0, c.pictureY + c.pictureHeight + edge)};
    for (const std::string& bar : bars) {
        const std::vector<Image> frames = decodeFrames(video, 40, 40, bar);
        ASSERT_EQ(frames.size(), ownSize_.size()) << bar;
        for (const Image& frame : frames)
            EXPECT_LE(*std::max_element(frame.rgb.begin(), frame.rgb.end()), 2) << "the bar " << bar << " is not black";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, CaptureAtASize,
                         testing::Values(SizeCase{"Uhd", 3840, 2160, 0, 0, 3840, 2160},
                                         SizeCase{"FourByThree", 1440, 1080, 0, 135, 1440, 810},
                                         SizeCase{"UltraWide", 2560, 1080, 320, 0, 1920, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

// A PATH with everything the machine has but ffmpeg.
std::string pathWithoutFfmpeg(const Folder& folder)
{
    fs::path bin = folder.path / "bin";
    fs::create_directories(bin);
    std::istringstream dirs(std::getenv("PATH"));
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(dir, error)) {
            fs::path link = bin / entry.path().filename();
            if (entry.path().filename() != "ffmpeg" && !fs::exists(fs::symlink_status(link)))
                fs::create_symlink(entry.path(), link, error);
        }
    }
    return "PATH=" + bin.string() + " ";
}

// An ffmpeg that takes a few frames and then fails, as an encoder in trouble would.
std::string failingFfmpeg(const Folder& folder)
{
    fs::path bin = folder.path / "bin";
    fs::create_directories(bin);
    std::ofstream(bin / "ffmpeg") << "#!/bin/sh\n"
                                     "while [ $# -gt 1 ]; do [ \"$1\" = -i ] && input=$2; shift; done\n"
                                     "case $input in\n"
                                     "  pipe:*) head -c 30000000 <&\"${input#pipe:}\" >/dev/null ;;\n"
                                     "  *) head -c 30000000 \"$input\" >/dev/null ;;\n"
                                     "esac\n"
                                     "echo 'Conversion failed!' >&2\n"
                                     "exit 1\n";
    fs::permissions(bin / "ffmpeg", fs::perms::owner_all);
    return "PATH=" + bin.string() + ":$PATH ";
}

// GLVND's EGL with no driver to hand the calls to, as where Mesa's EGL is not installed.
std::string withoutEgl(const Folder& folder)
{
    return "__EGL_VENDOR_LIBRARY_FILENAMES='" + (folder / "no-such-vendor.json") + "' ";
}

struct FailureCase {
    const char* name;
    std::string (*environment)(const Folder&);
    const char* leaveOut;  // a show file to leave out
    bool fullDisk;         // the video goes to a nearly full file system of its own
    const char* message;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class CaptureFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(CaptureFailure, SaysWhatHappenedAndWritesNothing)
{
    const FailureCase& c = GetParam();
    if (c.fullDisk && runCommand("unshare -rm true 2>/dev/null && echo ok") != "ok\n")
        GTEST_SKIP() << "no private mounts here to fill a disk";
    Folder folder;
    makeShowFolder(folder / "show", Tune::standIn, c.leaveOut);
    fs::path outDir = folder.path / "out";
    fs::create_directories(outDir);
    std::string command = (c.environment ? c.environment(folder) : "") + quotedCaptureCommand +
                          " --fps 30 --from 88 --show " + (folder / "show") + " " + (outDir / "out.mp4").string();
    if (c.fullDisk)
        command = "unshare -rm sh -c \"mount -t tmpfs -o size=100k none " + outDir.string() + " && " + command + "\"";
    CaptureRun capture = run(command);
    EXPECT_EQ(capture.status, 1) << capture.output;
    EXPECT_NE(capture.output.find(c.message), std::string::npos) << capture.output;
    expectNothingWritten(outDir);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CaptureFailure,
    testing::Values(
        FailureCase{"FfmpegMissing", pathWithoutFfmpeg, "", false,
                    "capture: ffmpeg not found: install the Debian package ffmpeg"},
        FailureCase{"FfmpegFails", failingFfmpeg, "", false,
                    "capture: ffmpeg failed while encoding the video; nothing was written: Conversion failed!"},
        FailureCase{"DiskFull", nullptr, "", true, "No space left on device"},
        FailureCase{"ShowFailsToStart", nullptr, fontFileName, false,
                    "capture: the show ended before its first frame (exit status 255): "
                    "ERROR::FREETYPE: Failed to load font"},
        // The host fails at once: the encoder must not be left waiting for it.
        FailureCase{"NoEgl", withoutEgl, "", false,
                    "capture: the show ended before its first frame (exit status 255): "
                    "no surfaceless EGL display (Mesa's libegl-mesa0 is needed)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever could be read: a process's file in /proc fails to read once the process has ended,
// which the stream's own copy turns into a failed state rather than a throw.
std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The process id of the show's host that a capture started under `folder`, found by its
// environment, or 0. The processes come and go while /proc is read: a failing read ends this look
// without throwing, since a throw here would end the test while its capture thread still runs.
pid_t hostOfCapture(const Folder& folder)
{
    std::error_code error;
    for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
        const fs::directory_entry& entry = *it;
        if (readFile(entry.path() / "comm") != "capture_host\n") continue;
        if (readFile(entry.path() / "environ").find(folder.path.string()) == std::string::npos) continue;
        return static_cast<pid_t>(std::stol(entry.path().filename().string()));
    }
    return 0;
}

// Waits until the capture under `folder` has started its host and the host has drawn for a while.
pid_t waitForHost(const Folder& folder)
{
    pid_t host = 0;
    for (int i = 0; i < 300 && host == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        host = hostOfCapture(folder);
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    return host;
}

TEST(CaptureFailure, ShowThatDiesMidwaySaysSoAndWritesNothing)
{
    Folder folder;
    makeShowFolder(folder / "show", Tune::standIn);
    CaptureRun capture;
    // The scratch folder goes under the test's folder, which is how the show's host is found.
    std::thread running([&] {
        capture = run("TMPDIR=" + folder.path.string() + " " + quotedCaptureCommand + " --fps 30 --from 30 --show " +
                      (folder / "show") + " " + (folder / "out.mp4"));
    });
    pid_t host = waitForHost(folder);
    EXPECT_NE(host, 0) << "the captured show never came up";
    if (host != 0) kill(host, SIGKILL);
    running.join();
    EXPECT_EQ(capture.status, 1) << capture.output;
    EXPECT_NE(capture.output.find("capture: the show stopped without finishing (exit status 137); nothing was written"),
              std::string::npos)
        << capture.output;
    expectNothingWritten(folder.path);
}

// The capture command of this build with another host of the show in place of its own, as
// `folder`/capture.
std::string captureWithHost(const Folder& folder, const std::string& host)
{
    std::string script = readFile(captureCommand);
    const std::string ownHost = (fs::path(captureCommand).parent_path() / "tools" / "capture_host").string();
    std::size_t at = script.find("'" + ownHost + "'");
    if (at == std::string::npos) throw std::runtime_error("the capture command does not name " + ownHost);
    script.replace(at + 1, ownHost.size(), host);
    std::ofstream(folder / "capture") << script;
    fs::permissions(folder / "capture", fs::perms::owner_all);
    return "'" + (folder / "capture") + "'";
}

// A capture whose stand-in host makes one black frame and the snapshots it is asked for, and
// reports a finished capture without a tune start, as a show would whose tune never started.
std::string captureWithoutTuneStart(const Folder& folder)
{
    std::ofstream(folder / "host")
        << "#!/bin/bash\n"
           "while [[ $# -gt 0 ]]; do\n"
           "  case $1 in --frames) frames=$2 ;; --report) report=$2 ;; --sheet) sheet=$2 ;; --sheet-at) at=$2 ;; esac\n"
           "  shift 2\n"
           "done\n"
           "head -c 2160000 /dev/zero >\"$frames\"\n"
           "i=1\n"
           "for second in $at; do\n"
           "  { printf 'P6\\n1600 900\\n255\\n'; head -c 4320000 /dev/zero; } >\"$sheet/$i.ppm\"\n"
           "  i=$((i + 1))\n"
           "done\n"
           "printf 'frames 1\\nexpected 1\\nlead_in 0\\nlast_second 90\\n' >\"$report\"\n";
    fs::permissions(folder / "host", fs::perms::owner_all);
    return captureWithHost(folder, folder / "host");
}

const std::string oneSecondAtOneFps = " --fps 1 --from 90 --to 91 --show ";

// A size the capture cannot make is refused as a wrong command line is: one line on standard error
// and status 2, before anything is started or drawn, and no file written.
struct MalformedSize {
    const char* name;
    const char* size;
};

void PrintTo(const MalformedSize& c, std::ostream* out) { *out << c.name; }

class CaptureRefusesSize : public testing::TestWithParam<MalformedSize> {};

TEST_P(CaptureRefusesSize, InOneLineWithStatus2BeforeItStarts)
{
    Folder folder;
    const std::string size = GetParam().size;
    const SeparateRun capture =
        runApart(quotedCaptureCommand + " --size '" + size + "' " + (folder / "out.mp4"), folder.path);
    EXPECT_EQ(capture.status, 2) << capture.output << capture.errors;
    EXPECT_EQ(capture.errors, "capture: --size takes an even width and height up to 3840x2160, such as 1920x1080, "
                              "not '" + size + "'\n");
    EXPECT_EQ(capture.output, "");
    expectNothingWritten(folder.path);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CaptureRefusesSize,
                         testing::Values(MalformedSize{"Letters", "abc"}, MalformedSize{"Zero", "0x0"},
                                         MalformedSize{"NoHeight", "1600x"}, MalformedSize{"Empty", ""},
                                         MalformedSize{"Spaces", "1600 x 900"}, MalformedSize{"Negative", "-2x2"},
                                         MalformedSize{"ThreeSides", "1600x900x2"},
                                         MalformedSize{"WiderThanUhd", "3842x2160"},
                                         MalformedSize{"TallerThanUhd", "3840x2162"},
                                         MalformedSize{"OddWidth", "1601x900"}, MalformedSize{"OddHeight", "1600x901"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A capture whose host sees an OpenGL that draws framebuffers of at most `size` pixels a side by
// the limit named (small_gl.cpp).
std::string captureWithSmallGl(const Folder& folder, const std::string& limit, int size)
{
    const std::string host = (fs::path(captureCommand).parent_path() / "tools" / "capture_host").string();
    std::ofstream(folder / "small-gl-host") << "#!/bin/sh\nLD_PRELOAD='" + preloadablePath(SMALL_GL_PATH) +
                                                   "' SMALL_GL_LIMIT=" + limit + " SMALL_GL_SIZE=" +
                                                   std::to_string(size) + " exec '" + host + "' \"$@\"\n";
    fs::permissions(folder / "small-gl-host", fs::perms::owner_all);
    return captureWithHost(folder, folder / "small-gl-host");
}

struct GlLimitCase {
    const char* name;
    const char* limit;
};

void PrintTo(const GlLimitCase& c, std::ostream* out) { *out << c.name; }

class CaptureBeyondTheMachinesGl : public testing::TestWithParam<GlLimitCase> {};

// Every limit of the framebuffer counts: its renderbuffers, its textures and its viewport. A size at
// the limit is drawn; one past it is refused in one line with status 2, before the show starts.
TEST_P(CaptureBeyondTheMachinesGl, IsRefusedInOneLineWithStatus2)
{
    Folder folder;
    makeShowFolder(folder / "show", Tune::none);
    const std::string command = captureWithSmallGl(folder, GetParam().limit, 2048);
    fs::create_directories(folder.path / "out");
    const std::string video = (folder.path / "out" / "out.mp4").string();

    const std::string rest = oneSecondAtOneFps + (folder / "show") + " " + video;
    const SeparateRun refused = runApart(command + " --size 2050x1152" + rest, folder.path);
    EXPECT_EQ(refused.status, 2) << refused.output << refused.errors;
    EXPECT_EQ(refused.errors, "capture: this machine's OpenGL draws at most 2048x2048 pixels, not 2050x1152\n");
    expectNothingWritten(folder.path / "out");

    const SeparateRun atTheLimit =
        runApart("CAPTURE_HOLD_START_UP=1 " + command + " --size 2048x1152" + rest, folder.path);
    EXPECT_EQ(atTheLimit.status, 0) << atTheLimit.output << atTheLimit.errors;
    EXPECT_EQ(probe(video)["video"]["width"], "2048");
}

INSTANTIATE_TEST_SUITE_P(Limits, CaptureBeyondTheMachinesGl,
                         testing::Values(GlLimitCase{"Renderbuffer", "GL_MAX_RENDERBUFFER_SIZE"},
                                         GlLimitCase{"Texture", "GL_MAX_TEXTURE_SIZE"},
                                         GlLimitCase{"Viewport", "GL_MAX_VIEWPORT_DIMS"}),
                         [](const auto& info) { return std::string(info.param.name); });


// The tune is encoded while the frames are; its failure is the capture's, reported once the frames
// are done.
TEST(CaptureOfAShowWithAnUnreadableTune, SaysSoAndWritesNothing)
{
    Folder folder;
    makeShowFolder(folder / "show", Tune::unreadable);
    CaptureRun capture = run("CAPTURE_HOLD_START_UP=1 " + quotedCaptureCommand + oneSecondAtOneFps + (folder / "show") +
                             " " + (folder / "out.mp4"));
    EXPECT_EQ(capture.status, 1) << capture.output;
    // ffmpeg's own word on the tune, not on what a failed encode left missing.
    const std::size_t failure = capture.output.find("capture: ffmpeg failed while adding the tune; nothing was written: ");
    EXPECT_NE(failure, std::string::npos) << capture.output;
    EXPECT_NE(capture.output.find(std::string(tuneFileName) + ": ", failure), std::string::npos) << capture.output;
    expectNothingWritten(folder.path);
}

TEST(CaptureOfAShowWithoutTuneStart, MakesASilentVideoAndSaysSo)
{
    Folder folder;
    makeShowFolder(folder / "show", Tune::standIn);
    CaptureRun capture = run(captureWithoutTuneStart(folder) + oneSecondAtOneFps + (folder / "show") + " " + (folder / "out.mp4"));
    ASSERT_EQ(capture.status, 0) << capture.output;
    EXPECT_NE(capture.output.find("The show did not say when it started its tune (" + std::string(tuneFileName) + "): the video is silent."),
              std::string::npos)
        << capture.output;
    EXPECT_EQ(probe(folder / "out.mp4")["video"]["nb_read_frames"], "1");
    EXPECT_EQ(probe(folder / "out.mp4").count("audio"), 0u);
    EXPECT_TRUE(fs::exists(folder / "out-sheet.png"));
    expectNoWorkFiles(folder.path);
}

// The sheet is moved into place first; a video that then cannot go in takes it back, leaving the
// sheet that was there before.
TEST(CaptureFailure, VideoThatCannotGoInPlaceLeavesThePreviousSheet)
{
    Folder folder;
    makeShowFolder(folder / "show", Tune::none);
    const std::string command = captureWithoutTuneStart(folder);
    fs::create_directories(folder.path / "out.mp4" / "in-the-way");
    std::ofstream(folder / "out-sheet.png") << "the previous sheet";
    CaptureRun capture = run(command + oneSecondAtOneFps + (folder / "show") + " " + (folder / "out.mp4"));
    EXPECT_EQ(capture.status, 1) << capture.output;
    EXPECT_NE(capture.output.find("capture: cannot put the video in place at " + (folder / "out.mp4") +
                                  "; nothing was written"),
              std::string::npos)
        << capture.output;
    EXPECT_EQ(readFile(folder / "out-sheet.png"), "the previous sheet");
    EXPECT_TRUE(fs::is_directory(folder.path / "out.mp4" / "in-the-way"));
    expectNoWorkFiles(folder.path);
}

// The processes whose environment names the folder: everything a capture started under it.
std::vector<std::string> processesUnder(const Folder& folder)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        if (!std::isdigit(static_cast<unsigned char>(entry.path().filename().string()[0]))) continue;
        std::string stat = readFile(entry.path() / "stat");
        std::size_t end = stat.rfind(')');
        if (end == std::string::npos || stat.substr(end + 2, 1) == "Z") continue;
        if (readFile(entry.path() / "environ").find(folder.path.string()) != std::string::npos)
            found.push_back(stat.substr(0, end + 1));
    }
    return found;
}

// A signal to the capture alone (kill PID), or to its whole process group, ffmpeg included, as a
// terminal sends Ctrl+C.
struct InterruptCase {
    SignalCase signal;
    bool wholeGroup;
};

void PrintTo(const InterruptCase& c, std::ostream* out) { *out << c.signal.name; }

class CaptureInterrupted : public testing::TestWithParam<InterruptCase> {};

// Interrupted while the show runs: the show's host and ffmpeg stop, the work files go, and the
// status tells which signal it was.
TEST_P(CaptureInterrupted, StopsEverythingAndLeavesNothing)
{
    const SignalCase& signal = GetParam().signal;
    Folder folder;
    makeShowFolder(folder / "show", Tune::standIn);
    std::string log = folder / "log";
    std::string tmpdir = "TMPDIR=" + folder.path.string();
    pid_t capture = spawnWithDefaultSignals({captureCommand, "--fps", "30", "--from", "60", "--show",
                                             folder / "show", folder / "out.mp4"},
                                            log, {tmpdir});

    EXPECT_NE(waitForHost(folder), 0) << "the captured show never came up";
    kill(GetParam().wholeGroup ? -capture : capture, signal.signalNumber);
    std::optional<int> status = exitStatusWithin(capture, 60);
    if (!status) {
        ADD_FAILURE() << "the capture did not end on the signal";
        kill(capture, SIGKILL);
        status = exitStatusWithin(capture, 60);
    }
    EXPECT_EQ(status, signal.exitStatus) << readFile(log);
    EXPECT_NE(readFile(log).find("capture: interrupted; nothing was written"), std::string::npos) << readFile(log);

    std::vector<std::string> left = processesUnder(folder);
    for (const auto& process : left) ADD_FAILURE() << "still running: " << process;
    for (const auto& process : left) kill(std::stoi(process), SIGKILL);
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder.path)) files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"log", "show"})) << "work files left behind";
}

INSTANTIATE_TEST_SUITE_P(Signals, CaptureInterrupted,
                         testing::Values(InterruptCase{{"CtrlC", SIGINT, 130}, true},
                                         InterruptCase{{"Interrupt", SIGINT, 130}, false},
                                         InterruptCase{{"Terminate", SIGTERM, 143}, false},
                                         InterruptCase{{"TerminateGroup", SIGTERM, 143}, true}),
                         [](const auto& info) { return std::string(info.param.signal.name); });

// A clone whose path holds spaces and a colon, as the built capture command of such a clone names
// it: its show folder, the show's host and tools are reached through that path (here a link to this
// build).
TEST(CaptureFromAPathWithSpaces, RecordsOnTheShowsOwnClock)
{
    Folder folder;
    const fs::path build = fs::path(captureCommand).parent_path();
    const fs::path clone = folder.path / "my demo: take 2";
    fs::create_directories(clone);
    fs::create_directory_symlink(build, clone / "build");
    std::string script = readFile(captureCommand);
    for (std::size_t at = script.find(build.string()); at != std::string::npos;
         at = script.find(build.string(), at + 1))
        script.replace(at, build.string().size(), (clone / "build").string());
    ASSERT_NE(script.find("/my demo: take 2/build/show'"), std::string::npos) << "the show folder is not named in it";
    std::ofstream(clone / "capture") << script;
    fs::permissions(clone / "capture", fs::perms::owner_all);

    // One second at 10 frames a second, the clock held during start-up: on the show's own clock
    // that is exactly 10 frames, however long they take to draw.
    const std::string video = (clone / "out.mp4").string();
    CaptureRun capture = run("CAPTURE_HOLD_START_UP=1 '" + (clone / "capture").string() + "' --fps 10 --from 89 --to 90 '" +
                             video + "'");
    ASSERT_EQ(capture.status, 0) << capture.output;
    EXPECT_EQ(probe(video)["video"]["nb_read_frames"], "10");
    EXPECT_TRUE(fs::exists(clone / "out-sheet.png"));
}

}  // namespace
