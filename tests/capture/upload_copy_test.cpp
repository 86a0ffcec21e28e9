// The capture's copy for video sites (--upload): the capture's own frames in H.264 High with closed
// half-second GOPs, tagged with their colours, at the bit rate the sites ask for at its size and
// frame rate, and the tune brought to -14 LUFS integrated with true peaks at or below -1 dBTP in AAC
// at 48 kHz, whether the tune came in quiet or loud.
#include "render/show_facts.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A new folder of the system's temporary ones; empty where none could be made.
fs::path freshFolder(const std::string& prefix)
{
    std::string name = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    return mkdtemp(name.data()) ? fs::path(name) : fs::path();
}

// DIR/show: the built show's files but its tune, for the test to give it one of its own or none.
fs::path showWithoutTune(const fs::path& dir)
{
    const fs::path show = dir / "show";
    fs::create_directories(show);
    for (const auto& entry : fs::directory_iterator(showDir()))
        if (entry.path().filename() != tuneFileName) fs::create_symlink(entry.path(), show / entry.path().filename());
    return show;
}

struct TuneCase {
    const char* name;
    const char* source;  // an ffmpeg lavfi graph
};

std::ostream& operator<<(std::ostream& out, const TuneCase& tune) { return out << tune.name; }

// ffprobe's fields of one stream, e.g. "v:0".
std::map<std::string, std::string> streamFields(const std::string& video, const std::string& stream)
{
    std::string text = runCommand("ffprobe -v error -count_frames -select_streams " + stream +
                                  " -show_entries stream=codec_name,profile,sample_rate,nb_read_frames,"
                                  "color_space,color_primaries,color_transfer,color_range "
                                  "-of default=noprint_wrappers=1 '" + video + "'");
    std::map<std::string, std::string> fields;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        if (std::size_t eq = line.find('='); eq != std::string::npos) fields[line.substr(0, eq)] = line.substr(eq + 1);
    return fields;
}

// The frame numbers of the key frames.
std::vector<int> keyFrames(const std::string& video)
{
    std::string text = runCommand("ffprobe -v error -select_streams v:0 -show_entries frame=key_frame -of csv=p=0 '" +
                                  video + "'");
    std::vector<int> keys;
    std::istringstream lines(text);
    std::string line;
    int frame = 0;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;  // the first frame's side data
        if (line.starts_with("1")) keys.push_back(frame);
        ++frame;
    }
    return keys;
}

struct Loudness {
    double integrated = 0;  // LUFS
    double truePeak = 0;    // dBTP
};

Loudness measureLoudness(const std::string& video)
{
    std::string summary = runCommand("ffmpeg -nostdin -hide_banner -i '" + video +
                                     "' -map 0:a -af ebur128=peak=true -f null - 2>&1 | sed -n '/Summary:/,$p'");
    std::smatch integrated, peak;
    std::regex_search(summary, integrated, std::regex(R"(I:\s+(-?[0-9.]+) LUFS)"));
    std::regex_search(summary, peak, std::regex(R"(Peak:\s+(-?[0-9.]+) dBFS)"));
    if (integrated.empty() || peak.empty()) throw std::runtime_error("no loudness summary: " + summary);
    return {std::stod(integrated[1]), std::stod(peak[1])};
}

class UploadCopy : public testing::TestWithParam<TuneCase> {};

TEST_P(UploadCopy, HasTheCapturesFramesAndTheTuneAtTheSitesLoudness)
{
    const fs::path dir = freshFolder("upload-test");
    ASSERT_FALSE(dir.empty());
    const fs::path show = showWithoutTune(dir);
    runCommand(std::string("ffmpeg -v error -f lavfi -i '") + GetParam().source +
               "' -c:a libmp3lame -b:a 192k -y '" + (show / tuneFileName).string() + "'");

    const std::string video = (dir / "out.mp4").string();
    const std::string upload = (dir / "out-upload.mp4").string();
    std::string output = runCommand("timeout 300 '" CAPTURE_COMMAND "' --from 87 --to 91 --show '" + show.string() +
                                    "' --upload '" + video + "' 2>&1; echo \"exit $?\"");
    ASSERT_NE(output.find("exit 0"), std::string::npos) << output;

    auto captured = streamFields(video, "v:0");
    auto picture = streamFields(upload, "v:0");
    auto sound = streamFields(upload, "a:0");
    EXPECT_EQ(picture["codec_name"], "h264");
    EXPECT_EQ(picture["profile"], "High");
    EXPECT_EQ(picture["nb_read_frames"], captured["nb_read_frames"]);
    EXPECT_EQ(picture["color_space"] + " " + picture["color_primaries"] + " " + picture["color_transfer"] + " " +
                  picture["color_range"],
              "bt709 bt709 bt709 tv");
    EXPECT_EQ(sound["codec_name"], "aac");
    EXPECT_EQ(sound["sample_rate"], "48000");

    std::vector<int> keys = keyFrames(upload);
    ASSERT_GE(keys.size(), 2u);
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i], static_cast<int>(i) * 30) << "key frame " << i;

    Loudness loudness = measureLoudness(upload);
    EXPECT_NEAR(loudness.integrated, -14.0, 1.0);
    EXPECT_LE(loudness.truePeak, -1.0);

    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Tunes, UploadCopy,
    testing::Values(TuneCase{"quiet", "sine=frequency=440:duration=6:sample_rate=44100,volume=-32dB"},
                    TuneCase{"loud", "anoisesrc=color=pink:amplitude=1:duration=6:sample_rate=44100"}),
    [](const testing::TestParamInfo<TuneCase>& info) { return std::string(info.param.name); });

struct RateCase {
    const char* name;
    const char* size;
    int fps;
    const char* rate;     // Mbit/s, as the command names it
    const char* kilobits;  // as the encoder was given it
};

std::ostream& operator<<(std::ostream& out, const RateCase& c) { return out << c.name; }

class UploadRate : public testing::TestWithParam<RateCase> {};

// The sites' bit rate for the picture's size and frame rate, in the encoder's settings (which x264
// writes into the stream) and in what the command says. Three frames are enough to tell.
TEST_P(UploadRate, IsTheSitesFigureForItsSizeAndFrameRate)
{
    const RateCase& c = GetParam();
    const fs::path dir = freshFolder("upload-rate");
    ASSERT_FALSE(dir.empty());
    const fs::path show = showWithoutTune(dir);

    const std::string video = (dir / "out.mp4").string();
    const double from = 91 - 3.0 / c.fps;
    std::string output = runCommand("CAPTURE_HOLD_START_UP=1 timeout 300 '" CAPTURE_COMMAND "' --size " +
                                    std::string(c.size) + " --fps " + std::to_string(c.fps) + " --from " +
                                    std::to_string(from) + " --show '" + show.string() + "' --upload '" + video +
                                    "' 2>&1; echo \"exit $?\"");
    ASSERT_NE(output.find("exit 0"), std::string::npos) << output;
    EXPECT_NE(output.find("(H.264 High at " + std::string(c.rate) + " Mbit/s, tune at -14 LUFS)"), std::string::npos)
        << output;
    const std::string settings = runCommand("grep -ao 'bitrate=[0-9]* .*vbv_bufsize=[0-9]*' '" +
                                            (dir / "out-upload.mp4").string() + "'");
    const std::string kilobits = c.kilobits;
    EXPECT_NE(settings.find("bitrate=" + kilobits + " "), std::string::npos) << settings;
    EXPECT_NE(settings.find("vbv_maxrate=" + kilobits + " vbv_bufsize=" + std::to_string(2 * std::stoi(kilobits))),
              std::string::npos)
        << settings;
    auto picture = streamFields(dir / "out-upload.mp4", "v:0");
    EXPECT_EQ(picture["color_space"] + " " + picture["color_range"], "bt709 tv");

    fs::remove_all(dir);
}

// 1600x900 holds more pixels than 720p and takes 1080p's figures; a portrait picture of 1080p's
// pixels takes them too.
INSTANTIATE_TEST_SUITE_P(
    Sizes, UploadRate,
    testing::Values(RateCase{"OwnSizeAt60", "1600x900", 60, "12", "12000"},
                    RateCase{"OwnSizeAt30", "1600x900", 30, "8", "8000"},
                    RateCase{"HdReadyAt50", "1280x720", 50, "7.5", "7500"},
                    RateCase{"PortraitAt60", "1080x1920", 60, "12", "12000"},
                    RateCase{"QhdAt24", "2560x1440", 24, "16", "16000"},
                    RateCase{"UhdAt60", "3840x2160", 60, "68", "68000"},
                    RateCase{"UhdAt30", "3840x2160", 30, "45", "45000"}),
    [](const testing::TestParamInfo<RateCase>& info) { return std::string(info.param.name); });

}  // namespace
