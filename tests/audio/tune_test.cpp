// The synthesizer: note names, the rendered length, pattern texts it must refuse, and the show's
// tune: repeatable, below full scale, as long as the show, loudest in the cube show, and built
// into the show folder byte for byte as encoded here.
#include "assets/tune/mp3_encoder.h"
#include "assets/tune/show_tune.h"
#include "render/show_facts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <string>

namespace {

struct NoteCase {
    const char* token;
    int midi;  // -1: not a note
};

// GoogleTest finds this overload by argument-dependent lookup and prints the token in a failure
// instead of the struct's raw bytes.
void PrintTo(const NoteCase& c, std::ostream* out) { *out << '"' << c.token << '"'; }

class NoteName : public testing::TestWithParam<NoteCase> {};

TEST_P(NoteName, GivesTheMidiNumber) { EXPECT_EQ(noteNumber(GetParam().token), GetParam().midi); }

// The octave counts from C and C0 is 12, so a note is 12 * (octave + 1) plus its semitones above
// C: A4 is 60 + 9 = 69, and Bb3 is 48 + 10 = 58. The pattern marks ".", "-" and "x" must not pass
// for notes.
INSTANTIATE_TEST_SUITE_P(
    Tokens, NoteName,
    testing::Values(NoteCase{"A4", 69}, NoteCase{"C4", 60}, NoteCase{"B3", 59},
                    NoteCase{"C#5", 73}, NoteCase{"Bb3", 58}, NoteCase{"A1", 33},
                    NoteCase{"G#4", 68}, NoteCase{"E6", 88}, NoteCase{"C0", 12}, NoteCase{"H4", -1},
                    NoteCase{"a4", -1}, NoteCase{"A", -1}, NoteCase{"A#", -1}, NoteCase{"Ax4", -1},
                    NoteCase{"A10", -1}, NoteCase{".", -1}, NoteCase{"-", -1}, NoteCase{"x", -1},
                    NoteCase{"", -1}),
    [](const testing::TestParamInfo<NoteCase>& info) {
        // Test names may hold only letters, digits and underscores, so a token such as "C#5" or
        // the empty one cannot serve as its own name.
        return "Case" + std::to_string(info.index);
    });

// A bar of a note or chord lane is sixteen tokens parted by spaces, while a drum bar is sixteen
// characters with no spaces.
constexpr std::string_view oneNote = "A2 . . . . . . . . . . . . . . .";
constexpr std::string_view wholeChord = "x . . . . . . . . . . . . . . .";

struct LengthCase {
    const char* name;
    Song song;
    std::int64_t frames;
};

void PrintTo(const LengthCase& c, std::ostream* out) { *out << c.name; }

Song song(double beatsPerMinute, std::vector<Part> parts, double tailSeconds)
{
    Song s;
    s.beatsPerMinute = beatsPerMinute;
    s.parts = std::move(parts);
    s.tailSeconds = tailSeconds;
    return s;
}

class RenderedLength : public testing::TestWithParam<LengthCase> {};

TEST_P(RenderedLength, IsTheBarsAndTheTail)
{
    const LengthCase& c = GetParam();
    EXPECT_EQ(songFrames(c.song), c.frames);
    // A frame is two samples, so the one-bar song of 88200 frames must render to 176400 values.
    EXPECT_EQ(renderSong(c.song).size(), static_cast<std::size_t>(2 * c.frames));
}

// A bar at 120 beats a minute is 2 s, 88200 frames; at 100 it is 2.4 s.
INSTANTIATE_TEST_SUITE_P(
    Songs, RenderedLength,
    testing::Values(
        LengthCase{"OneEmptyBar", song(120, {{.bars = 1, .chords = "Am"}}, 0), 88200},
        LengthCase{"TwoPartsAndATail",
                   song(120,
                        {{.bars = 2, .chords = "Am", .kick = {{"x...x...x...x..."}}},
                         {.bars = 1, .chords = "F", .bass = {{oneNote}}}},
                        0.5),
                   3 * 88200 + 22050},
        // The pad's release and the last kick ring longer than the song: they are cut.
        LengthCase{"NotesRingingPastTheEnd",
                   song(100, {{.bars = 2, .chords = "Am F", .kick = {{"...............X"}},
                               .pad = {{wholeChord}}, .lead = {{oneNote}}}},
                        0.1),
                   211680 + 4410}),
    [](const testing::TestParamInfo<LengthCase>& info) { return std::string(info.param.name); });

struct BadTextCase {
    const char* name;
    Part part;
};

void PrintTo(const BadTextCase& c, std::ostream* out) { *out << c.name; }

class UnreadableText : public testing::TestWithParam<BadTextCase> {};

TEST_P(UnreadableText, IsRefusedByName)
{
    // The helper only stores the part, so the exception has to come from rendering it.
    EXPECT_THROW(renderSong(song(120, {GetParam().part}, 0)), std::invalid_argument);
}

// Each text is wrong for the lane it stands in: "X" is a hit the kick takes but the hats refuse,
// and the note bar refused in the pad is the one that the bass and lead play above. The short drum
// bar has 15 characters and the long note bar 17 tokens.
INSTANTIATE_TEST_SUITE_P(
    Patterns, UnreadableText,
    testing::Values(
        BadTextCase{"DrumBarTooShort", {.bars = 1, .chords = "Am", .kick = {{"x...x...x...x.."}}}},
        BadTextCase{"UnknownDrumHit", {.bars = 1, .chords = "Am", .hats = {{"x...X...x...x..."}}}},
        BadTextCase{"NoteBarTooLong",
                    {.bars = 1, .chords = "Am", .bass = {{"A1 . . . . . . . . . . . . . . . ."}}}},
        BadTextCase{"UnknownNote",
                    {.bars = 1, .chords = "Am", .lead = {{"H4 . . . . . . . . . . . . . . ."}}}},
        BadTextCase{"NoteInAChordLane", {.bars = 1, .chords = "Am", .pad = {{oneNote}}}},
        BadTextCase{"UnknownChord", {.bars = 1, .chords = "Am Xm", .pad = {{wholeChord}}}},
        BadTextCase{"NoChord", {.bars = 1, .chords = "", .pad = {{wholeChord}}}}),
    [](const testing::TestParamInfo<BadTextCase>& info) { return std::string(info.param.name); });

// The show's tune, rendered once for the whole suite.
class ShowTune : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        samples = new std::vector<std::int16_t>(renderSong(showTune()));
    }
    static void TearDownTestSuite() { delete samples; }
    static const std::vector<std::int16_t>* samples;

    // Root mean square of both channels together, as a fraction of full scale. Seconds 16 to 24
    // are samples 1411200 up to 2116800. The end must lie after the start, since the sum is
    // divided by their distance, and within the tune, since the indexing is unchecked.
    static double rmsBetween(double fromSecond, double toSecond)
    {
        const auto from = static_cast<std::size_t>(2 * 44100 * fromSecond);
        const auto to = static_cast<std::size_t>(2 * 44100 * toSecond);
        // A double, because the squares of a few loud samples already add up past the range of an
        // int.
        double energy = 0;
        for (std::size_t i = from; i < to; ++i)
            energy += static_cast<double>((*samples)[i]) * (*samples)[i];
        return std::sqrt(energy / static_cast<double>(to - from)) / 32768;
    }
};

const std::vector<std::int16_t>* ShowTune::samples = nullptr;

TEST_F(ShowTune, RendersTheSameSamplesEveryTime)
{
    // Compared as a bool, so that a mismatch does not print the contents of two vectors of some
    // eight million samples.
    EXPECT_TRUE(renderSong(showTune()) == *samples);
}

// The phases' seconds, with the last second fading out.
TEST_F(ShowTune, LastsAsLongAsTheShowAndEndsInSilence)
{
    EXPECT_EQ(songFrames(showTune()), 91 * 44100);
    // The last two values are the two channels of the final frame, and both must be exactly zero.
    EXPECT_EQ(samples->end()[-1], 0);
    EXPECT_EQ(samples->end()[-2], 0);
}

// One decibel of headroom is left for the MP3 encoder, whose output can overshoot the input.
TEST_F(ShowTune, PeaksStayADecibelBelowFullScale)
{
    int peak = 0;
    // Widened to int first, as the magnitude of -32768 does not fit in 16 bits.
    for (std::int16_t s : *samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // One decibel down is a factor of about 0.891, which makes the limit 29203; the peak must stay
    // under it.
    EXPECT_LT(peak, static_cast<int>(32767 * std::pow(10.0, -1.0 / 20)));
}

TEST_F(ShowTune, IsLoudestWhileTheCubesTurn)
{
    // The windows leave out seconds 70 to 74 and the closing fade after 90, which would otherwise
    // pull the averages down or blur two scenes.
    const double cubeShow = rmsBetween(24, 70);
    EXPECT_GT(cubeShow, 1.5 * rmsBetween(0, 16)) << "credits";
    EXPECT_GT(cubeShow, 1.5 * rmsBetween(74, 90)) << "lamp scene";
    EXPECT_GT(cubeShow, rmsBetween(16, 24)) << "greetings";
}

TEST_F(ShowTune, TheBuiltFileIsThisRenderEncoded)
{
    std::ifstream in(std::string(SHOW_DIR "/") + tuneFileName, std::ios::binary);
    ASSERT_TRUE(in) << "the build did not make the tune";
    // The extra parentheses keep this from being parsed as a function declaration. Stream buffer
    // iterators take every byte, whitespace included.
    std::vector<unsigned char> built((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // Holds only while the encoder gives the same bytes for the same samples, here and in the
    // build.
    EXPECT_TRUE(encodeMp3(*samples) == built);
}

}  // namespace
