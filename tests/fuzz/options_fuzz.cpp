// The show's command line: any arguments (the input split at NUL bytes) give either options within
// their ranges or one line saying what is wrong.
#include "app/options.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            arguments.emplace_back();
        else
            arguments.back().push_back(static_cast<char>(data[i]));
    }
    const std::variant<ShowOptions, std::string> parsed = parseShowOptions(arguments);
    if (const auto* options = std::get_if<ShowOptions>(&parsed)) {
        if (options->framesPerSecond < 0 || options->framesPerSecond > maxFramesPerSecond) std::abort();
    } else {
        const std::string& error = std::get<std::string>(parsed);
        if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    }
    return 0;
}
