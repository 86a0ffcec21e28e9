// Where the show's picture (render/show_facts.h) goes on a screen of another size: as large as
// fits, centred, its aspect kept, and black bars on the rest (letterbox or pillarbox). Pure
// arithmetic.
#pragma once

#include "render/show_facts.h"

#include <array>

// A rectangle of the framebuffer in GL's terms: pixels, origin at the lower left.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenRect&) const = default;
};

constexpr int pictureWidth = showWidth;
constexpr int pictureHeight = showHeight;

// The picture on a framebuffer of this size; empty for an empty framebuffer.
ScreenRect pictureRect(int framebufferWidth, int framebufferHeight);

// The two bars beside the picture: below and above it, or left and right of it; both empty where
// the picture fills the framebuffer.
std::array<ScreenRect, 2> barsAround(const ScreenRect& picture, int framebufferWidth, int framebufferHeight);
