// The GL context the show asks for and the GL state it starts from, for every host: the native
// window, the browser's canvas.
#pragma once

// Before the window is made: OpenGL 3.3 core (a browser reads any 3.x as WebGL 2).
void hintShowContext();

// Right before the start-up resources are made: face culling and alpha blending on.
void setStartGlState();

// For a host that plays the show again in the same context: every piece of GL state the show
// changes goes back to GL's defaults, so that the next setStartGlState starts from a fresh context.
void resetGlState();
