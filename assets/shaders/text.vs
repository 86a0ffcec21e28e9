#version 330 core
// One glyph quad: pixel position in the 1600x900 text space, and the glyph's texture coordinate.

layout (location = 0) in vec4 positionAndCoord;  // x, y, u, v

uniform mat4 projection;

out vec2 glyphCoord;

void main()
{
    gl_Position = projection * vec4(positionAndCoord.xy, 0.0, 1.0);
    glyphCoord = positionAndCoord.zw;
}
