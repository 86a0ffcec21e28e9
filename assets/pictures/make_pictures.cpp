// Draws the show's four pictures into the folder named on the command line, as PNG files, under
// the names the show opens them by.
#include "render/show_facts.h"

#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Colour {
    float r, g, b;
};

Colour operator+(Colour a, Colour b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Colour operator*(Colour a, float k) { return {a.r * k, a.g * k, a.b * k}; }

Colour mix(Colour a, Colour b, float t) { return a * (1.0f - t) + b * t; }

float clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

float smoothstep(float edge0, float edge1, float x)
{
    float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

constexpr float pi = 3.14159265f;

// A painter gives the colour at (u, v) of a cube face: u runs right, v runs up, both 0 to 1.
using Painter = std::function<Colour(float u, float v)>;

// The show uploads the file's top row as texture row 0, and on the cube's front face that row
// lies at the bottom: so the file is written bottom row first, and the picture stands upright
// there. Each pixel is the mean of 3 x 3 samples, which smooths every edge.
bool writePicture(const std::string& path, int size, const Painter& paint)
{
    constexpr int samples = 3;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(size) * size * 3);
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column) {
            Colour sum{0, 0, 0};
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    float u = (static_cast<float>(column) + (sx + 0.5f) / samples) / size;
                    float v = (static_cast<float>(row) + (sy + 0.5f) / samples) / size;
                    sum = sum + paint(u, v);
                }
            Colour c = sum * (1.0f / (samples * samples));
            unsigned char* out = &pixels[(static_cast<std::size_t>(row) * size + column) * 3];
            out[0] = static_cast<unsigned char>(std::lround(clamp01(c.r) * 255.0f));
            out[1] = static_cast<unsigned char>(std::lround(clamp01(c.g) * 255.0f));
            out[2] = static_cast<unsigned char>(std::lround(clamp01(c.b) * 255.0f));
        }
    return stbi_write_png(path.c_str(), size, size, 3, pixels.data(), size * 3) != 0;
}

// --- "I <heart> DIS": a chunky chrome logo with a glowing heart over copper bars ---------------

// Letters of a 5 x 7 cell font, top row first.
using Letter = std::array<const char*, 7>;
constexpr Letter letterI = {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"};
constexpr Letter letterD = {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."};
constexpr Letter letterS = {".###.", "#...#", "#....", ".###.", "....#", "#...#", ".###."};

struct LetterPlace {
    const Letter* letter;
    float left, bottom;  // face coordinates of the letter's lower-left corner
};

constexpr float cell = 0.04f;  // edge of one letter cell
constexpr std::array<LetterPlace, 4> logoLetters = {{
    {&letterI, 0.13f, 0.56f},
    {&letterD, 0.16f, 0.12f},
    {&letterI, 0.16f + 6 * cell, 0.12f},
    {&letterS, 0.16f + 12 * cell, 0.12f},
}};

bool insideLetters(float u, float v)
{
    for (const LetterPlace& place : logoLetters) {
        float cx = (u - place.left) / cell;
        float cy = (v - place.bottom) / cell;
        if (cx < 0 || cy < 0 || cx >= 5 || cy >= 7) continue;
        int column = static_cast<int>(cx);
        int row = 6 - static_cast<int>(cy);
        if ((*place.letter)[row][column] == '#') return true;
    }
    return false;
}

// Distance from the letters' edge, up to a few samples out: 0 inside, larger outside.
float outsideLetters(float u, float v)
{
    if (insideLetters(u, v)) return 0.0f;
    constexpr float step = 0.004f;
    for (int ring = 1; ring <= 4; ++ring) {
        float d = ring * step;
        for (int k = 0; k < 8; ++k) {
            float a = k * pi / 4.0f;
            if (insideLetters(u + d * std::cos(a), v + d * std::sin(a))) return d;
        }
    }
    return 1.0f;
}

// Distance to the heart's outline in face units, negative inside: a square standing on its
// corner with a disc on each of its two upper edges.
float heartDistance(float u, float v)
{
    constexpr float side = 0.234f, centreU = 0.66f, centreV = 0.673f;
    constexpr float root2 = 1.41421356f;
    float x = u - centreU;
    float y = v - centreV;
    // The square in its own axes, turned by 45 degrees.
    float qx = std::abs((x + y) / root2) - side / 2;
    float qy = std::abs((y - x) / root2) - side / 2;
    float square = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                   std::min(std::max(qx, qy), 0.0f);
    constexpr float lobe = side / (2 * root2);
    float left = std::hypot(x + lobe, y - lobe) - side / 2;
    float right = std::hypot(x - lobe, y - lobe) - side / 2;
    return std::min(square, std::min(left, right));
}

Colour copperBars(float v)
{
    Colour night = mix(Colour{0.01f, 0.0f, 0.06f}, Colour{0.10f, 0.0f, 0.16f}, v);
    Colour sum = night;
    constexpr std::array<float, 4> barCentres = {0.08f, 0.31f, 0.50f, 0.92f};
    constexpr std::array<Colour, 4> barColours = {
        {{1.0f, 0.35f, 0.05f}, {0.1f, 0.55f, 1.0f}, {0.9f, 0.1f, 0.8f}, {0.2f, 0.9f, 0.4f}}};
    for (std::size_t i = 0; i < barCentres.size(); ++i) {
        float d = std::abs(v - barCentres[i]) / 0.035f;
        float bar = std::max(0.0f, 1.0f - d * d);
        // A sheen across each bar, brightest in its middle as on a copper list.
        sum = sum + barColours[i] * (bar * (0.55f + 0.45f * bar)) +
              Colour{1, 1, 1} * (0.5f * std::pow(bar, 8.0f));
    }
    // Scanlines two texels apart keep the raster look.
    float scan = 0.85f + 0.15f * std::cos(v * 256.0f * pi);
    return sum * scan;
}

Colour chrome(float v, float bottom, float top)
{
    float t = clamp01((v - bottom) / (top - bottom));
    // Sky above the horizon line, ground below it, as on a polished logo.
    constexpr Colour ground{0.55f, 0.05f, 0.55f}, horizon{1.0f, 0.75f, 0.3f};
    constexpr Colour sky{0.15f, 0.45f, 1.0f}, zenith{0.95f, 0.98f, 1.0f};
    return t > 0.5f ? mix(sky, zenith, (t - 0.5f) * 2.0f) : mix(ground, horizon, t * 2.0f);
}

Colour paintLoveLogo(float u, float v)
{
    Colour colour = copperBars(v);

    // The heart: a soft pink glow, a black rim, a red body shaded like a sweet with a gleam.
    float d = heartDistance(u, v);
    colour = colour + Colour{1.0f, 0.2f, 0.5f} * (0.6f * std::exp(-std::max(d, 0.0f) * 30.0f));
    float rim = 1.0f - smoothstep(0.0f, 0.004f, d);
    colour = mix(colour, Colour{0.05f, 0.0f, 0.02f}, rim);
    float body = 1.0f - smoothstep(-0.012f, -0.008f, d);
    float depth = clamp01(-d / 0.08f);
    Colour red = mix(Colour{0.45f, 0.0f, 0.05f}, Colour{1.0f, 0.12f, 0.2f}, std::sqrt(depth));
    float gleamDistance = std::hypot(u - 0.56f, v - 0.78f);
    float gleam = 1.0f - smoothstep(0.0f, 0.045f, gleamDistance);
    red = red + Colour{1.0f, 0.85f, 0.9f} * (0.8f * gleam);
    colour = mix(colour, red, body);

    // The letters: a drop shadow, a dark outline, then the chrome face.
    float shadow = outsideLetters(u - 0.012f, v + 0.012f) == 0.0f ? 0.6f : 0.0f;
    colour = colour * (1.0f - shadow);
    float outside = outsideLetters(u, v);
    if (outside < 0.009f) colour = Colour{0.02f, 0.0f, 0.05f};
    if (outside == 0.0f) {
        float lineBottom = v < 0.5f ? 0.12f : 0.56f;
        colour = chrome(v, lineBottom, lineBottom + 7 * cell);
    }

    // A golden frame marks the face's edges on the spinning cube.
    float edge = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
    constexpr Colour gold{1.0f, 0.8f, 0.2f}, bronze{0.6f, 0.3f, 0.0f};
    if (edge < 0.025f) colour = mix(gold, bronze, edge / 0.025f);
    return colour;
}

// --- The Amiga ball: a red and white checked sphere over a purple grid, and its gloss map ------

constexpr float ballU = 0.5f, ballV = 0.53f, ballRadius = 0.34f;

struct BallPoint {
    bool onBall;
    bool whiteSquare;
    float light;      // diffuse shading, 0 to 1
    float highlight;  // mirror gleam, 0 to 1
    float coverage;   // smooth edge of the ball
};

BallPoint ballAt(float u, float v)
{
    float x = (u - ballU) / ballRadius;
    float y = (v - ballV) / ballRadius;
    float r2 = x * x + y * y;
    BallPoint point{r2 < 1.0f, false, 0.0f, 0.0f, 1.0f - smoothstep(0.985f, 1.0f, r2)};
    if (!point.onBall) return point;
    float z = std::sqrt(1.0f - r2);

    // The ball leans to the right and is turned a little, as the famous one bounces.
    constexpr float tilt = -0.35f, turn = 0.3f;
    float xt = x * std::cos(tilt) - y * std::sin(tilt);
    float yt = x * std::sin(tilt) + y * std::cos(tilt);
    float longitude = std::atan2(xt, z) + turn;
    float latitude = std::asin(std::clamp(yt, -1.0f, 1.0f));
    int sector = static_cast<int>(std::floor(longitude / (pi / 8.0f)));
    int band = static_cast<int>(std::floor(latitude / (pi / 8.0f)));
    point.whiteSquare = ((sector + band) & 1) != 0;

    constexpr float lx = -0.45f, ly = 0.6f, lz = 0.66f;  // light from the upper left, in front
    float facing = std::max(0.0f, x * lx + y * ly + z * lz);
    point.light = 0.35f + 0.65f * facing;
    float mirror = 2.0f * facing * z - lz;  // z of the reflected light, seen from the front
    point.highlight = std::pow(std::max(0.0f, mirror), 40.0f);
    return point;
}

float gridLine(float u, float v)
{
    constexpr float cells = 12.0f, halfWidth = 0.06f;
    float fu = std::abs(u * cells - std::round(u * cells));
    float fv = std::abs(v * cells - std::round(v * cells));
    return 1.0f - smoothstep(halfWidth * 0.6f, halfWidth, std::min(fu, fv));
}

float ballShadow(float u, float v)
{
    float x = (u - ballU - 0.07f) / (ballRadius * 1.05f);
    float y = (v - ballV + 0.06f) / (ballRadius * 1.05f);
    return 1.0f - smoothstep(0.8f, 1.0f, x * x + y * y);
}

Colour paintAmigaBall(float u, float v)
{
    Colour colour = mix(Colour{0.62f, 0.62f, 0.66f}, Colour{0.70f, 0.70f, 0.74f}, v);
    colour = mix(colour, Colour{0.55f, 0.12f, 0.62f}, gridLine(u, v));
    colour = colour * (1.0f - 0.45f * ballShadow(u, v));

    BallPoint ball = ballAt(u, v);
    if (ball.onBall) {
        Colour paint = ball.whiteSquare ? Colour{0.96f, 0.96f, 0.96f} : Colour{0.86f, 0.05f, 0.08f};
        Colour lit = paint * ball.light + Colour{1, 1, 1} * (0.9f * ball.highlight);
        colour = mix(colour, lit, ball.coverage);
    }

    float edge = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
    if (edge < 0.015f) colour = Colour{0.25f, 0.05f, 0.3f};
    return colour;
}

// How strongly each place of the Amiga picture mirrors the light: the ball's lacquer most, its
// white squares more than the red, the grid's paint a little, the grey wall not at all.
Colour paintAmigaGloss(float u, float v)
{
    float gloss = 0.22f * gridLine(u, v) * (1.0f - ballShadow(u, v));
    BallPoint ball = ballAt(u, v);
    if (ball.onBall) {
        float lacquer = ball.whiteSquare ? 0.95f : 0.5f;
        gloss = gloss + (lacquer - gloss) * ball.coverage;
    }
    return {gloss, gloss, gloss};
}

// --- The background that no phase draws: a small purple plasma ---------------------------------

Colour paintPlasma(float u, float v)
{
    float p = std::sin(u * 9.0f) + std::sin(v * 7.0f + 1.3f) + std::sin((u + v) * 6.0f) +
              std::sin(std::hypot(u - 0.5f, v - 0.5f) * 14.0f);
    float t = 0.5f + 0.125f * p;
    return {0.35f + 0.3f * std::sin(t * pi * 2.0f), 0.15f + 0.1f * t,
            0.45f + 0.35f * std::cos(t * pi)};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures SHOW_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    // A cube face shows at most about 450 pixels wide on the 1600 x 900 screen, so 256 x 256
    // pictures look as good as larger ones there, decode and upload in a quarter of the time, and
    // are mostly magnified, which the rasteriser samples from one mipmap level instead of two.
    // All pictures keep three channels, the format whose mipmap code the driver builds once at
    // start-up: a grey one-channel gloss map would cost a second build. The background is never
    // drawn, so its file only has to decode, to three-channel rows that fit an unpack alignment of
    // 4 (16 x 3 bytes do). Unfiltered rows decode fastest.
    stbi_write_force_png_filter = 0;
    bool written = writePicture(folder + "/" + cubePictureFileName, 256, paintLoveLogo) &&
                   writePicture(folder + "/" + amigaPictureFileName, 256, paintAmigaBall) &&
                   writePicture(folder + "/" + blackPictureFileName, 256, paintAmigaGloss) &&
                   writePicture(folder + "/" + backgroundPictureFileName, 16, paintPlasma);
    if (!written) {
        std::fprintf(stderr, "make_pictures: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
