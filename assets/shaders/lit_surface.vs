#version 330 core
// Vertex stage of both lit, textured cube programs: the vectors to the light and to the eye for the
// per-fragment lighting, the face's normal and its texture coordinate. Faces turned away from the
// eye are dropped here.

layout (location = 0) in vec3 position;
layout (location = 1) in vec3 normal;
layout (location = 2) in vec2 textureCoord;

struct Light {
    vec3 position;
    vec3 ambient;
    vec3 diffuse;
    vec3 specular;
};

uniform mat4 projection;
uniform mat4 view;
uniform mat4 model;
uniform Light light;
uniform vec3 viewPos;

out vec3 toLight;
out vec3 toEye;
flat out vec3 faceNormal;
out vec2 surfaceCoord;

// Outside the screen on every side: a triangle with all three corners here is never rasterised.
const vec4 dropped = vec4(2.0, 2.0, 2.0, 1.0);

void main()
{
    vec4 world = model * vec4(position, 1.0);
    // Every cube of the show is scaled the same along all axes, so the model matrix itself keeps
    // normals perpendicular, and a face's normal is the same at all its corners.
    vec3 outward = mat3(model) * normal;
    faceNormal = normalize(outward);
    // Both vectors change linearly across a face, so interpolating them gives exactly what the
    // fragment stage would get from the interpolated position.
    toLight = light.position - world.xyz;
    toEye = viewPos - world.xyz;
    surfaceCoord = textureCoord;

    // The cubes are closed and the camera never comes inside one, so a face turned away from the
    // eye always lies behind the cube's own near faces: without culling, the rasteriser would shade
    // it only for the depth test to hide it. Every corner tests the face's centre (half the normal
    // out from the cube's centre), so all six corners of a face decide alike.
    vec3 faceCentre = (model * vec4(0.5 * normal, 1.0)).xyz;
    bool seen = dot(outward, viewPos - faceCentre) > 0.0;
    gl_Position = seen ? projection * view * world : dropped;
}
