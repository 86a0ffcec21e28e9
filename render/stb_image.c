/* The PNG decoder where no stb library is linked (the browser page, Windows): Debian's stb_image header, compiled in. */
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
