// The picture's place on a framebuffer of any size.
#include "app/letterbox.h"

#include <cstdint>

ScreenRect pictureRect(int framebufferWidth, int framebufferHeight)
{
    if (framebufferWidth <= 0 || framebufferHeight <= 0) return {};
    // Whole numbers throughout, so that 1920x1080 gives exactly 1920x1080 and no stray bar line.
    const std::int64_t widthAtFullHeight =
        (static_cast<std::int64_t>(framebufferHeight) * pictureWidth + pictureHeight / 2) / pictureHeight;
    ScreenRect picture;
    // Full height is tried first, and full width is used when that would be too wide: 1920x1200
    // would need a width of 2133, so the picture becomes 1920x1080.
    if (widthAtFullHeight <= framebufferWidth) {
        picture.width = static_cast<int>(widthAtFullHeight);
        picture.height = framebufferHeight;
    } else {
        picture.width = framebufferWidth;
        picture.height = static_cast<int>(
            (static_cast<std::int64_t>(framebufferWidth) * pictureHeight + pictureWidth / 2) / pictureWidth);
    }
    // Halving rounds down, so an odd spare pixel goes to the right or top bar.
    picture.x = (framebufferWidth - picture.width) / 2;
    picture.y = (framebufferHeight - picture.height) / 2;
    return picture;
}

// Expects a picture from pictureRect for the same framebuffer: it fills at least one dimension, so
// two bars cover the rest. In 1920x1200 they are 60 high, at y 0 and 1140.
std::array<ScreenRect, 2> barsAround(const ScreenRect& picture, int framebufferWidth, int framebufferHeight)
{
    if (picture.width < framebufferWidth)
        return {ScreenRect{0, 0, picture.x, framebufferHeight},
                ScreenRect{picture.x + picture.width, 0, framebufferWidth - picture.x - picture.width,
                           framebufferHeight}};
    return {ScreenRect{0, 0, framebufferWidth, picture.y},
            ScreenRect{0, picture.y + picture.height, framebufferWidth,
                       framebufferHeight - picture.y - picture.height}};
}
