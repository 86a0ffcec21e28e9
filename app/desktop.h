// Full screen at the desktop's own resolution: the window takes the primary monitor's current
// mode (no mode change), and the 1600x900 picture is drawn scaled into the largest 16:9 part of
// it (viewport and scissor), the bars around it cleared black every frame. The capture draws a
// video of any size the same way.
#pragma once

struct GLFWwindow;
struct GLFWmonitor;

// A full-screen window in the monitor's current mode; null when it cannot be made.
GLFWwindow* createDesktopWindow(GLFWmonitor* monitor);

// With the GL entry points loaded: fits the picture to the window's framebuffer from now on,
// following its size changes (this replaces the plain framebuffer-size callback).
void fitPictureToWindow(GLFWwindow* window);

// The same for a framebuffer of this size that no window reports: the capture's.
void fitPictureToFramebuffer(int width, int height);

// Clears the bars black, before each swap; does nothing unless the picture is fitted.
void clearBars();
