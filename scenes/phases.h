// When each part of the show is on screen, by whole second of the show's clock, and when it ends.
// The frame loop schedules the scenes by these, the cube show picks its stage by them, the capture
// tool lays out its contact sheet from them and the frame checks take their samples by them
// (tools/show_parts prints them for scripts).
#pragma once

#include "render/show_facts.h"

#include <array>

inline constexpr int greetingsFirstSecond = 17;
inline constexpr int cubeShowFirstSecond = 25;
inline constexpr int stageTwoFirstSecond = 41;
inline constexpr int stageThreeFirstSecond = 55;
inline constexpr int lampFirstSecond = 76;
inline constexpr int showEndSecond = 91;
// A frame opens with the loop's own Esc check, clear and clock read while the previous second is at
// most this: four seconds into the lamp scene, not its start. Later only the lamp reads the clock.
inline constexpr int topOfFrameLastSecond = 79;

// Every range includes both ends. The greetings' last second is also the cube show's first, and the
// lamp scene still draws the frame that reads the show's end.
constexpr bool inCreditsPhase(int second) { return second < greetingsFirstSecond; }
constexpr bool inGreetingsPhase(int second)
{
    return second >= greetingsFirstSecond && second <= cubeShowFirstSecond;
}
constexpr bool inCubeShowPhase(int second) { return second >= cubeShowFirstSecond && second < lampFirstSecond; }
constexpr bool inLampPhase(int second) { return second >= lampFirstSecond && second <= showEndSecond; }
// Any read of the end or later ends the show, so a long stall can never leave it running undrawn.
constexpr bool endsShow(int second) { return second >= showEndSecond; }

// 1, 2 or 3: which cube-show stage a second of the phase draws.
constexpr int cubeShowStage(int phaseSecond)
{
    if (phaseSecond < stageTwoFirstSecond) return 1;
    return phaseSecond < stageThreeFirstSecond ? 2 : 3;
}

// What the screen shows from `firstSecond` up to, not including, `endSecond`. The frame checks
// compare the frame at `sampleSecond`, well inside the part, with the clock stepped per frame from
// a second before it, and make sure that they would see `picture` missing (the picture on its
// cube; none in the text parts).
struct ShowPart {
    const char* name;
    int firstSecond;
    int endSecond;
    int sampleSecond;
    const char* picture;
};
inline constexpr std::array<ShowPart, 6> showParts{{
    {"credits", 0, greetingsFirstSecond, 5, nullptr},
    {"greetings", greetingsFirstSecond, cubeShowFirstSecond, 19, nullptr},
    {"cube-stage-1", cubeShowFirstSecond, stageTwoFirstSecond, 31, cubePictureFileName},
    {"cube-stage-2", stageTwoFirstSecond, stageThreeFirstSecond, 46, cubePictureFileName},
    {"cube-stage-3", stageThreeFirstSecond, lampFirstSecond, 61, cubePictureFileName},
    {"lamp-scene", lampFirstSecond, showEndSecond, 81, amigaPictureFileName},
}};
