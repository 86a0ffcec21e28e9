#version 330 core
// Lit cube of the closing scene: Phong lighting with a diffuse map and a specular map.

struct Material {
    sampler2D diffuse;   // texture unit 0
    sampler2D specular;  // texture unit 1: how strongly each texel mirrors the light
    float shininess;
};

struct Light {
    vec3 position;
    vec3 ambient;
    vec3 diffuse;
    vec3 specular;
};

in vec3 worldPosition;
in vec3 worldNormal;
in vec2 surfaceCoord;

uniform Material material;
uniform Light light;
uniform vec3 viewPos;

out vec4 fragColour;

void main()
{
    vec3 base = texture(material.diffuse, surfaceCoord).rgb;
    vec3 gloss = texture(material.specular, surfaceCoord).rgb;
    vec3 normal = normalize(worldNormal);
    vec3 toLight = normalize(light.position - worldPosition);
    vec3 toEye = normalize(viewPos - worldPosition);

    float facing = dot(normal, toLight);
    float diffuse = max(facing, 0.0);
    float highlight = step(0.0, facing) *
                      pow(max(dot(reflect(-toLight, normal), toEye), 0.0), material.shininess);

    vec3 colour = light.ambient * base + light.diffuse * diffuse * base
                + light.specular * highlight * gloss;
    fragColour = vec4(colour, 1.0);
}
