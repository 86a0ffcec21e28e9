// The show's clock: GLFW's timer, or the second a host holds it at.
#include "scenes/show_clock.h"

#include <GLFW/glfw3.h>

namespace {

bool held = false;
double heldSecond = 0.0;

}  // namespace

double showClock() { return held ? heldSecond : glfwGetTime(); }

void holdShowClock(double second)
{
    held = true;
    heldSecond = second;
}

void releaseShowClock() { held = false; }
