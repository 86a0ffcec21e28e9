// The show's command line: every option, every kind of bad value.
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One command line that must parse, with the values expected from it. Arguments are given without
// the program's name.
struct GoodCase {
    const char* name;
    std::vector<std::string> arguments;
    // 0 is expected both when no rate is given and when --fps 0 is, so the two cannot be told
    // apart in the result.
    int framesPerSecond;
    bool window;
    bool mute;
    bool help;
    // Expected false for --mute and also for --help, which leaves mute itself false.
    bool opensSound;
};

// Without this GoogleTest would print a case it cannot stream as raw bytes.
void PrintTo(const GoodCase& c, std::ostream* out) { *out << c.name; }

class GoodCommandLine : public testing::TestWithParam<GoodCase> {};

TEST_P(GoodCommandLine, Parses)
{
    const GoodCase& c = GetParam();
    const auto parsed = parseShowOptions(c.arguments);
    // The result holds either the options or an error text. The message after << is evaluated only
    // when the assertion fails, so std::get<std::string> is reached only when the options are not
    // there. ASSERT rather than EXPECT, because the std::get<ShowOptions> below would throw on an
    // error text.
    ASSERT_TRUE(std::holds_alternative<ShowOptions>(parsed)) << std::get<std::string>(parsed);
    const ShowOptions& options = std::get<ShowOptions>(parsed);
    EXPECT_EQ(options.framesPerSecond, c.framesPerSecond);
    EXPECT_EQ(options.window, c.window);
    EXPECT_EQ(options.mute, c.mute);
    EXPECT_EQ(options.help, c.help);
    // opensSound takes the whole parse result, not the options, so that it can answer for a failed
    // parse as well; BadCommandLine checks that side.
    EXPECT_EQ(opensSound(parsed), c.opensSound);
}

// A rate is judged by its value and not by its number of digits: 01000 has five digits and is
// still 1000, the highest rate accepted, and 0000000 is 0. A closing -- with nothing after it is
// accepted and changes nothing. The case names become part of the test names, so they must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Options, GoodCommandLine,
    testing::Values(GoodCase{"None", {}, 0, false, false, false, true},
                    GoodCase{"Rate", {"--fps", "60"}, 60, false, false, false, true},
                    GoodCase{"RateWithEquals", {"--fps=144"}, 144, false, false, false, true},
                    GoodCase{"RateZero", {"--fps", "0"}, 0, false, false, false, true},
                    GoodCase{"RateOne", {"--fps", "1"}, 1, false, false, false, true},
                    GoodCase{"RateMost", {"--fps", "1000"}, 1000, false, false, false, true},
                    GoodCase{"LeadingZeros", {"--fps", "0060"}, 60, false, false, false, true},
                    GoodCase{"LeadingZerosWithEquals", {"--fps=0060"}, 60, false, false, false, true},
                    GoodCase{"LeadingZerosPastFourDigits", {"--fps", "01000"}, 1000, false, false, false, true},
                    GoodCase{"ZerosOnly", {"--fps=0000000"}, 0, false, false, false, true},
                    GoodCase{"EndOfOptions", {"--window", "--"}, 0, true, false, false, true},
                    GoodCase{"LastRateWins", {"--fps", "60", "--fps", "0"}, 0, false, false, false, true},  // the last wins
                    GoodCase{"Window", {"--window"}, 0, true, false, false, true},
                    GoodCase{"Mute", {"--mute"}, 0, false, true, false, false},
                    GoodCase{"Help", {"--help"}, 0, false, false, true, false},
                    GoodCase{"ShortHelp", {"-h"}, 0, false, false, true, false},
                    GoodCase{"Several", {"--window", "--fps", "30", "--mute"}, 30, true, true, false, false}),
    [](const testing::TestParamInfo<GoodCase>& info) { return std::string(info.param.name); });

// One command line that must be refused, with the whole error text expected for it.
struct BadCase {
    const char* name;
    std::vector<std::string> arguments;
    // Compared in full, without the program's name in front; the value in quotes is the argument
    // as typed, apart from escaped control characters.
    const char* error;
};

void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }

class BadCommandLine : public testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLine, SaysWhatIsWrongAndOpensNoSound)
{
    const BadCase& c = GetParam();
    const auto parsed = parseShowOptions(c.arguments);
    // Stops the test here if the line was accepted, since reading the error text from a result
    // that holds options would throw.
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
    EXPECT_EQ(std::get<std::string>(parsed), c.error);
    // A refused command line must not lead to sound, even when the options before the error were
    // valid.
    EXPECT_FALSE(opensSound(parsed));
}

// A missing rate and an empty one differ: --fps at the end of the line has no value to quote,
// while --fps= has an empty one and gets the range message. The argument after --fps is taken as
// its value whatever it looks like, so in --fps -- 60 the -- is a bad rate and does not end the
// options. After a real -- even a known option is an unexpected argument. The twenty nines do not
// fit in 64 bits and must be refused, not wrapped into the range. A control character is quoted as
// \x and two hex digits, so a newline reads \x0a.
INSTANTIATE_TEST_SUITE_P(
    Options, BadCommandLine,
    testing::Values(
        BadCase{"RateMissing", {"--fps"}, "--fps needs a number of frames per second"},
        BadCase{"RateNegative", {"--fps", "-3"}, "--fps takes a whole number from 0 to 1000, not '-3'"},
        BadCase{"RateWord", {"--fps", "abc"}, "--fps takes a whole number from 0 to 1000, not 'abc'"},
        BadCase{"RateHuge", {"--fps", "100000"}, "--fps takes a whole number from 0 to 1000, not '100000'"},
        BadCase{"RateOverMost", {"--fps", "1001"}, "--fps takes a whole number from 0 to 1000, not '1001'"},
        BadCase{"RateOverMostWithZeros", {"--fps=0001001"}, "--fps takes a whole number from 0 to 1000, not '0001001'"},
        BadCase{"RateFraction", {"--fps", "59.94"}, "--fps takes a whole number from 0 to 1000, not '59.94'"},
        BadCase{"RatePlusSign", {"--fps", "+60"}, "--fps takes a whole number from 0 to 1000, not '+60'"},
        BadCase{"RateSpace", {"--fps", " 60"}, "--fps takes a whole number from 0 to 1000, not ' 60'"},
        BadCase{"RateEmpty", {"--fps="}, "--fps takes a whole number from 0 to 1000, not ''"},
        BadCase{"RateOverflow", {"--fps", "99999999999999999999"},
                "--fps takes a whole number from 0 to 1000, not '99999999999999999999'"},
        BadCase{"BadRateAfterMute", {"--mute", "--fps", "abc"}, "--fps takes a whole number from 0 to 1000, not 'abc'"},
        BadCase{"UnknownOption", {"--fullscreen"}, "unknown option '--fullscreen'"},
        BadCase{"OptionWithPrefixOfFps", {"--fpsx"}, "unknown option '--fpsx'"},
        BadCase{"BareWord", {"60"}, "unknown option '60'"},
        BadCase{"EmptyArgument", {"--window", ""}, "unknown option ''"},
        BadCase{"ArgumentAfterEnd", {"--", "--window"}, "unexpected argument '--window'"},
        BadCase{"RateValueAfterEnd", {"--fps", "--", "60"}, "--fps takes a whole number from 0 to 1000, not '--'"},
        // The error stays one line, and a terminal's escape sequences stay inert.
        BadCase{"ControlCharacters", {"--win\ndow\x1b[2J"}, "unknown option '--win\\x0adow\\x1b[2J'"},
        BadCase{"RateWithNewline", {"--fps=6\n0"}, "--fps takes a whole number from 0 to 1000, not '6\\x0a0'"}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// Window and desktop are two flags of which at most one is expected to be set.
struct DisplayCase {
    const char* name;
    std::vector<std::string> arguments;
    bool window;
    bool desktop;
};

void PrintTo(const DisplayCase& c, std::ostream* out) { *out << c.name; }

class DisplayChoice : public testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayChoice, TheLaterOfWindowAndDesktopWins)
{
    const DisplayCase& c = GetParam();
    // No assertion is needed first: should a line fail to parse, std::get throws and GoogleTest
    // reports the exception as a failure of this case.
    const ShowOptions options = std::get<ShowOptions>(parseShowOptions(c.arguments));
    EXPECT_EQ(options.window, c.window);
    EXPECT_EQ(options.desktop, c.desktop);
}

// Both orders of the pair are listed, because the later option must also clear the flag the
// earlier one set: --desktop --window gives window true and desktop false. With neither option
// both stay false.
INSTANTIATE_TEST_SUITE_P(Options, DisplayChoice,
                         testing::Values(DisplayCase{"Neither", {"--mute"}, false, false},
                                         DisplayCase{"Desktop", {"--desktop"}, false, true},
                                         DisplayCase{"WindowAfterDesktop", {"--desktop", "--window"}, true, false},
                                         DisplayCase{"DesktopAfterWindow", {"--window", "--desktop"}, false, true}),
                         [](const testing::TestParamInfo<DisplayCase>& info) { return std::string(info.param.name); });

TEST(Usage, NamesEveryOption)
{
    const std::string usage = usageText();
    for (const char* option : {"--fps N", "--desktop", "--window", "--mute", "-h", "--help", "--"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    // Built from the constant, so the help text has to follow when the highest rate is changed.
    EXPECT_NE(usage.find("1 to " + std::to_string(maxFramesPerSecond)), std::string::npos) << usage;
    // The text ends its own last line, so whatever is printed next starts on a new one.
    EXPECT_EQ(usage.back(), '\n');
}

}  // namespace
