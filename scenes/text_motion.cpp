// Arithmetic of the two text scenes.
#include "scenes/text_motion.h"

#include <cmath>

CreditsTimeTerms creditsTimeTerms(double sineRead, double cosineRead, double scaleRead)
{
    CreditsTimeTerms terms;
    terms.s = static_cast<float>(std::sin(sineRead));
    terms.c = static_cast<float>(std::cos(cosineRead));
    // The factor is the float 1.2 widened, so the product matches a float constant in double maths.
    terms.k = static_cast<float>(std::cos(scaleRead) * static_cast<double>(1.2f));
    terms.n = 1.0f - terms.s;
    return terms;
}

float greetingsSine(double read) { return static_cast<float>(std::sin(read)); }

void advanceCredits(TextSceneState& state, float s)
{
    state.ramp += 0.1f;
    state.riseA += 0.15f;
    state.sway -= s + 0.1f;
    state.riseB += 0.15f;
}

BlendCalls blendStep(TextSceneState& state)
{
    // Each test sees what the one before it left, so the counter can cross 1.0 and take both
    // steps in one frame.
    BlendCalls calls;
    float& counter = state.blendCounter;
    if (counter <= 1.0f) {
        calls.disable = true;
        counter += 0.015f;
    }
    if (counter >= 1.0f) {
        calls.enable = true;
        counter += 0.01f;
    }
    calls.disableAgain = counter >= 2.0f;
    calls.enableAgain = counter >= 3.0f;
    return calls;
}

void advanceGreetings(TextSceneState& state, float s)
{
    if (!state.greetingsStarted) state.ramp = 0.2f;
    state.greetingsStarted = true;
    // Two float additions, each rounded on its own: not one step of 0.103.
    state.ramp += 0.003f;
    state.ramp += 0.1f;
    state.sway -= s + 0.1f;
    state.riseB += 0.15f;
}

TextLayout creditsLayout(const TextSceneState& state, const CreditsTimeTerms& terms, int phaseSecond)
{
    const float p = static_cast<float>(phaseSecond);
    const auto& [s, c, k, n] = terms;
    return {{
        {" Ahooooooy mateys!", state.ramp * 7.2f, state.riseA + 600.0f, k - 0.2f, {s, c, state.ramp}},
        {" Musica by: Quil-5 ", p + 2.0f, state.riseA, n, {0.2f, p, p * 1.75f}},
        {"Horror o'code by: glimmerwolf", state.sway, state.riseB, n, {state.sway, c, s}},
        {"CUBES JUST WANNA HAVE FUNS ", 20.0f, state.riseB + 160.0f, 1.65f, {state.sway, c / 0.3f, p}},
    }};
}

TextLayout greetingsLayout(const TextSceneState& state, float s, int phaseSecond)
{
    const float p = static_cast<float>(phaseSecond);
    return {{
        {"Greetings to everybody in the Demoscene!", 45.0f, state.ramp + 215.0f, 1.0f,
         {1.0f, s + state.riseB, state.ramp - p}},
        {"You Rock!", 120.0f, 170.0f, 1.0f, {1.0f, 0.0f, 0.0f}},
        // The line steps down one whole pixel per second: the subtraction stays in integers.
        {"This boat is sinkin' ", state.riseB + 490.0f, static_cast<float>(140 - phaseSecond), 1.0f,
         {0.5f, 0.4f, 0.75f}},
        {"Need more Rum!", state.ramp + 325.0f, 100.0f, 1.0f, {state.sway, p, state.ramp}},
    }};
}
