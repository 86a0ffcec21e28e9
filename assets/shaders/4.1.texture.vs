#version 330 core
// The textured quad's program: position, a colour per corner and a texture coordinate.

layout (location = 0) in vec3 position;
layout (location = 1) in vec3 colour;
layout (location = 2) in vec2 textureCoord;

out vec3 cornerColour;
out vec2 pictureCoord;

void main()
{
    gl_Position = vec4(position, 1.0);
    cornerColour = colour;
    pictureCoord = textureCoord;
}
