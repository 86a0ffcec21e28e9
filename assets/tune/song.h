// A song as tracker-style data (one-bar patterns arranged in parts) and its stereo rendering.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Every pattern is one bar of 16 steps.
//  - kick, snare: one character a step: 'x' hit, 'X' accent, 'g' ghost, '.' nothing.
//  - hats: 'x' closed, 'g' soft closed, 'o' open, '.' nothing. A new hat chokes the last one.
//  - bass, lead: 16 tokens split by spaces: a note ("A1", "C#5", "Bb3") starts, "." holds the
//    sounding note, "-" ends it. Bass notes are written over A and follow the bar's chord root.
//  - arp, pad: 16 tokens: "x" plays the bar's chord, "." holds, "-" ends.
struct Lane {
    std::vector<std::string_view> bars;  // played in turn and repeated over the part; none: silent
    float level = 1;
};

struct Part {
    int bars = 0;
    std::string_view chords;  // one chord a bar, repeated over the part: "Am F C G"
    Lane kick = {}, snare = {}, hats = {}, bass = {}, arp = {}, pad = {}, lead = {};
};

struct Song {
    double beatsPerMinute = 120;
    std::vector<Part> parts;
    double tailSeconds = 1;  // after the last bar: the last notes ring out, the mix fades to zero
    float masterLevel = 1;
};

inline constexpr int stepsPerBar = 16;

// The rendered length: every bar of every part, then the tail.
std::int64_t songFrames(const Song& song);

// MIDI number of a note name such as "A4" (69), "C#5" or "Bb3"; -1 when the token is no note.
int noteNumber(std::string_view token);

// Interleaved stereo 16-bit samples at 44.1 kHz, songFrames() frames long.
// Throws std::invalid_argument naming the first pattern text or chord it cannot read.
std::vector<std::int16_t> renderSong(const Song& song);
