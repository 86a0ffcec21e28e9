// When each part of the show is on screen, by whole second of the show's clock, and when it ends.
// The frame loop schedules the scenes by these, the cube show picks its stage by them, and the
// capture tool lays out its contact sheet from them.
#pragma once

#include <array>

inline constexpr int greetingsFirstSecond = 17;
inline constexpr int cubeShowFirstSecond = 25;
inline constexpr int stageTwoFirstSecond = 41;
inline constexpr int stageThreeFirstSecond = 55;
inline constexpr int lampFirstSecond = 76;
inline constexpr int showEndSecond = 91;

// Every range includes both ends. The greetings' last second is also the cube show's first, and the
// closing scene still draws the frame that reads the show's end.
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

// What the screen shows from `firstSecond` up to, not including, `endSecond`.
struct ShowPart {
    const char* name;
    int firstSecond;
    int endSecond;
};
inline constexpr std::array<ShowPart, 6> showParts{{
    {"credits", 0, greetingsFirstSecond},
    {"greetings", greetingsFirstSecond, cubeShowFirstSecond},
    {"cube-stage-1", cubeShowFirstSecond, stageTwoFirstSecond},
    {"cube-stage-2", stageTwoFirstSecond, stageThreeFirstSecond},
    {"cube-stage-3", stageThreeFirstSecond, lampFirstSecond},
    {"closing", lampFirstSecond, showEndSecond},
}};
