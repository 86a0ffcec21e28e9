#version 330 core
// Vertex stage of both lit, textured cube programs: world-space position and normal for the
// per-fragment lighting, and the face's texture coordinate.

layout (location = 0) in vec3 position;
layout (location = 1) in vec3 normal;
layout (location = 2) in vec2 textureCoord;

uniform mat4 projection;
uniform mat4 view;
uniform mat4 model;

out vec3 worldPosition;
out vec3 worldNormal;
out vec2 surfaceCoord;

void main()
{
    vec4 world = model * vec4(position, 1.0);
    worldPosition = world.xyz;
    // Every cube of the show is scaled the same along all axes, so the model matrix itself keeps
    // normals perpendicular; the fragment stage normalises them.
    worldNormal = mat3(model) * normal;
    surfaceCoord = textureCoord;
    gl_Position = projection * view * world;
}
