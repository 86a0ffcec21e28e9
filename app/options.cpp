// Command-line options of the show.
#include "app/options.h"

#include "app/usage_text.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace {

// A whole number in 0..maxFramesPerSecond, digits only; leading zeros count for nothing, so
// "0060" is 60 and "01000" is 1000, however the value is given.
bool readFrameRate(const std::string& text, int& value)
{
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    const std::size_t firstDigit = std::min(text.find_first_not_of('0'), text.size() - 1);
    int read = 0;
    const auto [end, error] = std::from_chars(text.data() + firstDigit, text.data() + text.size(), read);
    if (error != std::errc() || end != text.data() + text.size() || read > maxFramesPerSecond) return false;
    value = read;
    return true;
}

// The text as it is quoted in an error, which is one line: control characters (a newline, an
// escape sequence) written as \xHH.
std::string quoted(const std::string& text)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "'";
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f)
            out += {'\\', 'x', hex[c >> 4], hex[c & 15]};
        else
            out += static_cast<char>(c);
    }
    return out + "'";
}

}  // namespace

std::variant<ShowOptions, std::string> parseShowOptions(const std::vector<std::string>& arguments)
{
    ShowOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--") {
            // The show takes no operands: "--" only ends the options.
            if (i + 1 < arguments.size()) return "unexpected argument " + quoted(arguments[i + 1]);
            break;
        }
        if (argument == "--window" || argument == "--desktop") {
            // One way to show it: the later of the two wins, so a launcher's default can be overridden.
            options.window = argument == "--window";
            options.desktop = !options.window;
        } else if (argument == "--mute") {
            options.mute = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--fps" || argument.starts_with("--fps=")) {
            std::string value;
            if (argument != "--fps")
                value = argument.substr(6);
            else if (i + 1 < arguments.size())
                value = arguments[++i];
            else
                return std::string("--fps needs a number of frames per second");
            if (!readFrameRate(value, options.framesPerSecond))
                return "--fps takes a whole number from 0 to " + std::to_string(maxFramesPerSecond) +
                       ", not " + quoted(value);
        } else {
            return "unknown option " + quoted(argument);
        }
    }
    return options;
}

bool opensSound(const std::variant<ShowOptions, std::string>& parsed)
{
    const ShowOptions* options = std::get_if<ShowOptions>(&parsed);
    return options && !options->mute && !options->help;
}

std::string usageText()
{
    return usageTextOfTheShow;
}
