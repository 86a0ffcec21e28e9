#version 330 core
// Lit cube of the cube show: Phong lighting of the face picture with a warm metallic highlight.

struct Material {
    vec3 ambient;
    // The face picture. Start-up gives this sampler texture unit 0, where the picture is bound
    // before every cube. The show also writes a colour to this name in every frame; a colour
    // does not fit a sampler, so GL refuses that write and the picture stays the surface colour.
    sampler2D diffuse;
    vec3 specular;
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
    vec3 picture = texture(material.diffuse, surfaceCoord).rgb;
    vec3 lightDirection = normalize(toLight);
    vec3 eyeDirection = normalize(toEye);

    float facing = dot(faceNormal, lightDirection);
    float diffuse = max(facing, 0.0);
    // A face turned away from the light gets no highlight, whatever the mirror direction says.
    float mirror = max(dot(reflect(-lightDirection, faceNormal), eyeDirection), 0.0);
    float highlight = step(0.0, facing) * pow(mirror, material.shininess);

    // The bronze ambient's hue would turn the picture brown in the shade; its summed strength
    // keeps the picture's own colours there, so faces turned away from the lamp still show it.
    float shade = material.ambient.r + material.ambient.g + material.ambient.b;

    vec3 colour = light.ambient * shade * picture
                + light.diffuse * diffuse * picture
                + light.specular * highlight * material.specular;
    fragColour = vec4(colour, 1.0);
}
