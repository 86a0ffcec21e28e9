// The show's fixed facts that every layer, the page, the tools and the tests share: the size of its
// picture and the names of the files it opens by name. They live in the bottom layer so that every
// layer above can read them; CMake reads this file for its file rules, and scripts and the page's
// tests read the facts from tools/show_parts.
#pragma once

inline constexpr int showWidth = 1600;
inline constexpr int showHeight = 900;

inline constexpr char tuneFileName[] = "Quil-5sTune.mp3";
inline constexpr char fontFileName[] = "ShadowsIntoLightTwo-Regular.ttf";
// Beside the font in the show folder, as its licence asks; the show itself never opens it.
inline constexpr char fontLicenceFileName[] = "ShadowsIntoLightTwo-Regular.LICENSE.txt";
