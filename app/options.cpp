// Command-line options of the show.
#include "app/options.h"

#include <charconv>

namespace {

// A whole number in 0..maxFramesPerSecond, digits only.
bool readFrameRate(const std::string& text, int& value)
{
    if (text.empty() || text.size() > 4) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value <= maxFramesPerSecond;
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
        if (argument == "--window") {
            options.window = true;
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
    return "usage: demo [--fps N] [--window] [--mute] [--help]\n"
           "Plays the show; Esc ends it. Without options: full screen, with sound, unpaced.\n"
           "  --fps N    present at most N frames a second of wall time (1 to " +
           std::to_string(maxFramesPerSecond) +
           "; 0: unpaced);\n"
           "             the show's motion is laid out for 60\n"
           "  --window   a 1600x900 window on the desktop instead of the whole primary monitor\n"
           "  --mute     no sound: the audio output is not opened\n"
           "  --help     this text\n";
}
