#version 330 core
// The lamp's colour. Its components swing between -1 and 1; mapped onto 0 to 1 the lamp keeps
// shining in changing colours instead of going black for half of each swing.

uniform vec3 LampColor;

out vec4 fragColour;

void main()
{
    fragColour = vec4(0.5 + 0.5 * LampColor, 1.0);
}
