// The show's tune as data: its patterns and the parts that follow the show's phases.
#include "assets/tune/show_tune.h"

namespace {

// Drums, one character a sixteenth.
constexpr std::string_view kickHalves = "x.......x.......";
constexpr std::string_view kickFloor = "x...x...x...x...";
constexpr std::string_view kickHalfTime = "x.....x...x.....";
constexpr std::string_view snareBackbeat = "....x..g....x..g";
constexpr std::string_view snareHalfTime = "........X.....g.";
constexpr std::string_view snareBuild = "....x...x.x.xXXX";
constexpr std::string_view snareRoll = "x.x.x.x.xxxxXXXX";
constexpr std::string_view hatsOffbeat = "..g...g...g...g.";
constexpr std::string_view hatsQuarters = "g...g...g...g...";
constexpr std::string_view hatsEighths = "..x...x...x...x.";
constexpr std::string_view hatsDrive = "xgxgxgogxgxgxgog";
constexpr std::string_view hatsRun = "xgxgxgxgxgxgxgxg";
constexpr std::string_view hatsIntoFill = "xgxgxgxg........";

// Bass lines over A; each bar's chord moves them to its root.
constexpr std::string_view bassWhole = "A1 . . . . . . . . . . . . . . .";
constexpr std::string_view bassHalves = "A1 . . . . . . . A1 . . . . . . .";
constexpr std::string_view bassWalk = "A1 . . . A1 . . . A2 . . . A1 . A2 .";
constexpr std::string_view bassOctaves = "A1 . A2 . A1 . A2 . A1 . A2 . A1 . A2 .";
constexpr std::string_view bassSkip = "A1 . - A1 . - A2 . A1 . - A1 . - A2 A1";
constexpr std::string_view bassPush = "A1 . A2 . A1 A1 A2 . A1 . A2 . A1 A1 E2 A2";
constexpr std::string_view bassHalfBar = "A1 . . . . . . . - . . . . . . .";

// Chord rhythms for the arpeggio and the pad.
constexpr std::string_view chordWhole = "x . . . . . . . . . . . . . . .";
constexpr std::string_view chordHalves = "x . . . . . . . x . . . . . . .";
constexpr std::string_view chordEighths = "x . x . x . x . x . x . x . x .";
constexpr std::string_view chordSkip = "x . . x . . x . x . . x . . x .";
constexpr std::string_view chordHalfBar = "x . . . . . . . - . . . . . . .";

// The main theme over Am F C G, a call in four bars and its answer in four.
const std::vector<std::string_view> themeCall = {
    "E5 . . . A4 . C5 . E5 . D5 . C5 . B4 .",
    "C5 . . . A4 . . . - . F4 . A4 . C5 .",
    "G4 . . . E5 . . . D5 . C5 . D5 . E5 .",
    "D5 . . . . . . . B4 . . . G4 . - .",
};
const std::vector<std::string_view> themeAnswer = {
    "E5 . . . A5 . . . G5 . E5 . D5 . E5 .",
    "C5 . . . . . A4 . C5 . D5 . E5 . F5 .",
    "E5 . . . G5 . . . E5 . D5 . C5 . D5 .",
    "B4 . . . . . . . D5 . . . - . . .",
};

// The cube's growing stage: a climbing line over Dm Am E Am F G.
const std::vector<std::string_view> climb = {
    "D5 . F5 . A5 . . . G5 . F5 . E5 . F5 .",
    "E5 . . . C5 . . . A4 . C5 . E5 . A5 .",
    "G#5 . . . B5 . . . G#5 . E5 . D5 . B4 .",
    "A5 . . . . . . . - . . . E5 . G5 .",
    "A5 . G5 . F5 . E5 . F5 . . . C5 . . .",
    "D5 . E5 . G5 . . . B5 . . . A5 . G5 .",
};

// The fourteen cubes: the theme an octave up, with runs.
const std::vector<std::string_view> themeHigh = {
    "A5 . . . E5 . A5 . C6 . B5 . A5 . E5 .",
    "F5 . . . A5 . C6 . A5 . F5 . C5 . F5 .",
    "G5 . . . E5 . G5 . C6 . . . D6 . E6 .",
    "D6 . . . B5 . G5 . D5 . G5 . B5 . D6 .",
    "A5 . . . E5 . A5 . C6 . B5 . A5 . E5 .",
    "F5 . . . A5 . C6 . A5 . F5 . C5 . F5 .",
    "G5 . . . E5 . G5 . C6 . . . D6 . E6 .",
    "D6 . . . . . . . - . . . . . . .",
};

// The lamp scene's last bars, slowing down towards the home note.
const std::vector<std::string_view> farewell = {
    "C5 . . . . . . . E5 . . . A4 . . .",
    "A4 . . . . . . . C5 . . . F4 . . .",
    "G#4 . . . . . . . B4 . . . E5 . . .",
};

std::vector<std::string_view> joined(std::vector<std::string_view> first,
                                     const std::vector<std::string_view>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

}  // namespace

Song showTune()
{
    Song song;
    song.beatsPerMinute = 120;
    song.tailSeconds = 1;
    song.masterLevel = 0.32f;
    const std::vector<std::string_view> theme = joined(themeCall, themeAnswer);
    song.parts = {
        // Credits: the chords swell, then the theme comes in over a soft pulse.
        {.bars = 4, .chords = "Am F C G",
         .arp = {{chordHalves}, 0.5f}, .pad = {{chordWhole}, 1}},
        {.bars = 4, .chords = "Am F C G",
         .kick = {{kickHalves}, 0.55f}, .hats = {{hatsOffbeat}, 0.8f}, .bass = {{bassWhole}, 0.7f},
         .arp = {{chordHalves}, 0.8f}, .pad = {{chordWhole}, 0.9f}, .lead = {themeCall, 0.6f}},
        // Greetings: the backbeat arrives under the theme's answer.
        {.bars = 4, .chords = "Am F C G",
         .kick = {{kickFloor}, 0.8f}, .snare = {{snareBackbeat}, 0.8f},
         .hats = {{hatsEighths}, 0.8f},
         .bass = {{bassWalk}}, .arp = {{chordHalves}}, .pad = {{chordWhole}, 0.7f},
         .lead = {themeAnswer, 0.85f}},
        // Cube show, first stage: the whole theme at full drive, a snare build into the next stage.
        {.bars = 7, .chords = "Am F C G",
         .kick = {{kickFloor}}, .snare = {{snareBackbeat}}, .hats = {{hatsDrive}},
         .bass = {{bassOctaves}}, .arp = {{chordEighths}}, .pad = {{chordWhole}, 0.5f},
         .lead = {theme}},
        {.bars = 1, .chords = "G",
         .kick = {{kickFloor}}, .snare = {{snareBuild}}, .hats = {{hatsIntoFill}},
         .bass = {{bassOctaves}}, .arp = {{chordEighths}}, .pad = {{chordWhole}, 0.5f},
         .lead = {{themeAnswer.back()}}},
        // Second stage, the growing cube: half-time drums, new chords, the climbing line.
        {.bars = 6, .chords = "Dm Am E Am F G",
         .kick = {{kickHalfTime}}, .snare = {{snareHalfTime}}, .hats = {{hatsRun}},
         .bass = {{bassSkip}}, .arp = {{chordSkip}}, .pad = {{chordWhole}, 0.6f}, .lead = {climb}},
        {.bars = 1, .chords = "E",
         .kick = {{kickHalves}}, .snare = {{snareRoll}}, .bass = {{bassWhole}},
         .arp = {{chordHalves}}, .pad = {{chordWhole}, 0.6f},
         .lead = {{"G#5 . . . . . . . B5 . . . . . - ."}}},
        // Third stage, fourteen cubes: the theme an octave up over the busiest beat.
        {.bars = 8, .chords = "Am F C G",
         .kick = {{kickFloor}}, .snare = {{snareBackbeat}}, .hats = {{hatsDrive}},
         .bass = {{bassPush}}, .arp = {{chordEighths}}, .pad = {{chordWhole}, 0.5f},
         .lead = {themeHigh}},
        // The drums fall away before the lamp scene.
        {.bars = 2, .chords = "F E",
         .kick = {{kickHalves}, 0.7f}, .hats = {{hatsQuarters}, 0.7f}, .bass = {{bassWhole}},
         .arp = {{chordHalves}, 0.8f}, .pad = {{chordWhole}},
         .lead = {{"C5 . . . . . . . . . . . . . . .",
                   "B4 . . . . . . . G#4 . . . . . . ."}, 0.7f}},
        // Lamp scene: the theme once more, softly, then home to A minor.
        {.bars = 4, .chords = "Am F C G",
         .kick = {{kickHalves}, 0.5f}, .hats = {{hatsOffbeat}, 0.6f}, .bass = {{bassHalves}, 0.7f},
         .arp = {{chordHalves}, 0.5f}, .pad = {{chordWhole}, 0.9f}, .lead = {themeCall, 0.7f}},
        {.bars = 3, .chords = "Am F E",
         .bass = {{bassWhole}, 0.6f}, .arp = {{chordHalves}, 0.35f}, .pad = {{chordWhole}},
         .lead = {farewell, 0.6f}},
        // The last chord is let go after a second, so it has died away when the show ends, even
        // where start-up took long and the tune runs further behind the show's clock.
        {.bars = 1, .chords = "Am",
         .bass = {{bassHalfBar}, 0.6f}, .pad = {{chordHalfBar}},
         .lead = {{"A4 . . . . . . . - . . . . . . ."}, 0.6f}},
    };
    return song;
}
