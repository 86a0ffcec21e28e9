// What the show asks of GL and of the file system, recorded while it runs: the files read at
// start-up and their order (strace), the objects made at start-up and their order, the calls of
// one frame of every kind with each uniform set through its name on the program made current,
// and the release of exactly six objects at the end with nothing drawn after it (apitrace).
#include "render/show_facts.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Tokens = std::vector<std::string>;

struct GlCall {
    std::string name;
    std::string args;    // what stands between the parentheses
    std::string result;  // what follows " = ", if anything
};

// One call a line; the shader sources that glShaderSource spreads over many lines are cut off.
// Parsed by hand: pixel uploads make lines too long for a backtracking regex's recursion.
std::vector<GlCall> parseDump(const std::string& dump)
{
    std::vector<GlCall> calls;
    std::istringstream lines(dump);
    std::string line;
    while (std::getline(lines, line)) {
        std::size_t pos = 0;
        while (pos < line.size() && std::isdigit(static_cast<unsigned char>(line[pos]))) ++pos;
        if (pos == 0 || line.compare(pos, 3, " gl") != 0) continue;
        std::size_t nameStart = pos + 1;
        std::size_t nameEnd = nameStart;
        while (nameEnd < line.size() && (std::isalnum(static_cast<unsigned char>(line[nameEnd])) || line[nameEnd] == '_'))
            ++nameEnd;
        if (nameEnd >= line.size() || line[nameEnd] != '(') continue;
        GlCall call{line.substr(nameStart, nameEnd - nameStart), line.substr(nameEnd + 1), ""};
        std::size_t end = call.args.rfind(") = ");
        if (end != std::string::npos) {
            call.result = call.args.substr(end + 4);
            call.args.resize(end);
        } else if (!call.args.empty() && call.args.back() == ')') {
            call.args.pop_back();
        }
        calls.push_back(call);
    }
    return calls;
}

// The value of `key = value` among the arguments; braces and quotes are kept.
std::string argument(const std::string& args, const std::string& key)
{
    std::size_t at = args.find(key + " = ");
    if (at == std::string::npos) return "";
    at += key.size() + 3;
    std::size_t end = at;
    int depth = 0;
    for (; end < args.size(); ++end) {
        char c = args[end];
        if (c == '{') ++depth;
        if (c == '}') --depth;
        if (c == ',' && depth == 0) break;
    }
    return args.substr(at, end - at);
}

std::string unquote(std::string text) { return text.size() >= 2 ? text.substr(1, text.size() - 2) : text; }

// "&3" as generated or deleted names are shown.
std::string objectId(const std::string& value) { return value.starts_with("&") ? value.substr(1) : value; }

// The show's objects, named by the order in which start-up makes them.
struct Names {
    std::map<std::string, std::string> programs, vertexArrays, buffers, textures;

    static std::string lookUp(const std::map<std::string, std::string>& names, const std::string& id)
    {
        auto found = names.find(id);
        return found == names.end() ? id : found->second;
    }
};

Names namesByCreation(const std::vector<GlCall>& calls)
{
    const char* programs[] = {"picture", "litCube", "lamp", "lampScene", "text"};
    const char* vertexArrays[] = {"quadVao", "textVao", "cubeVao", "lampVao"};
    const char* buffers[] = {"quadVbo", "quadEbo", "textVbo", "cubeVbo"};
    Names names;
    std::vector<std::string> textureIds;
    std::size_t p = 0, v = 0, b = 0;
    for (const GlCall& call : calls) {
        if (call.name == "glCreateProgram" && p < 5) names.programs[call.result] = programs[p++];
        if (call.name == "glGenVertexArrays" && v < 4) names.vertexArrays[objectId(argument(call.args, "arrays"))] = vertexArrays[v++];
        if (call.name == "glGenBuffers" && b < 4) names.buffers[objectId(argument(call.args, "buffers"))] = buffers[b++];
        if (call.name == "glGenTextures") textureIds.push_back(objectId(argument(call.args, "textures")));
    }
    names.textures["0"] = "0";
    for (std::size_t i = 0; i < textureIds.size(); ++i) {
        const char* kind = "glyph";
        if (i == 0) kind = "background";
        if (i + 3 == textureIds.size()) kind = "cubeTexture";
        if (i + 2 == textureIds.size()) kind = "amigaTexture";
        if (i + 1 == textureIds.size()) kind = "blackTexture";
        names.textures[textureIds[i]] = kind;
    }
    names.vertexArrays["0"] = "0";
    return names;
}

std::string uniformValues(const GlCall& set)
{
    if (set.name == "glUniform1i" || set.name == "glUniform1f") return "(" + argument(set.args, "v0") + ")";
    if (set.name == "glUniform3f")
        return "(" + argument(set.args, "v0") + ", " + argument(set.args, "v1") + ", " + argument(set.args, "v2") + ")";
    return "";
}

std::string uniformKind(const std::string& call)
{
    static const std::map<std::string, std::string> kinds{{"glUniform1i", "1i"}, {"glUniform1f", "1f"},
                                                          {"glUniform3f", "3f"}, {"glUniform3fv", "3fv"},
                                                          {"glUniformMatrix4fv", "m4"}};
    auto found = kinds.find(call);
    return found == kinds.end() ? call : found->second;
}

// The calls that make up what the show draws, as short readable tokens. A uniform set becomes
// "<program it was looked up in>.<name> <setter kind>(<values>)".
Tokens tokenize(const std::vector<GlCall>& calls, std::size_t from, std::size_t to, const Names& names)
{
    Tokens tokens;
    for (std::size_t i = from; i < to; ++i) {
        const GlCall& c = calls[i];
        const std::string& n = c.name;
        if (n == "glUseProgram") {
            tokens.push_back("use " + Names::lookUp(names.programs, argument(c.args, "program")));
        } else if (n == "glGetUniformLocation" && i + 1 < to) {
            const GlCall& set = calls[++i];
            tokens.push_back(Names::lookUp(names.programs, argument(c.args, "program")) + "." +
                             unquote(argument(c.args, "name")) + " " + uniformKind(set.name) + uniformValues(set));
        } else if (n == "glEnable" || n == "glDisable") {
            tokens.push_back(n.substr(2) + " " + argument(c.args, "cap"));
        } else if (n == "glClearColor") {
            tokens.push_back("ClearColor " + argument(c.args, "red") + " " + argument(c.args, "green") + " " +
                             argument(c.args, "blue") + " " + argument(c.args, "alpha"));
        } else if (n == "glClear") {
            tokens.push_back("Clear " + argument(c.args, "mask"));
        } else if (n == "glActiveTexture") {
            tokens.push_back("ActiveTexture " + argument(c.args, "texture"));
        } else if (n == "glBindTexture") {
            tokens.push_back("BindTexture " + Names::lookUp(names.textures, argument(c.args, "texture")));
        } else if (n == "glBindVertexArray") {
            tokens.push_back("BindVertexArray " + Names::lookUp(names.vertexArrays, argument(c.args, "array")));
        } else if (n == "glDrawArrays" || n == "glDrawElements") {
            tokens.push_back("Draw " + argument(c.args, "count"));
        } else if (n == "glXSwapBuffers") {
            tokens.push_back("Swap");
        } else if (n == "glDeleteVertexArrays") {
            tokens.push_back("DeleteVertexArray " + Names::lookUp(names.vertexArrays, objectId(argument(c.args, "arrays"))));
        } else if (n == "glDeleteBuffers") {
            tokens.push_back("DeleteBuffer " + Names::lookUp(names.buffers, objectId(argument(c.args, "buffers"))));
        } else if (n.starts_with("glDelete") && n != "glDeleteShader") {
            tokens.push_back(n.substr(2));
        }
    }
    return tokens;
}

// In an expected token, "(*)" stands for any values and a "*" among values for any one value.
bool matches(const std::string& token, const std::string& expected)
{
    if (expected.find('*') == std::string::npos) return token == expected;
    std::size_t open = expected.find('(');
    if (token.compare(0, open + 1, expected, 0, open + 1) != 0) return false;
    if (expected.ends_with("(*)")) return true;
    std::istringstream got(token.substr(open + 1)), want(expected.substr(open + 1));
    std::string gotValue, wantValue;
    while (std::getline(want, wantValue, ',')) {
        if (!std::getline(got, gotValue, ',')) return false;
        if (wantValue.find('*') == std::string::npos && gotValue != wantValue) return false;
    }
    return !std::getline(got, gotValue, ',');
}

std::string joined(const Tokens& tokens)
{
    std::string text;
    for (const std::string& token : tokens) text += token + "\n";
    return text;
}

void expectTokens(const Tokens& got, const Tokens& expected)
{
    bool same = got.size() == expected.size();
    for (std::size_t i = 0; same && i < got.size(); ++i) same = matches(got[i], expected[i]);
    EXPECT_TRUE(same) << "got:\n" << joined(got) << "\nexpected:\n" << joined(expected);
}

void append(Tokens& to, const Tokens& more) { to.insert(to.end(), more.begin(), more.end()); }

// What the text kit draws for one string: the per-character binds belong to it, not to the scenes,
// so only the program, the colour and one six-vertex draw per byte are kept.
Tokens textLine(std::string_view text, const std::string& colour)
{
    Tokens tokens{"use text", "text.textColor 3f" + colour};
    for (std::size_t i = 0; i < text.size(); ++i) tokens.push_back("Draw 6");
    return tokens;
}

Tokens withoutBinds(const Tokens& tokens)
{
    Tokens kept;
    for (const std::string& token : tokens)
        if (!token.starts_with("Bind") && !token.starts_with("ActiveTexture")) kept.push_back(token);
    return kept;
}

const Tokens topOfFrame{"ClearColor 0.35 0.25 0.55 1", "Clear GL_COLOR_BUFFER_BIT"};
const std::string colourAndDepth = "Clear GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT";

// A credits frame in second 16: the colours that follow from the second alone are known.
Tokens creditsFrame(const Tokens& blendCalls)
{
    Tokens tokens{"use text", "ClearColor 0.4 0.3 0.55 1", "Clear GL_COLOR_BUFFER_BIT"};
    append(tokens, blendCalls);
    append(tokens, textLine(" Ahooooooy mateys!", "(*)"));
    append(tokens, textLine(" Musica by: Quil-5 ", "(0.2, 16, 28)"));
    append(tokens, textLine("Horror o'code by: glimmerwolf", "(*)"));
    append(tokens, textLine("CUBES JUST WANNA HAVE FUNS ", "(*, *, 16)"));
    return tokens;
}

Tokens greetingsFrame(int second)
{
    Tokens tokens{"ClearColor 0.35 0.25 0.55 1", "Clear GL_COLOR_BUFFER_BIT"};
    append(tokens, textLine("Greetings to everybody in the Demoscene!", "(*)"));
    append(tokens, textLine("You Rock!", "(1, 0, 0)"));
    append(tokens, textLine("This boat is sinkin' ", "(0.5, 0.4, 0.75)"));
    append(tokens, textLine("Need more Rum!", "(*, " + std::to_string(second) + ", *)"));
    return tokens;
}

Tokens lampCube()
{
    return {"use lamp", "lamp.LampColor 3f(*)", "lamp.projection m4", "lamp.view m4", "lamp.model m4",
            "BindVertexArray lampVao", "Draw 36"};
}

Tokens pictureCube()
{
    return {"litCube.model m4", "ActiveTexture GL_TEXTURE0", "BindTexture cubeTexture", "BindVertexArray cubeVao",
            "Draw 36"};
}

Tokens cubeShowFrame(int stage)
{
    Tokens tokens{"Disable GL_CULL_FACE",
                  "Disable GL_BLEND",
                  "Enable GL_DEPTH_TEST",
                  "ClearColor 0 0.1 0.25 1",
                  colourAndDepth,
                  "use litCube",
                  "litCube.light.position 3fv",
                  "litCube.viewPos 3fv",
                  "litCube.light.ambient 3f(1, 1, 1)",
                  "litCube.light.diffuse 3f(1, 1, 1)",
                  "litCube.light.specular 3f(2, 2, 2)",
                  "litCube.material.ambient 3f(0.2125, 0.1275, 0.054)",
                  "litCube.material.diffuse 3f(0.714, 0.4284, 0.18144)",
                  "litCube.material.specular 3f(0.393548, 0.271906, 0.166721)",
                  "litCube.material.shininess 1f(25.6)",
                  "litCube.projection m4",
                  "litCube.view m4"};
    if (stage < 3) {
        append(tokens, pictureCube());
    } else {
        tokens.push_back("BindVertexArray cubeVao");
        for (int i = 0; i < 14; ++i) append(tokens, pictureCube());
    }
    append(tokens, lampCube());
    return tokens;
}

const Tokens release{"DeleteVertexArray cubeVao", "DeleteVertexArray lampVao", "DeleteBuffer textVbo",
                     "DeleteBuffer quadVbo", "DeleteVertexArray quadVao", "DeleteBuffer quadEbo"};

Tokens lampSceneFrame()
{
    Tokens tokens{"use lampScene",
                  "ClearColor 0 0.1 0.25 1",
                  colourAndDepth,
                  "lampScene.light.position 3fv",
                  "lampScene.viewPos 3fv",
                  "lampScene.light.ambient 3f(0.2, 0.2, 0.2)",
                  "lampScene.light.diffuse 3f(0.5, 0.5, 0.5)",
                  "lampScene.light.specular 3f(1.2, 1.2, 1.2)",
                  "lampScene.material.shininess 1f(5)",
                  "lampScene.projection m4",
                  "lampScene.view m4",
                  "lampScene.model m4",
                  "ActiveTexture GL_TEXTURE0",
                  "BindTexture amigaTexture",
                  "ActiveTexture GL_TEXTURE1",
                  "BindTexture blackTexture",
                  "BindVertexArray cubeVao",
                  "Draw 36"};
    append(tokens, lampCube());
    return tokens;
}

// The show's GL calls, split at start-up's end and at every presented frame.
struct ShowTrace {
    int exitStatus = -1;
    std::vector<GlCall> calls;
    Names names;
    std::size_t startUpBegin = 0;
    std::size_t startUpEnd = 0;          // the first frame's first call
    std::vector<std::size_t> frameEnds;  // one past each presented frame's swap

    explicit ShowTrace(DemoOptions options)
    {
        std::string trace = testing::TempDir() + "show-call-stream-" + std::to_string(getpid()) + ".trace";
        std::remove(trace.c_str());
        options.clockRate = 0;
        options.env = {"SDL_AUDIODRIVER=dummy"};
        options.glTrace = trace;
        exitStatus = DemoProcess(options).wait(180).exitStatus;
        calls = parseDump(runCommand("apitrace dump '" + trace + "' 2>/dev/null"));
        std::remove(trace.c_str());
        names = namesByCreation(calls);

        while (startUpBegin < calls.size() && calls[startUpBegin].name != "glCreateShader") ++startUpBegin;
        startUpEnd = startUpBegin;
        while (startUpEnd < calls.size() && calls[startUpEnd].name != "glClearColor") ++startUpEnd;
        for (std::size_t i = startUpEnd; i < calls.size(); ++i)
            if (calls[i].name == "glXSwapBuffers") frameEnds.push_back(i + 1);
    }

    // Frame k from the start, or what follows the last presented frame.
    Tokens frame(std::size_t k) const
    {
        std::size_t from = k == 0 ? startUpEnd : frameEnds.at(k - 1);
        std::size_t to = k < frameEnds.size() ? frameEnds[k] : calls.size();
        return tokenize(calls, from, to, names);
    }
};

constexpr double traceFirstSecond = 16.5;

// A whole run from second 16.5, two frames a second on the frame clock, traced once for all the
// tests that read it: frame k is drawn at 16.5 + k / 2, so every phase and stage gets frames. The
// frame clock asks the show to close after its frame of 90.5.
const ShowTrace& showTrace()
{
    static const ShowTrace trace([] {
        DemoOptions options;
        options.clockStart = traceFirstSecond;
        options.frameRate = 2;
        return options;
    }());
    return trace;
}

std::size_t frameAt(double second) { return static_cast<std::size_t>((second - traceFirstSecond) * 2); }

class ShowCallStream : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(showTrace().exitStatus, 0); }
    const ShowTrace& trace = showTrace();
};

TEST_F(ShowCallStream, StartUpMakesEveryObjectInItsOrder)
{
    Tokens made;
    for (const std::string& token : tokenize(trace.calls, trace.startUpBegin, trace.startUpEnd, trace.names)) {
        bool kept = token.starts_with("use ") || token.find(" 1i(") != std::string::npos ||
                    token.find(" m4") != std::string::npos;
        if (kept) made.push_back(token);
    }
    // The creations themselves, with runs of one kind counted.
    Tokens kinds;
    for (std::size_t i = trace.startUpBegin; i < trace.startUpEnd; ++i) {
        static const std::map<std::string, std::string> creators{{"glCreateProgram", "program"},
                                                                 {"glGenVertexArrays", "vertexArray"},
                                                                 {"glGenBuffers", "buffer"},
                                                                 {"glGenTextures", "texture"}};
        auto found = creators.find(trace.calls[i].name);
        if (found == creators.end()) continue;
        if (!kinds.empty() && kinds.back().starts_with(found->second)) {
            std::size_t times = kinds.back().find(" x");
            int count = times == std::string::npos ? 1 : std::stoi(kinds.back().substr(times + 2));
            kinds.back() = found->second + " x" + std::to_string(count + 1);
        } else {
            kinds.push_back(found->second);
        }
    }
    // The picture program, the quad, the background; four programs; the glyphs and the text
    // buffers; the cube's arrays and buffer; three pictures. Then what is set on the programs.
    expectTokens(kinds, {"program", "vertexArray", "buffer x2", "texture", "program x4", "texture x128",
                         "vertexArray", "buffer", "vertexArray", "buffer", "vertexArray", "texture x3"});
    expectTokens(made, {"use text", "text.projection m4", "use lampScene", "lampScene.material.diffuse 1i(0)",
                        "lampScene.material.specular 1i(1)", "use litCube", "litCube.material.diffuse 1i(0)"});
}

TEST_F(ShowCallStream, TextProjectionIsTheFixedPixelSpace)
{
    std::string values;
    for (std::size_t i = trace.startUpBegin; i < trace.startUpEnd; ++i)
        if (trace.calls[i].name == "glUniformMatrix4fv") values = argument(trace.calls[i].args, "value");
    EXPECT_EQ(values, "{0.00125, 0, 0, 0, 0, 0.002222222, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1}");
}

struct FrameCase {
    const char* name;
    double second;
    std::function<Tokens()> expected;
    bool textOnly;  // compare without the text kit's binds
};

void PrintTo(const FrameCase& c, std::ostream* out) { *out << c.name; }

class ShowFrames : public ShowCallStream, public testing::WithParamInterface<FrameCase> {};

TEST_P(ShowFrames, CallsInTheirOrder)
{
    const FrameCase& c = GetParam();
    Tokens got = trace.frame(frameAt(c.second));
    if (c.textOnly) expectTokens(withoutBinds(got), withoutBinds(c.expected()));
    else expectTokens(got, c.expected());
}

Tokens then(Tokens first, const Tokens& second)
{
    append(first, second);
    return first;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ShowFrames,
    testing::Values(
        // The credits' first frame switches blending off.
        FrameCase{"credits", 16.5,
                  [] { return then(then(topOfFrame, creditsFrame({"Disable GL_BLEND"})), {"Swap"}); }, true},
        FrameCase{"greetings", 17.0, [] { return then(then(topOfFrame, greetingsFrame(17)), {"Swap"}); }, true},
        FrameCase{"greetingsThenCubeShow", 25.0,
                  [] { return then(then(then(topOfFrame, greetingsFrame(25)), cubeShowFrame(1)), {"Swap"}); },
                  true},
        FrameCase{"cubeStageOne", 40.0, [] { return then(then(topOfFrame, cubeShowFrame(1)), {"Swap"}); }, false},
        FrameCase{"cubeStageTwo", 41.0, [] { return then(then(topOfFrame, cubeShowFrame(2)), {"Swap"}); }, false},
        FrameCase{"cubeStageThree", 55.0, [] { return then(then(topOfFrame, cubeShowFrame(3)), {"Swap"}); }, false},
        FrameCase{"lampSceneWithTopOfFrame", 76.0, [] { return then(then(topOfFrame, lampSceneFrame()), {"Swap"}); },
                  false},
        // The previous frame read 80: the loop's own opening is over, only the scene clears.
        FrameCase{"lampSceneAlone", 80.5, [] { return then(lampSceneFrame(), {"Swap"}); }, false},
        // Closed after the last presented frame: the six objects go, and nothing follows.
        FrameCase{"afterCloseRequest", 91.0, [] { return release; }, false}),
    [](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

TEST_F(ShowCallStream, EveryFrameFromStartToCloseWasPresented)
{
    EXPECT_EQ(trace.frameEnds.size(), frameAt(91.0));  // 16.5 to 90.5 in half seconds
}

// The clock reads 91 in the first frame: the lamp scene still draws that frame in full, then the
// six objects go, the frame is not presented and nothing is drawn after.
TEST(ShowEnd, FrameThatReadsTheEndIsDrawnThenReleasedUnpresented)
{
    DemoOptions options;
    options.clockStart = 91;
    const ShowTrace trace(options);
    ASSERT_EQ(trace.exitStatus, 0);
    ASSERT_TRUE(trace.frameEnds.empty());
    expectTokens(trace.frame(0), then(then(topOfFrame, lampSceneFrame()), release));
}

TEST(ShowFiles, StartUpReadsItsFilesInOrderAndTheTuneLast)
{
    std::string log = testing::TempDir() + "show-files-" + std::to_string(getpid()) + ".strace";
    DemoOptions options;
    options.clockStart = 91;  // the first frame ends the show
    options.clockRate = 0;
    // The leak check cannot run under a tracer; in a sanitizer build it would end the show with an error.
    const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
    options.env = {"SDL_AUDIODRIVER=dummy",
                   std::string("ASAN_OPTIONS=") + (sanitizerOptions ? sanitizerOptions : "") + ":detect_leaks=0"};
    options.wrapper = {"strace", "-f", "-e", "trace=open,openat", "-o", log};
    DemoProcess demo(options);
    ASSERT_EQ(demo.wait(60).exitStatus, 0);

    // Files by bare name are the show's own; libraries and devices come by absolute path.
    Tokens files;
    std::ifstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        std::size_t name = std::string::npos;
        for (std::string_view call : {"open(\"", "openat(AT_FDCWD, \""}) {
            std::size_t at = line.find(call);
            if (at != std::string::npos) name = at + call.size();
        }
        if (name == std::string::npos || name >= line.size() || line[name] == '/') continue;
        std::size_t end = line.find('"', name);
        if (end != std::string::npos) files.push_back(line.substr(name, end - name));
    }
    std::remove(log.c_str());
    expectTokens(files, {pictureShaderFiles.vertex, pictureShaderFiles.fragment, backgroundPictureFileName,
                         litCubeShaderFiles.vertex, litCubeShaderFiles.fragment, lampShaderFiles.vertex,
                         lampShaderFiles.fragment, lampSceneShaderFiles.vertex, lampSceneShaderFiles.fragment,
                         textShaderFiles.vertex, textShaderFiles.fragment, fontFileName, cubePictureFileName,
                         amigaPictureFileName, blackPictureFileName, tuneFileName});
}

}  // namespace
