// The show's fixed facts that every layer, the page, the tools and the tests share: the size of its
// picture and the names of the files it opens by name. They live in the bottom layer so that every
// layer above can read them; CMake reads this file for its file rules, and scripts and the page's
// tests read the facts from tools/show_parts. Every quoted text here is a file name of the show
// folder (tests/facts.sh finds them by that).
#pragma once

inline constexpr int showWidth = 1600;
inline constexpr int showHeight = 900;

// The five shader programs' files, by the program each is built into, in the order start-up
// reads them. Both lit cube programs' vertex stages come from one source (assets/shaders/).
struct ShaderFiles {
    const char* vertex;
    const char* fragment;
};
inline constexpr ShaderFiles pictureShaderFiles{"4.1.texture.vs", "4.1.texture.fs"};
inline constexpr ShaderFiles litCubeShaderFiles{"2.9.basic_lighting.vs", "2.9.basic_lighting.fs"};
inline constexpr ShaderFiles lampShaderFiles{"2.7.light_cube.vs", "2.7.light_cube.fs"};
inline constexpr ShaderFiles lampSceneShaderFiles{"2.10.basic_lighting.vs", "2.10.basic_lighting.fs"};
inline constexpr ShaderFiles textShaderFiles{"text.vs", "text.fs"};

// The pictures, by the texture each becomes, drawn at build time by assets/pictures/. The
// background is made at start-up and never drawn; the lamp scene's diffuse and specular maps are
// the amiga and black pictures.
inline constexpr char backgroundPictureFileName[] = "background3.png";
inline constexpr char cubePictureFileName[] = "ilovedis.png";
inline constexpr char amigaPictureFileName[] = "amiga.png";
inline constexpr char blackPictureFileName[] = "black.png";

inline constexpr char tuneFileName[] = "Quil-5sTune.mp3";
inline constexpr char fontFileName[] = "ShadowsIntoLightTwo-Regular.ttf";
// Beside the font in the show folder, as its licence asks; the show itself never opens it.
inline constexpr char fontLicenceFileName[] = "ShadowsIntoLightTwo-Regular.LICENSE.txt";
