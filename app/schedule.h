// One frame's order of openings, scenes and clock reads, by the show's phases.
// Pure logic: the frame loop plugs GL and the timer in, tests plug in a recorder.
#pragma once

#include "scenes/phases.h"

constexpr bool runsTopOfFrame(int previousSecond) { return previousSecond <= topOfFrameLastSecond; }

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
