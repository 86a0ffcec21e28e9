// Credits scene: GL side of the credits frame; the arithmetic is in text_motion.
#include "scenes/credits.h"

#include "render/text.h"
#include "scenes/escape_key.h"
#include "scenes/show_clock.h"

#include <glad/gl.h>

namespace {

void switchBlending(const BlendCalls& calls)
{
    if (calls.disable) glDisable(GL_BLEND);
    if (calls.enable) glEnable(GL_BLEND);
    if (calls.disableAgain) glDisable(GL_BLEND);
    if (calls.enableAgain) glEnable(GL_BLEND);
}

}  // namespace

void runCreditsScene(GLFWwindow* window, const ShaderProgram& textShader, TextSceneState& state,
                     int phaseSecond)
{
    textShader.activate();
    checkEscapeKey(window);
    glClearColor(0.4f, 0.3f, 0.55f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    // One read of the clock per term, in this order.
    const double sineRead = showClock();
    const double cosineRead = showClock();
    const double scaleRead = showClock();
    const CreditsTimeTerms terms = creditsTimeTerms(sineRead, cosineRead, scaleRead);

    advanceCredits(state, terms.s);
    switchBlending(blendStep(state));
    for (const TextLine& line : creditsLayout(state, terms, phaseSecond))
        drawText(textShader, line.text, line.x, line.y, line.scale, line.colour);
}
