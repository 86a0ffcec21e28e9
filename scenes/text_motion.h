// Arithmetic of the text scenes: motion state, time terms, updates, blend schedule, line layout.
#pragma once

#include <glm/glm.hpp>

#include <array>
#include <string_view>

// Motion state of both text scenes; the greetings carry it on. Advanced by fixed amounts per
// frame, so its pace follows the frame rate.
struct TextSceneState {
    float ramp = 20.0f;
    float riseA = 20.0f;
    float sway = 175.0f;
    float riseB = 250.0f;
    float blendCounter = 0.0f;
    bool greetingsStarted = false;
};

// One credits frame's time terms, from three timer reads taken in this order.
struct CreditsTimeTerms {
    float s = 0.0f;  // sin of the first read
    float c = 0.0f;  // cos of the second read
    float k = 0.0f;  // 1.2 cos of the third read
    float n = 0.0f;  // 1 - s
};

CreditsTimeTerms creditsTimeTerms(double sineRead, double cosineRead, double scaleRead);

// The greetings' one time term.
float greetingsSine(double read);

void advanceCredits(TextSceneState& state, float s);

// The GL_BLEND switches one credits frame makes, in this order when set.
struct BlendCalls {
    bool disable = false;
    bool enable = false;
    bool disableAgain = false;
    bool enableAgain = false;
};

// Advances blendCounter and tells which switches the frame makes.
BlendCalls blendStep(TextSceneState& state);

// Restarts ramp on the first greetings frame, then advances the carried-on motion.
void advanceGreetings(TextSceneState& state, float s);

struct TextLine {
    std::string_view text;
    float x = 0.0f;
    float y = 0.0f;
    float scale = 0.0f;
    glm::vec3 colour{0.0f};
};

using TextLayout = std::array<TextLine, 4>;

// The four lines in drawing order, from the state after this frame's updates.
TextLayout creditsLayout(const TextSceneState& state, const CreditsTimeTerms& terms, int phaseSecond);
TextLayout greetingsLayout(const TextSceneState& state, float s, int phaseSecond);
