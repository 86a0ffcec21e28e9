// The show as a viewer meets it on a screen larger than its picture: --desktop fills a 16:9 or a
// 16:10 screen without a mode change, scaled, with black bars; --window leaves the pointer free;
// the window manager's close request ends the show as Esc does. Run on a virtual screen of
// 1920x1080 or 1920x1200 (tools/with-xvfb.sh --screen).
#include "render/show_facts.h"
#include "scenes/phases.h"
#include "tests/app/close_request.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct ScreenSize {
    int width = 0;
    int height = 0;
};

ScreenSize screenSize()
{
    std::istringstream text(runCommand("xdpyinfo | awk '/dimensions:/ { print $2 }' | tr x ' '"));
    ScreenSize size;
    text >> size.width >> size.height;
    return size;
}

std::string showWindowInfo()
{
    return runCommand("xwininfo -id $(xdotool search --onlyvisible --class '^GLFW-Application$' | head -n 1)");
}

int infoNumber(const std::string& info, const std::string& label)
{
    const std::size_t at = info.find(label);
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + label.size());
}

// Where the 1600x900 picture must land on this test's screens, whose width sets the scale:
// the whole width, centred in height, top row first.
struct Placement {
    double scale;
    int top;     // first row of the picture on the screen
    int height;  // rows of the picture
};

Placement placementOn(ScreenSize screen)
{
    const int height = screen.width * 9 / 16;
    return {screen.width / double(showWidth), (screen.height - height) / 2, height};
}

DemoOptions heldAt(double second, std::vector<std::string> arguments)
{
    DemoOptions options;
    options.clockStart = second;
    options.clockRate = 0;
    options.arguments = std::move(arguments);
    options.env = {"SDL_AUDIODRIVER=dummy"};
    return options;
}

// No mode change: the screen keeps its size and the window covers it. The bars are black; the
// picture, the greetings' purple here, reaches the screen's sides and the bars' edges.
TEST(Desktop, FillsTheScreenAtItsOwnResolutionWithBlackBars)
{
    const ScreenSize screen = screenSize();
    ASSERT_GT(screen.width, showWidth);
    const Placement place = placementOn(screen);
    DemoProcess demo(heldAt(20, {"--desktop"}));
    ASSERT_TRUE(demo.waitForWindow(60));
    const std::string info = showWindowInfo();
    EXPECT_EQ(infoNumber(info, "Width: "), screen.width) << info;
    EXPECT_EQ(infoNumber(info, "Height: "), screen.height) << info;
    const ScreenSize after = screenSize();
    EXPECT_EQ(after.width, screen.width);
    EXPECT_EQ(after.height, screen.height);

    // The window shows before the show's first frame, which a busy machine can take seconds to draw.
    Image shot = grabScreen();
    for (int tries = 0; tries < 120 && near(shot.at(screen.width / 2, screen.height / 2), {0, 0, 0}, 0); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        shot = grabScreen();
    }
    ASSERT_EQ(shot.width, screen.width);
    const Image::Pixel black{0, 0, 0}, purple{89, 64, 140};  // (0.35, 0.25, 0.55)
    int wrong = 0;
    for (int x = 0; x < screen.width; x += 7) {
        for (int y = 0; y < place.top; y += 3) {
            wrong += !near(shot.at(x, y), black, 0);
            wrong += !near(shot.at(x, screen.height - 1 - y), black, 0);
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels of the bars that are not black";
    for (int y : {place.top, place.top + place.height - 1}) {
        EXPECT_TRUE(near(shot.at(0, y), purple, 2)) << "the picture's row " << y << " at the left edge";
        EXPECT_TRUE(near(shot.at(screen.width - 1, y), purple, 2)) << "the picture's row " << y << " at the right";
    }
    EXPECT_EQ(demo.endWithKey("Escape", 60).exitStatus, 0);
}

// The same frames of every phase, read back by the show from the lower left 1600x900 pixels of its
// framebuffer, against the frames of a plain run on a 1600x900 screen of its own, scaled the
// same way: block by block (each block a whole number of pixels in both), the mean colours agree
// within a tolerance that text edges and texture filtering need and a picture not scaled, or
// stretched to the screen's shape, exceeds by far. Blocks in a bar are exactly black.
TEST(Desktop, ScalesTextAnd3DOfEveryPhaseAlike)
{
    const ScreenSize screen = screenSize();
    const Placement place = placementOn(screen);
    const int block = 24;
    const int referenceBlock = static_cast<int>(std::lround(block / place.scale));
    ASSERT_EQ(referenceBlock * place.scale, block) << "the scale must map blocks onto whole pixels";

    // One frame of every part, at its sample second.
    std::vector<double> seconds;
    std::vector<std::string> names;
    for (const ShowPart& part : showParts) {
        seconds.push_back(part.sampleSecond);
        names.push_back(part.name);
    }
    DemoOptions options = heldAt(seconds.front() - 0.5, {});
    options.frameRate = 2;
    DemoOptions plain = options;
    plain.wrapper = {WITH_XVFB};
    options.arguments = {"--desktop"};
    const std::vector<Image> reference = showFramesAt(seconds, plain, 300);
    const std::vector<Image> scaled = showFramesAt(seconds, options, 300);
    ASSERT_EQ(reference.size(), seconds.size());
    ASSERT_EQ(scaled.size(), seconds.size());

    auto mean = [](const Image& image, int left, int top, int size) {
        long r = 0, g = 0, b = 0;
        for (int y = top; y < top + size; ++y)
            for (int x = left; x < left + size; ++x) {
                const Image::Pixel p = image.at(x, y);
                r += p.r, g += p.g, b += p.b;
            }
        const long n = static_cast<long>(size) * size;
        return Image::Pixel{static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
    };
    constexpr int tolerance = 12;
    for (std::size_t i = 0; i < seconds.size(); ++i) {
        const Image& frame = scaled[i];
        const Image& original = reference[i];
        // The read-back rows run from the framebuffer's row 899 down to 0; the screen's (top row
        // first) row of framebuffer row 899 is screen.height - 900.
        const int firstScreenRow = screen.height - showHeight;
        // Blocks start on the picture's own block grid.
        const int firstTop = ((place.top - firstScreenRow) % block + block) % block;
        int pictureBlocks = 0, wrongBlocks = 0, barPixelsNotBlack = 0, worst = 0;
        for (int top = firstTop; top + block <= showHeight; top += block) {
            const int screenRow = firstScreenRow + top;
            for (int left = 0; left + block <= showWidth; left += block) {
                const bool inPicture = screenRow >= place.top && screenRow + block <= place.top + place.height;
                const bool inBar = screenRow + block <= place.top || screenRow >= place.top + place.height;
                if (inBar) {
                    for (int y = top; y < top + block; ++y)
                        for (int x = left; x < left + block; ++x)
                            barPixelsNotBlack += !near(frame.at(x, y), {0, 0, 0}, 0);
                }
                if (!inPicture) continue;
                ++pictureBlocks;
                const Image::Pixel a = mean(frame, left, top, block);
                const Image::Pixel b = mean(original, left / block * referenceBlock,
                                            (screenRow - place.top) / block * referenceBlock, referenceBlock);
                const int difference =
                    std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                worst = std::max(worst, difference);
                wrongBlocks += difference > tolerance;
            }
        }
        EXPECT_GT(pictureBlocks, 1500) << names[i];
        EXPECT_EQ(wrongBlocks, 0) << names[i] << ": the worst block is off by " << worst;
        EXPECT_EQ(barPixelsNotBlack, 0) << names[i];
    }
}

// Where the pointer is after it is moved to a place on the screen outside the show's window.
std::pair<int, int> pointerAfterMovingTo(int x, int y)
{
    std::istringstream text(runCommand("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                                       " sleep 1 getmouselocation --shell | head -n 2 | cut -d= -f2"));
    std::pair<int, int> at{-1, -1};
    text >> at.first >> at.second;
    return at;
}

// Full screen holds the pointer, as it always did: once the window has the focus (which a window
// manager gives it; on this bare screen the test does) it captures the pointer and puts it back in
// its middle. --window lets it go anywhere, past the window's edge too.
TEST(Window, LeavesThePointerFreeWhereFullScreenHoldsIt)
{
    const ScreenSize screen = screenSize();
    const int targetX = screen.width - 10, targetY = screen.height - 10;
    for (bool windowed : {false, true}) {
        DemoProcess demo(heldAt(20, windowed ? std::vector<std::string>{"--window"} : std::vector<std::string>{}));
        ASSERT_TRUE(demo.waitForWindow(60));
        runCommand("xdotool search --onlyvisible --class '^GLFW-Application$' windowfocus --sync");
        if (windowed) {
            const std::string info = showWindowInfo();
            ASSERT_LT(infoNumber(info, "Absolute upper-left X: ") + infoNumber(info, "Width: "), targetX) << info;
        }
        // The show takes the focus between two frames, which a busy machine draws slowly: full
        // screen has a few tries to take the pointer back.
        std::pair<int, int> at = pointerAfterMovingTo(targetX, targetY);
        for (int tries = 0; !windowed && tries < 20 && at == std::pair{targetX, targetY}; ++tries)
            at = pointerAfterMovingTo(targetX, targetY);
        if (windowed) {
            EXPECT_EQ(at.first, targetX);
            EXPECT_EQ(at.second, targetY);
        } else {
            EXPECT_FALSE(at.first == targetX && at.second == targetY) << "full screen let the pointer go";
        }
        EXPECT_EQ(demo.endWithKey("Escape", 60).exitStatus, 0) << (windowed ? "--window" : "full screen");
    }
}

TEST(Window, ClosedByTheWindowManagerEndsTheShowWithStatus0)
{
    DemoProcess demo(heldAt(20, {"--window"}));
    ASSERT_TRUE(demo.waitForWindow(60));
    const std::string id = runCommand("xdotool search --onlyvisible --class '^GLFW-Application$' | head -n 1");
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(askWindowToClose(std::stoul(id)));
    const DemoResult result = demo.wait(60);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.output, "");
}

}  // namespace
