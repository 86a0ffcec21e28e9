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

in vec3 worldPosition;
in vec3 worldNormal;
in vec2 surfaceCoord;

uniform Material material;
uniform Light light;
uniform vec3 viewPos;

out vec4 fragColour;

void main()
{
    vec3 picture = texture(material.diffuse, surfaceCoord).rgb;
    vec3 normal = normalize(worldNormal);
    vec3 toLight = normalize(light.position - worldPosition);
    vec3 toEye = normalize(viewPos - worldPosition);

    float facing = dot(normal, toLight);
    float diffuse = max(facing, 0.0);
    // A face turned away from the light gets no highlight, whatever the mirror direction says.
    float highlight = step(0.0, facing) *
                      pow(max(dot(reflect(-toLight, normal), toEye), 0.0), material.shininess);

    // The bronze ambient's hue would turn the picture brown in the shade; its summed strength
    // keeps the picture's own colours there, so faces turned away from the lamp still show it.
    float shade = material.ambient.r + material.ambient.g + material.ambient.b;

    vec3 colour = light.ambient * shade * picture
                + light.diffuse * diffuse * picture
                + light.specular * highlight * material.specular;
    fragColour = vec4(colour, 1.0);
}
