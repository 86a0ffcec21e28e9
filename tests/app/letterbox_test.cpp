// The picture's place on screens of every shape, and the bars around it.
#include "app/letterbox.h"

#include <gtest/gtest.h>

#include <ostream>

// A failed EXPECT_EQ on two ScreenRects prints them through this. It stands outside the unnamed
// namespace so that argument-dependent lookup can find it from inside GoogleTest.
void PrintTo(const ScreenRect& r, std::ostream* out)
{
    *out << r.width << "x" << r.height << " at " << r.x << "," << r.y;
}

namespace {

struct ScreenCase {
    const char* name;
    int width, height;
    // The rectangles are written as x, y, width, height, with y counted from the bottom of the
    // screen: the bar at y 0 is the lower one.
    ScreenRect picture;
    // Above and below the picture the order is lower, upper; beside it, left, right. A screen that
    // needs no bars still gets two, with no area.
    ScreenRect lowerOrLeftBar, upperOrRightBar;
};

void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }

class Letterbox : public testing::TestWithParam<ScreenCase> {};

TEST_P(Letterbox, FitsThePictureAndBarsTheRest)
{
    const ScreenCase& c = GetParam();
    const ScreenRect picture = pictureRect(c.width, c.height);
    EXPECT_EQ(picture, c.picture);
    const auto bars = barsAround(picture, c.width, c.height);
    EXPECT_EQ(bars[0], c.lowerOrLeftBar);
    EXPECT_EQ(bars[1], c.upperOrRightBar);
    // Picture and bars cover the framebuffer exactly once.
    const long covered = static_cast<long>(picture.width) * picture.height +
                         static_cast<long>(bars[0].width) * bars[0].height +
                         static_cast<long>(bars[1].width) * bars[1].height;
    EXPECT_EQ(covered, static_cast<long>(c.width) * c.height);
}

// The picture keeps 16:9 in whole pixels. At 1366x768 the height limits it: 768 * 16 / 9 is
// 1365.33, so it is 1365 wide, and the one column left over goes to the right bar while the left
// one is 0 wide. At 1080x1920 the width limits it: 607.5 rows become 608, leaving 656 for each
// bar. The 0x0 screen must give empty rectangles.
INSTANTIATE_TEST_SUITE_P(
    Screens, Letterbox,
    testing::Values(
        ScreenCase{"SameSize", showWidth, showHeight, {0, 0, showWidth, showHeight}, {0, 0, showWidth, 0},
                   {0, showHeight, showWidth, 0}},
        ScreenCase{"FullHd", 1920, 1080, {0, 0, 1920, 1080}, {0, 0, 1920, 0}, {0, 1080, 1920, 0}},
        ScreenCase{"UltraHd", 3840, 2160, {0, 0, 3840, 2160}, {0, 0, 3840, 0}, {0, 2160, 3840, 0}},
        ScreenCase{"Sixteen10Letterbox", 1920, 1200, {0, 60, 1920, 1080}, {0, 0, 1920, 60}, {0, 1140, 1920, 60}},
        ScreenCase{"FourThreeLetterbox", 1024, 768, {0, 96, 1024, 576}, {0, 0, 1024, 96}, {0, 672, 1024, 96}},
        ScreenCase{"UltrawidePillarbox", 2560, 1080, {320, 0, 1920, 1080}, {0, 0, 320, 1080}, {2240, 0, 320, 1080}},
        ScreenCase{"OddBarsRoundedDown", 1366, 768, {0, 0, 1365, 768}, {0, 0, 0, 768}, {1365, 0, 1, 768}},
        ScreenCase{"Portrait", 1080, 1920, {0, 656, 1080, 608}, {0, 0, 1080, 656}, {0, 1264, 1080, 656}},
        ScreenCase{"Empty", 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}),
    [](const testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

}  // namespace
