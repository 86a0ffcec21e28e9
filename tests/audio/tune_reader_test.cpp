// The tune's reader as a listener hears it: the show's tune, decoded from its built file, is the
// synthesizer's samples from the first to the last (the encoder's delay and padding trimmed), and
// so is a mono tune on both channels; damaged copies play what they still can (a little damage is
// skipped, more ends the tune there, a cut ends it where it is cut), and a file without MP3 audio
// opens as nothing. The same samples come out whatever the blocks they are read in.
#include "assets/tune/show_tune.h"
#include "audio/tune_reader.h"
#include "render/show_facts.h"
#include "tests/audio/garbage_bytes.h"

#include <gtest/gtest.h>
#include <lame/lame.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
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

constexpr std::size_t mp3Frame = 1152;  // sample pairs in a layer III frame at 44.1 kHz

std::string tuneBytes()
{
    std::ifstream in(std::string(SHOW_DIR "/") + tuneFileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The samples the show's tune was encoded from, rendered once.
const Samples& tuneSamples()
{
    static const Samples samples = renderSong(showTune());
    return samples;
}

// Two seconds of a mono glide, and the same encoded by LAME with its tag as the show's tune is.
std::vector<short> monoGlide()
{
    std::vector<short> input(2 * 44100);
    for (std::size_t i = 0; i < input.size(); ++i) {
        const double t = static_cast<double>(i) / 44100;
        input[i] = static_cast<short>(8000 * std::sin(2 * std::numbers::pi * (220 + 440 * t) * t));
    }
    return input;
}

std::string monoMp3()
{
    std::vector<short> input = monoGlide();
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

// Everything the reader gives, read in blocks of the size given; null when it opens nothing.
struct Played {
    bool opened = false;
    Samples samples;
};

Played play(const fs::path& file, std::size_t blockFrames = 2048)
{
    Played played;
    TuneReaderHandle tune = openTune(std::fopen(file.c_str(), "rb"));
    if (!tune) return played;
    played.opened = true;
    Samples block(2 * blockFrames);
    for (;;) {
        const std::size_t frames = readTune(*tune, block.data(), blockFrames);
        played.samples.insert(played.samples.end(), block.begin(),
                              block.begin() + static_cast<std::ptrdiff_t>(2 * frames));
        if (frames < blockFrames) break;
    }
    EXPECT_EQ(readTune(*tune, block.data(), blockFrames), 0u) << "sound after the end";
    return played;
}

// Where one channel of `decoded` lines up best with `source` (stride 2 for stereo, 1 for mono),
// over one second from `from`, among lags up to two MP3 frames either way: 0 when the decoded
// tune starts on the source's first sample.
long bestLag(const Samples& decoded, const std::vector<short>& source, std::size_t stride, std::size_t from)
{
    const long reach = 2 * mp3Frame;
    long best = 0;
    double bestSum = -1e300;
    for (long lag = -reach; lag <= reach; ++lag) {
        double sum = 0;
        for (std::size_t i = from; i < from + 44100; ++i)
            sum += static_cast<double>(decoded[2 * static_cast<std::size_t>(static_cast<long>(i) + lag)]) * source[stride * i];
        if (sum > bestSum) {
            bestSum = sum;
            best = lag;
        }
    }
    return best;
}

// Within the quantisation that MP3 allows: the decoded samples are the source's, not a near copy
// of some other sound.
double snrDecibels(const Samples& decoded, const std::vector<short>& source, std::size_t stride)
{
    double signal = 0;
    double noise = 0;
    for (std::size_t i = 0; i < std::min(decoded.size() / 2, source.size() / stride); ++i) {
        const double s = source[stride * i];
        signal += s * s;
        noise += (decoded[2 * i] - s) * (decoded[2 * i] - s);
    }
    return 10 * std::log10(signal / std::max(noise, 1.0));
}

class TuneFile : public testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("demo-tune-reader-" + std::to_string(getpid()));

    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    fs::path written(const std::string& bytes, const char* name = "tune.mp3")
    {
        const fs::path path = dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

TEST_F(TuneFile, PlaysTheShowsTuneFromItsFirstSampleToItsLast)
{
    const std::string bytes = tuneBytes();
    ASSERT_GT(bytes.size(), 100000u);
    const Played played = play(written(bytes));
    ASSERT_TRUE(played.opened);
    const std::vector<short> source(tuneSamples().begin(), tuneSamples().end());
    EXPECT_EQ(played.samples.size(), source.size()) << "samples: the encoder's delay and padding trimmed";
    ASSERT_GE(played.samples.size(), 2u * 5 * 44100);
    EXPECT_EQ(bestLag(played.samples, source, 2, 3 * 44100), 0) << "left channel, seconds 3 to 4";
    EXPECT_GT(snrDecibels(played.samples, source, 2), 20.0);
}

TEST_F(TuneFile, PlaysAMonoTuneOnBothChannels)
{
    const std::vector<short> source = monoGlide();
    const Played played = play(written(monoMp3()));
    ASSERT_TRUE(played.opened);
    EXPECT_EQ(played.samples.size(), 2 * source.size());
    ASSERT_GE(played.samples.size(), 2u * 44100 * 7 / 4);
    for (std::size_t i = 0; i < played.samples.size(); i += 2)
        ASSERT_EQ(played.samples[i], played.samples[i + 1]) << "pair " << i / 2;
    EXPECT_EQ(bestLag(played.samples, source, 1, 44100 / 2), 0) << "seconds 0.5 to 1.5";
    EXPECT_GT(snrDecibels(played.samples, source, 1), 20.0);
}

TEST_F(TuneFile, GivesTheSameSamplesInAnyBlockSize)
{
    const fs::path file = written(tuneBytes().substr(0, 300000));
    const Samples expected = play(file).samples;
    ASSERT_GT(expected.size(), 2u * 44100);
    for (const std::size_t blockFrames : {1u, 577u, 1152u, 100000u})
        EXPECT_TRUE(play(file, blockFrames).samples == expected) << blockFrames << " frames a block";
}

// The tune is read as it plays: opening it reads its head, each block only a little more.
TEST_F(TuneFile, ReadsTheFileOnlyAsFarAsItDecodes)
{
    struct Counted {
        std::FILE* file;
        std::size_t bytes = 0;
    };
    Counted counted{std::fopen(written(tuneBytes()).c_str(), "rb")};
    ASSERT_NE(counted.file, nullptr);
    cookie_io_functions_t io{};
    io.read = [](void* cookie, char* bytes, std::size_t size) -> ssize_t {
        auto* c = static_cast<Counted*>(cookie);
        const std::size_t got = std::fread(bytes, 1, size, c->file);
        c->bytes += got;
        return static_cast<ssize_t>(got);
    };
    io.close = [](void* cookie) { return std::fclose(static_cast<Counted*>(cookie)->file); };
    TuneReaderHandle tune = openTune(fopencookie(&counted, "rb", io));
    ASSERT_TRUE(tune);
    EXPECT_LE(counted.bytes, 16u * 1024) << "bytes read to open a tune of " << tuneBytes().size();
    Samples block(2 * 44100);
    ASSERT_EQ(readTune(*tune, block.data(), 44100), 44100u);
    // A second of sound at 192 kbit/s is 24 kB.
    EXPECT_LE(counted.bytes, 48u * 1024) << "bytes read for the first second";
}

TEST_F(TuneFile, OpensNothingForNoFile)
{
    EXPECT_EQ(openTune(nullptr), nullptr);
}

// Where the damage starts in the show's tune, in bytes: a few seconds in.
constexpr std::size_t damageAt = 100000;

// What a damaged copy of the show's tune plays.
enum class Plays {
    nothing,    // opens as nothing
    toTheEnd,   // past the damage to the tune's end, at most two frames short
    untilThere  // what lies before the damage, and ends within two frames of it
};

struct DamageCase {
    const char* name;
    std::string (*make)(const std::string& tune);
    Plays plays;
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class DamagedTune : public TuneFile, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedTune, PlaysWhatItStillCan)
{
    const std::string tune = tuneBytes();
    ASSERT_GT(tune.size(), 2 * damageAt);
    const Samples whole = play(written(tune, "whole.mp3")).samples;
    const std::size_t wholePairs = whole.size() / 2;
    const std::size_t beforePairs = play(written(tune.substr(0, damageAt), "before.mp3")).samples.size() / 2;
    ASSERT_GT(beforePairs, 2 * 44100u);

    const Played played = play(written(GetParam().make(tune)));
    const std::size_t pairs = played.samples.size() / 2;
    switch (GetParam().plays) {
    case Plays::nothing:
        EXPECT_FALSE(played.opened);
        EXPECT_EQ(pairs, 0u);
        return;
    case Plays::toTheEnd:
        EXPECT_LE(pairs, wholePairs);
        EXPECT_GE(pairs, wholePairs - 2 * mp3Frame);
        break;
    case Plays::untilThere:
        EXPECT_LE(pairs, beforePairs + 2 * mp3Frame);
        EXPECT_GE(pairs, beforePairs - 2 * mp3Frame);
        break;
    }
    // Up to a frame before the damage, the very samples of the intact tune.
    ASSERT_GE(pairs, beforePairs - mp3Frame);
    const auto intact = static_cast<std::ptrdiff_t>(2 * (beforePairs - mp3Frame));
    EXPECT_TRUE(std::equal(whole.begin(), whole.begin() + intact, played.samples.begin()));
}

std::string replaced(const std::string& tune, std::size_t at, const std::string& with)
{
    return std::string(tune).replace(at, with.size(), with);
}

std::string inserted(const std::string& tune, std::size_t at, const std::string& bytes)
{
    return std::string(tune).insert(at, bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Tune, DamagedTune,
    testing::Values(
        DamageCase{"WithId3TagBefore",
                   [](const std::string& t) { return std::string("ID3\3\0\0\0\0\0\20", 10) + std::string(16, 'x') + t; },
                   Plays::toTheEnd},
        DamageCase{"CutInItsTagFrame", [](const std::string& t) { return t.substr(0, 417); }, Plays::nothing},
        DamageCase{"CutInAFrame", [](const std::string& t) { return t.substr(0, damageAt + 111); }, Plays::untilThere},
        DamageCase{"CutBeforeItsLastFrames", [](const std::string& t) { return t.substr(0, t.size() - 1000); },
                   Plays::toTheEnd},
        DamageCase{"ShortGarbageOverAFrame", [](const std::string& t) { return replaced(t, damageAt, garbageBytes(300)); },
                   Plays::toTheEnd},
        DamageCase{"ShortGarbageInserted", [](const std::string& t) { return inserted(t, damageAt, garbageBytes(300)); },
                   Plays::toTheEnd},
        DamageCase{"KilobyteOfGarbageInserted",
                   [](const std::string& t) { return inserted(t, damageAt, garbageBytes(1500)); }, Plays::untilThere},
        DamageCase{"LongGarbageOverTheMiddle",
                   [](const std::string& t) { return replaced(t, damageAt, garbageBytes(64 * 1024)); }, Plays::untilThere},
        DamageCase{"ZeroBytesOverTheMiddle",
                   [](const std::string& t) { return replaced(t, damageAt, std::string(40000, '\0')); }, Plays::untilThere},
        DamageCase{"NotAnMp3", [](const std::string&) { return garbageBytes(200000); }, Plays::nothing},
        DamageCase{"OnlyZeroBytes", [](const std::string&) { return std::string(100000, '\0'); }, Plays::nothing},
        DamageCase{"Empty", [](const std::string&) { return std::string(); }, Plays::nothing}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// Its head lost, the tune has no tag to trim by: it plays all its frames, the encoder's padding too.
TEST_F(TuneFile, PlaysATuneWhoseHeadIsLost)
{
    const std::string tune = tuneBytes();
    const Played played = play(written(replaced(tune, 0, std::string(700, '\0'))));
    ASSERT_TRUE(played.opened);
    EXPECT_GE(played.samples.size(), tuneSamples().size() - 2 * mp3Frame);
    EXPECT_LE(played.samples.size(), tuneSamples().size() + 2 * 2 * mp3Frame);
}

}  // namespace
