// The capture's copy for video sites (--upload): the capture's own frames in H.264 High with closed
// half-second GOPs, and the tune brought to -14 LUFS integrated with true peaks at or below -1 dBTP
// in AAC at 48 kHz, whether the tune came in quiet or loud.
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

struct TuneCase {
    const char* name;
    const char* source;  // an ffmpeg lavfi graph
};

std::ostream& operator<<(std::ostream& out, const TuneCase& tune) { return out << tune.name; }

// ffprobe's fields of one stream, e.g. "v:0".
std::map<std::string, std::string> streamFields(const std::string& video, const std::string& stream)
{
    std::string text = runCommand("ffprobe -v error -count_frames -select_streams " + stream +
                                  " -show_entries stream=codec_name,profile,sample_rate,nb_read_frames "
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
    std::string name = (fs::temp_directory_path() / "upload-test-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(name.data()));
    const fs::path dir = name;
    const fs::path show = dir / "show";
    fs::create_directories(show);
    for (const auto& entry : fs::directory_iterator(showDir()))
        if (entry.path().filename() != tuneFileName) fs::create_symlink(entry.path(), show / entry.path().filename());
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

}  // namespace
