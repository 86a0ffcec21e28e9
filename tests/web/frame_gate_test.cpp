// The page's pace: 60 frames a second whatever the display's refresh rate, no bursts after a stall.
#include "web/frame_gate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct RefreshCase {
    double hertz;
    double jitter;  // each callback early or late by up to this, in seconds
};

class Refresh : public testing::TestWithParam<RefreshCase> {};

TEST_P(Refresh, DrawsSixtyFramesASecondAtMost)
{
    const RefreshCase c = GetParam();
    const double rate = std::min(c.hertz, 60.0);  // frames a second the show can get
    FramePacer pacer = makePagePacer();
    std::vector<double> drawnAt;
    for (int i = 0; i < static_cast<int>(10 * c.hertz); ++i) {
        const double wobble = c.jitter * std::sin(i * 1.7);  // deterministic early and late calls
        const double now = 100.0 + i / c.hertz + wobble;
        if (!frameDue(pacer, now)) continue;
        drawnAt.push_back(now);
        pacer = pacerAfterPresent(pacer, now);
    }
    EXPECT_NEAR(static_cast<double>(drawnAt.size()), 10 * rate, 2) << c.hertz << " Hz";
    // Steady: no half second anywhere holds more than its share, as a burst would.
    for (std::size_t first = 0, last = 0; last < drawnAt.size(); ++last) {
        while (drawnAt[last] - drawnAt[first] >= 0.5) ++first;
        ASSERT_LE(last - first + 1, std::ceil(0.5 * rate) + 1) << c.hertz << " Hz, at " << drawnAt[last];
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, Refresh,
                         testing::Values(RefreshCase{60, 0.0005}, RefreshCase{59.94, 0},
                                         RefreshCase{75, 0.0005}, RefreshCase{120, 0.0005},
                                         RefreshCase{144, 0.0005}, RefreshCase{240, 0},
                                         RefreshCase{50, 0}, RefreshCase{30, 0.001}),
                         [](const testing::TestParamInfo<RefreshCase>& info) {
                             std::string name = std::to_string(info.param.hertz);
                             name.resize(name.find('.') + 3);
                             name[name.find('.')] = '_';
                             return name + "Hz";
                         });

TEST(PagePace, StartsAgainFromNowAfterAStall)
{
    FramePacer pacer = makePagePacer();
    const auto present = [&pacer](double now) {
        if (!frameDue(pacer, now)) return false;
        pacer = pacerAfterPresent(pacer, now);
        return true;
    };
    EXPECT_TRUE(present(5.0));
    EXPECT_FALSE(present(5.005));
    EXPECT_TRUE(present(5.0167));
    // The tab was hidden for two seconds: the next second on a 144 Hz display draws its 60 frames,
    // not the 120 missed ones on top.
    int drawn = 0;
    for (int i = 0; i < 144; ++i) drawn += present(7.0 + i / 144.0);
    EXPECT_NEAR(drawn, 60, 1);
}

}  // namespace
