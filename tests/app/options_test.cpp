// The show's command line: every option, every kind of bad value.
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct GoodCase {
    std::vector<std::string> arguments;
    int framesPerSecond;
    bool window;
    bool mute;
    bool help;
    bool opensSound;
};

class GoodCommandLine : public testing::TestWithParam<GoodCase> {};

TEST_P(GoodCommandLine, Parses)
{
    const GoodCase& c = GetParam();
    const auto parsed = parseShowOptions(c.arguments);
    ASSERT_TRUE(std::holds_alternative<ShowOptions>(parsed)) << std::get<std::string>(parsed);
    const ShowOptions& options = std::get<ShowOptions>(parsed);
    EXPECT_EQ(options.framesPerSecond, c.framesPerSecond);
    EXPECT_EQ(options.window, c.window);
    EXPECT_EQ(options.mute, c.mute);
    EXPECT_EQ(options.help, c.help);
    EXPECT_EQ(opensSound(parsed), c.opensSound);
}

INSTANTIATE_TEST_SUITE_P(
    Options, GoodCommandLine,
    testing::Values(GoodCase{{}, 0, false, false, false, true},
                    GoodCase{{"--fps", "60"}, 60, false, false, false, true},
                    GoodCase{{"--fps=144"}, 144, false, false, false, true},
                    GoodCase{{"--fps", "0"}, 0, false, false, false, true},
                    GoodCase{{"--fps", "1"}, 1, false, false, false, true},
                    GoodCase{{"--fps", "1000"}, 1000, false, false, false, true},
                    GoodCase{{"--fps", "60", "--fps", "0"}, 0, false, false, false, true},  // the last wins
                    GoodCase{{"--window"}, 0, true, false, false, true},
                    GoodCase{{"--mute"}, 0, false, true, false, false},
                    GoodCase{{"--help"}, 0, false, false, true, false},
                    GoodCase{{"-h"}, 0, false, false, true, false},
                    GoodCase{{"--window", "--fps", "30", "--mute"}, 30, true, true, false, false}));

struct BadCase {
    std::vector<std::string> arguments;
    const char* error;
};

class BadCommandLine : public testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLine, SaysWhatIsWrongAndOpensNoSound)
{
    const BadCase& c = GetParam();
    const auto parsed = parseShowOptions(c.arguments);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
    EXPECT_EQ(std::get<std::string>(parsed), c.error);
    EXPECT_FALSE(opensSound(parsed));
}

INSTANTIATE_TEST_SUITE_P(
    Options, BadCommandLine,
    testing::Values(
        BadCase{{"--fps"}, "--fps needs a number of frames per second"},
        BadCase{{"--fps", "-3"}, "--fps takes a whole number from 0 to 1000, not '-3'"},
        BadCase{{"--fps", "abc"}, "--fps takes a whole number from 0 to 1000, not 'abc'"},
        BadCase{{"--fps", "100000"}, "--fps takes a whole number from 0 to 1000, not '100000'"},
        BadCase{{"--fps", "1001"}, "--fps takes a whole number from 0 to 1000, not '1001'"},
        BadCase{{"--fps", "59.94"}, "--fps takes a whole number from 0 to 1000, not '59.94'"},
        BadCase{{"--fps", "+60"}, "--fps takes a whole number from 0 to 1000, not '+60'"},
        BadCase{{"--fps", " 60"}, "--fps takes a whole number from 0 to 1000, not ' 60'"},
        BadCase{{"--fps="}, "--fps takes a whole number from 0 to 1000, not ''"},
        BadCase{{"--fps", "99999999999999999999"},
                "--fps takes a whole number from 0 to 1000, not '99999999999999999999'"},
        BadCase{{"--mute", "--fps", "abc"}, "--fps takes a whole number from 0 to 1000, not 'abc'"},
        BadCase{{"--fullscreen"}, "unknown option '--fullscreen'"},
        BadCase{{"--fpsx"}, "unknown option '--fpsx'"},
        BadCase{{"60"}, "unknown option '60'"},
        BadCase{{"--window", ""}, "unknown option ''"}));

TEST(Usage, NamesEveryOption)
{
    const std::string usage = usageText();
    for (const char* option : {"--fps N", "--window", "--mute", "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    EXPECT_EQ(usage.back(), '\n');
}

}  // namespace
