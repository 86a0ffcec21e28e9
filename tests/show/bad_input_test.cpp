// The whole show with one file of its folder missing, empty or garbage, in a copy of the folder:
// the exact messages in order, then the show plays to its end (or ends with -1 when the font is
// unusable) and never crashes. A missing background picture or picture-program file changes
// nothing on the screen.
#include "render/show_facts.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

enum class Damage { missing, empty, garbage };

const char* damageName(Damage damage)
{
    switch (damage) {
    case Damage::missing: return "missing";
    case Damage::empty: return "empty";
    case Damage::garbage: return "garbage";
    }
    return "";
}

// A copy of the show folder with one file damaged; removed again at the end of the test.
class DamagedShow {
public:
    DamagedShow(const std::string& file, Damage damage)
    {
        std::string dirTemplate = (fs::temp_directory_path() / "damaged-show-XXXXXX").string();
        if (!mkdtemp(dirTemplate.data())) throw std::runtime_error("cannot make a folder for the show");
        dir_ = dirTemplate;
        fs::copy(showDir(), dir_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::path target = dir_ / file;
        if (damage == Damage::missing) {
            fs::remove(target);
            return;
        }
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        if (damage == Damage::garbage) {
            // Neither text nor any format the show reads, and the same bytes in every run.
            for (int i = 1; i < 512; ++i) out.put(static_cast<char>((i * 37 + 11) % 255 + 1));
        }
    }
    ~DamagedShow() { fs::remove_all(dir_); }
    DamagedShow(const DamagedShow&) = delete;
    DamagedShow& operator=(const DamagedShow&) = delete;

    std::string dir() const { return dir_.string(); }

private:
    fs::path dir_;
};

const std::string separator = " -- --------------------------------------------------- -- ";

// The show's own lines, without the driver's compile and link logs that come between them.
std::vector<std::string> showLines(const std::string& output)
{
    std::vector<std::string> lines;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        bool ours = line.starts_with("ERROR::") || line.starts_with("Texture failed to load at path: ") ||
                    line == "Failed to load texture" || line == separator;
        if (ours) lines.push_back(line);
    }
    return lines;
}

const std::vector<std::string> unreadableShader{"ERROR::SHADER::FILE_NOT_SUCCESFULLY_READ",
                                                "ERROR::SHADER_COMPILATION_ERROR of type: VERTEX", separator,
                                                "ERROR::SHADER_COMPILATION_ERROR of type: FRAGMENT", separator,
                                                "ERROR::PROGRAM_LINKING_ERROR of type: PROGRAM", separator};
const std::vector<std::string> brokenVertexShader{"ERROR::SHADER_COMPILATION_ERROR of type: VERTEX", separator,
                                                  "ERROR::PROGRAM_LINKING_ERROR of type: PROGRAM", separator};
const std::vector<std::string> brokenFragmentShader{"ERROR::SHADER_COMPILATION_ERROR of type: FRAGMENT", separator,
                                                    "ERROR::PROGRAM_LINKING_ERROR of type: PROGRAM", separator};
const std::vector<std::string> badFont{"ERROR::FREETYPE: Failed to load font"};
const std::vector<std::string> badBackground{"Failed to load texture"};

std::vector<std::string> badPicture(const std::string& file) { return {"Texture failed to load at path: " + file}; }

struct BadInputCase {
    std::string file;
    Damage damage;
    std::vector<std::string> lines;  // the show's own lines, in order
    bool driverLog;                  // compile and link reports carry the driver's log between them
    int exitStatus;
};

void PrintTo(const BadInputCase& c, std::ostream* out) { *out << c.file << " " << damageName(c.damage); }

class BadInput : public testing::TestWithParam<BadInputCase> {};

// One frame a second on the frame clock, so every phase and stage runs with the damage.
TEST_P(BadInput, ReportsItAndPlaysOnOrEndsWithMinusOne)
{
    const BadInputCase& c = GetParam();
    DamagedShow show(c.file, c.damage);
    DemoOptions options;
    options.workDir = show.dir();
    options.clockStart = 0;
    options.clockRate = 0;
    options.frameRate = 1;
    options.env = {"SDL_AUDIODRIVER=dummy"};
    DemoResult result = DemoProcess(options).wait(120);

    EXPECT_EQ(result.exitStatus, c.exitStatus) << result.output;
    if (c.driverLog) {
        EXPECT_EQ(showLines(result.output), c.lines) << result.output;
    } else {
        std::string expected;
        for (const std::string& line : c.lines) expected += line + "\n";
        EXPECT_EQ(result.output, expected);
    }
}

std::vector<BadInputCase> badInputCases()
{
    std::vector<BadInputCase> cases;
    for (const ShaderFiles& program :
         {pictureShaderFiles, litCubeShaderFiles, lampShaderFiles, lampSceneShaderFiles, textShaderFiles})
        for (const char* shader : {program.vertex, program.fragment})
            cases.push_back({shader, Damage::missing, unreadableShader, true, 0});
    for (const char* picture : {cubePictureFileName, amigaPictureFileName, blackPictureFileName})
        cases.push_back({picture, Damage::missing, badPicture(picture), false, 0});
    cases.push_back({backgroundPictureFileName, Damage::missing, badBackground, false, 0});
    cases.push_back({tuneFileName, Damage::missing, {}, false, 0});
    cases.push_back({fontFileName, Damage::missing, badFont, false, 255});

    // Empty and garbage files, one of each kind the show reads: an empty shader is read fine and
    // only fails to compile.
    for (Damage damage : {Damage::empty, Damage::garbage}) {
        bool empty = damage == Damage::empty;
        cases.push_back({empty ? litCubeShaderFiles.vertex : lampSceneShaderFiles.vertex, damage, brokenVertexShader,
                         true, 0});
        cases.push_back({empty ? textShaderFiles.fragment : lampShaderFiles.fragment, damage, brokenFragmentShader,
                         true, 0});
        const char* picture = empty ? amigaPictureFileName : cubePictureFileName;
        cases.push_back({picture, damage, badPicture(picture), false, 0});
        cases.push_back({backgroundPictureFileName, damage, badBackground, false, 0});
        cases.push_back({tuneFileName, damage, {}, false, 0});
        cases.push_back({fontFileName, damage, badFont, false, 255});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(OneFile, BadInput, testing::ValuesIn(badInputCases()),
                         [](const testing::TestParamInfo<BadInputCase>& info) {
                             std::string name = info.param.file + "_" + damageName(info.param.damage);
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

class UnusedFileMissing : public testing::TestWithParam<const char*> {};

// The picture program and the background are made but never drawn with: the same frames result.
// Their messages are checked with the other missing files above.
TEST_P(UnusedFileMissing, ShowPlaysOnUnchanged)
{
    const std::vector<double> seconds{5.0, 20.0, 30.0, 45.0, 60.0, 80.0};
    DemoOptions options;
    options.clockStart = 0;
    options.clockRate = 0;
    options.frameRate = 2;
    options.env = {"SDL_AUDIODRIVER=dummy"};
    static const std::vector<Image> intact = showFramesAt(seconds, options);
    ASSERT_EQ(intact.size(), seconds.size());

    DamagedShow show(GetParam(), Damage::missing);
    options.workDir = show.dir();
    std::vector<Image> damaged = showFramesAt(seconds, options);
    ASSERT_EQ(damaged.size(), seconds.size());
    for (std::size_t i = 0; i < seconds.size(); ++i)
        EXPECT_TRUE(damaged[i].rgb == intact[i].rgb) << "second " << seconds[i];
}

INSTANTIATE_TEST_SUITE_P(NeverDrawn, UnusedFileMissing,
                         testing::Values(backgroundPictureFileName, pictureShaderFiles.vertex),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == backgroundPictureFileName ? "background" : "pictureProgram";
                         });

}  // namespace
