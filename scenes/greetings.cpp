// Greetings scene: GL side of the greetings frame; the arithmetic is in text_motion.
#include "scenes/greetings.h"

#include "render/text.h"
#include "scenes/escape_key.h"
#include "scenes/show_clock.h"

#include <glad/gl.h>

void runGreetingsScene(GLFWwindow* window, const ShaderProgram& textShader, TextSceneState& state,
                       int phaseSecond)
{
    checkEscapeKey(window);
    glClearColor(0.35f, 0.25f, 0.55f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    // Blending is left as the credits' last frame set it.
    const float s = greetingsSine(showClock());
    advanceGreetings(state, s);
    for (const TextLine& line : greetingsLayout(state, s, phaseSecond))
        drawText(textShader, line.text, line.x, line.y, line.scale, line.colour);
}
