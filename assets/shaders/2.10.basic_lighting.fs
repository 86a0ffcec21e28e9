#version 330 core
// Lit cube of the closing scene: Phong lighting with a diffuse map and a specular map.

struct Material {
    sampler2D diffuse;   // texture unit 0
    sampler2D specular;  // texture unit 1, grey: how strongly each texel mirrors the light
    float shininess;
};

struct Light {
    vec3 position;
    vec3 ambient;
    vec3 diffuse;
    vec3 specular;
};

in vec3 toLight;
in vec3 toEye;
flat in vec3 faceNormal;
in vec2 surfaceCoord;

uniform Material material;
uniform Light light;

out vec4 fragColour;

void main()
{
    vec3 base = texture(material.diffuse, surfaceCoord).rgb;
    float gloss = texture(material.specular, surfaceCoord).r;
    vec3 lightDirection = normalize(toLight);
    vec3 eyeDirection = normalize(toEye);

    float facing = dot(faceNormal, lightDirection);
    float diffuse = max(facing, 0.0);
    float mirror = max(dot(reflect(-lightDirection, faceNormal), eyeDirection), 0.0);
    float highlight = step(0.0, facing) * pow(mirror, material.shininess);

    vec3 colour = light.ambient * base + light.diffuse * diffuse * base
                + light.specular * highlight * gloss;
    fragColour = vec4(colour, 1.0);
}
