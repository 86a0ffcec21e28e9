/* The page's PNG decoder: Debian's stb_image header, compiled in, as no shared library exists there. */
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
