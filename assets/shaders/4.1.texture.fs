#version 330 core
// The picture on unit 0 tinted by the blended corner colours.

in vec3 cornerColour;
in vec2 pictureCoord;

uniform sampler2D picture;

out vec4 fragColour;

void main()
{
    fragColour = texture(picture, pictureCoord) * vec4(cornerColour, 1.0);
}
