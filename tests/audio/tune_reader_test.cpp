// The tune's reader against libmpg123, which decoded the tune before it, told what the sound engine
// told it: the same samples for the whole tune and for damaged copies of it (cut short, garbage or
// zero bytes in the middle, its head lost, no MP3 at all), so the show sounds as it did, for as
// long, and stays silent where it did. Also the same samples whatever the blocks it is read in.
#include "audio/tune_reader.h"
#include "render/show_facts.h"
#include "tests/audio/garbage_bytes.h"

#include <gtest/gtest.h>
#include <lame/lame.h>
#include <mpg123.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Samples = std::vector<std::int16_t>;  // interleaved stereo

std::string tuneBytes()
{
    std::ifstream in(std::string(SHOW_DIR "/") + tuneFileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Two seconds of a mono glide, encoded by LAME with its tag as the show's tune is.
std::string monoMp3()
{
    std::vector<short> input(2 * 44100);
    for (std::size_t i = 0; i < input.size(); ++i) {
        const double t = static_cast<double>(i) / 44100;
        input[i] = static_cast<short>(8000 * std::sin(2 * std::numbers::pi * (220 + 110 * t) * t));
    }
    lame_global_flags* lame = lame_init();
    lame_set_in_samplerate(lame, 44100);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 96);
    lame_set_bWriteVbrTag(lame, 1);
    lame_init_params(lame);
    std::vector<unsigned char> block(input.size() * 5 / 4 + 7200);
    int size = lame_encode_buffer(lame, input.data(), input.data(), static_cast<int>(input.size()),
                                  block.data(), static_cast<int>(block.size()));
    size += lame_encode_flush(lame, block.data() + size, static_cast<int>(block.size()) - size);
    std::string mp3(block.begin(), block.begin() + size);
    const std::size_t tagSize = lame_get_lametag_frame(lame, block.data(), block.size());
    lame_close(lame);
    std::copy_n(block.begin(), std::min(tagSize, mp3.size()), mp3.begin());
    return mp3;
}

// The sound engine's former path: libmpg123, quiet, made to give 44.1 kHz 16-bit stereo, read
// until it ends or fails.
Samples oldPath(const fs::path& file)
{
    Samples samples;
    mpg123_handle* tune = mpg123_new(nullptr, nullptr);
    mpg123_param(tune, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_format_none(tune);
    mpg123_format(tune, 44100, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_open(tune, file.c_str()) == MPG123_OK &&
        mpg123_getformat(tune, &rate, &channels, &encoding) == MPG123_OK) {
        std::int16_t block[2 * 2048];
        for (;;) {
            std::size_t bytes = 0;
            const int result = mpg123_read(tune, block, sizeof block, &bytes);
            samples.insert(samples.end(), block, block + bytes / 2);
            if (result != MPG123_OK && result != MPG123_NEW_FORMAT) break;
            if (result == MPG123_OK && bytes == 0) break;
        }
    }
    mpg123_delete(tune);
    return samples;
}

Samples newPath(const fs::path& file, std::size_t blockFrames = 2048)
{
    Samples samples;
    TuneReaderHandle tune = openTune(std::fopen(file.c_str(), "rb"));
    if (!tune) return samples;
    Samples block(2 * blockFrames);
    for (;;) {
        const std::size_t frames = readTune(*tune, block.data(), blockFrames);
        samples.insert(samples.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(2 * frames));
        if (frames < blockFrames) break;
    }
    EXPECT_EQ(readTune(*tune, block.data(), blockFrames), 0u) << "sound after the end";
    return samples;
}

class TuneFile : public testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("demo-tune-reader-" + std::to_string(getpid()));

    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    fs::path written(const std::string& bytes)
    {
        const fs::path path = dir / "tune.mp3";
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

// How much the old path played of the file it was made from: it pins what each damage does.
enum class Plays { whole, part, nothing };

struct DamageCase {
    const char* name;
    std::string (*source)();  // the show's tune, or another MP3
    std::string (*make)(const std::string& source);
    Plays plays;
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class SameSamples : public TuneFile, public testing::WithParamInterface<DamageCase> {};

TEST_P(SameSamples, AsLibmpg123)
{
    const std::string source = GetParam().source();
    ASSERT_GT(source.size(), 10000u);
    const Samples whole = oldPath(written(source));
    const fs::path file = written(GetParam().make(source));
    const Samples old = oldPath(file);
    const Samples now = newPath(file);

    const Plays plays = old.empty() ? Plays::nothing : old.size() >= whole.size() ? Plays::whole : Plays::part;
    EXPECT_EQ(plays, GetParam().plays) << "the damage no longer does what this case is about";

    ASSERT_EQ(now.size() / 2, old.size() / 2) << "sample pairs";
    // Two float decoders round apart by one step; where damaged data was decoded, a little more.
    std::size_t apart = 0;
    int farthest = 0;
    for (std::size_t i = 0; i < old.size(); ++i) {
        const int difference = std::abs(old[i] - now[i]);
        farthest = std::max(farthest, difference);
        if (difference > 1) ++apart;
    }
    EXPECT_LE(apart, 2u * 1152 * 2) << "samples more than one step apart, beyond two MP3 frames";
    EXPECT_LE(farthest, 8);
}

std::string replaced(const std::string& tune, std::size_t at, const std::string& with)
{
    return std::string(tune).replace(at, with.size(), with);
}

INSTANTIATE_TEST_SUITE_P(
    Tune, SameSamples,
    testing::Values(
        DamageCase{"Whole", tuneBytes, [](const std::string& t) { return t; }, Plays::whole},
        DamageCase{"WithId3TagBefore", tuneBytes,
                   [](const std::string& t) { return std::string("ID3\3\0\0\0\0\0\20", 10) + std::string(16, 'x') + t; },
                   Plays::whole},
        DamageCase{"Mono", monoMp3, [](const std::string& t) { return t; }, Plays::whole},
        DamageCase{"CutInItsTagFrame", tuneBytes, [](const std::string& t) { return t.substr(0, 417); },
                   Plays::nothing},
        DamageCase{"CutAfterTwoSeconds", tuneBytes, [](const std::string& t) { return t.substr(0, 100000); },
                   Plays::part},
        DamageCase{"CutInAFrame", tuneBytes, [](const std::string& t) { return t.substr(0, t.size() / 2 + 111); },
                   Plays::part},
        DamageCase{"CutBeforeItsLastFrames", tuneBytes,
                   [](const std::string& t) { return t.substr(0, t.size() - 1000); }, Plays::part},
        DamageCase{"ShortGarbageInTheMiddle", tuneBytes,
                   [](const std::string& t) { return replaced(t, 100000, garbageBytes(300)); }, Plays::whole},
        DamageCase{"LongGarbageInTheMiddle", tuneBytes,
                   [](const std::string& t) { return replaced(t, 100000, garbageBytes(64 * 1024)); }, Plays::part},
        DamageCase{"ZeroBytesInTheMiddle", tuneBytes,
                   [](const std::string& t) { return replaced(t, 100000, std::string(40000, '\0')); }, Plays::part},
        DamageCase{"GarbageInserted", tuneBytes,
                   [](const std::string& t) { return std::string(t).insert(100000, garbageBytes(3000)); }, Plays::part},
        DamageCase{"HeadZeroed", tuneBytes,
                   [](const std::string& t) { return replaced(t, 0, std::string(700, '\0')); }, Plays::whole},
        DamageCase{"NotAnMp3", tuneBytes, [](const std::string&) { return garbageBytes(200000); }, Plays::nothing},
        DamageCase{"OnlyZeroBytes", tuneBytes, [](const std::string&) { return std::string(100000, '\0'); },
                   Plays::nothing},
        DamageCase{"Empty", tuneBytes, [](const std::string&) { return std::string(); }, Plays::nothing}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(TuneFile, GivesTheSameSamplesInAnyBlockSize)
{
    const fs::path file = written(tuneBytes().substr(0, 300000));
    const Samples expected = newPath(file);
    ASSERT_GT(expected.size(), 2u * 44100);
    for (const std::size_t blockFrames : {1u, 577u, 1152u, 100000u})
        EXPECT_TRUE(newPath(file, blockFrames) == expected) << blockFrames << " frames a block";
}

TEST_F(TuneFile, OpensNothingForNoFile)
{
    EXPECT_EQ(openTune(nullptr), nullptr);
}

}  // namespace
