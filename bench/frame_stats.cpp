// The benchmark's arithmetic.
#include "bench/frame_stats.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

std::optional<RunRecord> parseTimingFile(const std::string& text)
{
    RunRecord run;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "frame") {
            FrameRecord frame;
            if (!(fields >> frame.swapBegin >> frame.swapEnd >> frame.clock >> frame.processCpu >>
                  frame.mainThreadCpu))
                return std::nullopt;
            run.frames.push_back(frame);
        } else if (kind == "call") {
            CallRecord call;
            if (!(fields >> call.name >> call.begin >> call.end >> call.pixels)) return std::nullopt;
            run.calls.push_back(call);
        } else if (!kind.empty()) {
            return std::nullopt;
        }
    }
    return run;
}

RateFigures frameRates(const std::vector<FrameRecord>& frames, double from, double until)
{
    std::vector<double> times;
    double total = 0.0;
    double inSwap = 0.0;
    double cpu = 0.0;
    double mainThread = 0.0;
    for (std::size_t i = 1; i < frames.size(); ++i) {
        if (frames[i].clock < from || frames[i].clock >= until) continue;
        const double time = frames[i].swapEnd - frames[i - 1].swapEnd;
        times.push_back(time);
        total += time;
        inSwap += frames[i].swapEnd - frames[i].swapBegin;
        cpu += frames[i].processCpu - frames[i - 1].processCpu;
        mainThread += frames[i].mainThreadCpu - frames[i - 1].mainThreadCpu;
    }
    RateFigures figures;
    if (times.empty()) return figures;
    figures.frames = static_cast<int>(times.size());
    figures.medianFps = 1.0 / median(times);
    figures.lowFps = 1.0 / percentile(times, 0.99);
    figures.swapShare = inSwap / total;
    figures.cpuMs = cpu / static_cast<double>(times.size()) * 1000.0;
    figures.mainThreadMs = mainThread / static_cast<double>(times.size()) * 1000.0;
    return figures;
}

double firstFrameSeconds(const RunRecord& run)
{
    return run.frames.empty() ? 0.0 : run.frames.front().swapEnd;
}

StartupBreakdown startupBreakdown(const RunRecord& run)
{
    // A picture is anything a glyph bitmap of the 48-pixel face cannot be.
    constexpr long smallestPicture = 64 * 64;
    StartupBreakdown parts;
    bool linked = false;
    bool mipmapped = false;
    bool drawn = false;
    for (const CallRecord& call : run.calls) {
        const double time = call.end - call.begin;
        if (call.name == "glfwCreateWindow") {
            parts.window += time;
        } else if (call.name == "glLinkProgram") {
            (linked ? parts.otherLinks : parts.firstLink) += time;
            linked = true;
        } else if (call.name == "glCompileShader") {
            parts.compiles += time;
        } else if (call.name == "glTexImage2D") {
            (call.pixels >= smallestPicture ? parts.pictureUploads : parts.glyphUploads) += time;
        } else if (call.name == "glGenerateMipmap") {
            (mipmapped ? parts.otherMipmaps : parts.firstMipmap) += time;
            mipmapped = true;
        } else if (call.name == "glDrawArrays" && !drawn) {
            parts.firstDraw = time;
            drawn = true;
        }
    }
    if (!run.frames.empty()) parts.firstSwap = run.frames.front().swapEnd - run.frames.front().swapBegin;
    parts.rest = firstFrameSeconds(run) - parts.window - parts.firstLink - parts.otherLinks - parts.compiles -
                 parts.pictureUploads - parts.glyphUploads - parts.firstMipmap - parts.otherMipmaps -
                 parts.firstDraw - parts.firstSwap;
    return parts;
}

double median(std::vector<double> values)
{
    if (values.empty()) return 0.0;
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + middle, values.end());
    const double upper = values[middle];
    if (values.size() % 2 == 1) return upper;
    const double lower = *std::max_element(values.begin(), values.begin() + middle);
    return (lower + upper) / 2.0;
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty()) return 0.0;
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    const std::size_t index = std::clamp<std::size_t>(rank, 1, values.size()) - 1;
    std::nth_element(values.begin(), values.begin() + index, values.end());
    return values[index];
}

namespace {

// Reads the JSON subset that the benchmark writes, collecting numbers under their dotted paths.
struct JsonReader {
    const std::string& text;
    std::size_t at = 0;
    std::vector<std::pair<std::string, double>> numbers;

    void skipBlanks()
    {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    }
    bool next(char c)
    {
        skipBlanks();
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    bool string(std::string& out)
    {
        if (!next('"')) return false;
        const std::size_t end = text.find('"', at);
        if (end == std::string::npos) return false;
        out = text.substr(at, end - at);
        at = end + 1;
        return true;
    }
    bool value(const std::string& path)
    {
        skipBlanks();
        if (at >= text.size()) return false;
        if (text[at] == '{') return object(path);
        if (text[at] == '"') {
            std::string ignored;
            return string(ignored);
        }
        const char* begin = text.c_str() + at;
        char* end = nullptr;
        const double number = std::strtod(begin, &end);
        if (end == begin) return false;
        at += static_cast<std::size_t>(end - begin);
        numbers.emplace_back(path, number);
        return true;
    }
    bool object(const std::string& path)
    {
        if (!next('{')) return false;
        if (next('}')) return true;
        do {
            std::string key;
            if (!string(key) || !next(':')) return false;
            if (!value(path.empty() ? key : path + "." + key)) return false;
        } while (next(','));
        return next('}');
    }
};

}  // namespace

std::vector<std::pair<std::string, double>> jsonNumbers(const std::string& text)
{
    JsonReader reader{text, 0, {}};
    reader.object("");
    return reader.numbers;
}
