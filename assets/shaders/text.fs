#version 330 core
// The string's colour, with the glyph's coverage as alpha for the blending to mix it in.

in vec2 glyphCoord;

uniform sampler2D glyph;  // never set: unit 0, where the glyph is bound
uniform vec3 textColor;

out vec4 fragColour;

void main()
{
    fragColour = vec4(textColor, texture(glyph, glyphCoord).r);
}
