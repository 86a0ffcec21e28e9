// The show's phase schedule by whole second, and one frame's order of openings, scenes and clock reads.
// Pure logic: the frame loop plugs GL and the timer in, tests plug in a recorder.
#pragma once

// Every range includes both ends.
constexpr bool runsTopOfFrame(int previousSecond) { return previousSecond <= 79; }
constexpr bool inCreditsPhase(int second) { return second <= 16; }
constexpr bool inGreetingsPhase(int second) { return second >= 17 && second <= 25; }
constexpr bool inCubeShowPhase(int second) { return second >= 25 && second <= 75; }
constexpr bool inLampPhase(int second) { return second >= 76 && second <= 91; }
// Any read of 91 or more ends the show, so a long stall can never leave it running undrawn.
constexpr bool endsShow(int second) { return second >= 91; }

enum class FrameEnd { present, release };

// Runs one frame's steps in their fixed order and updates phaseSecond from the clock reads.
// Steps needs: topOfFrame(), readClock() -> int, credits(int), greetings(int), cubeShow(int), lamp().
template <class Steps>
FrameEnd runFrame(int& phaseSecond, Steps& steps)
{
    if (runsTopOfFrame(phaseSecond)) {
        steps.topOfFrame();
        phaseSecond = steps.readClock();
    }
    if (inCreditsPhase(phaseSecond)) steps.credits(phaseSecond);
    if (inGreetingsPhase(phaseSecond)) steps.greetings(phaseSecond);
    if (inCubeShowPhase(phaseSecond)) {
        steps.cubeShow(phaseSecond);
        return FrameEnd::present;
    }
    if (inLampPhase(phaseSecond)) {
        phaseSecond = steps.readClock();
        steps.lamp();
    }
    return endsShow(phaseSecond) ? FrameEnd::release : FrameEnd::present;
}
