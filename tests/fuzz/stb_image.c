/* Debian's stb_image, compiled into the picture target so that the decoder is instrumented too.
   Allocations past 64 MiB fail, which stb_image reports as a failed load: a file that claims a
   huge picture or chunk would otherwise only test the allocator, and stall the search. */
#include <stdlib.h>

static void* limitedRealloc(void* block, size_t size)
{
    return size > ((size_t)64 << 20) ? NULL : realloc(block, size);
}

#define STBI_MALLOC(size) limitedRealloc(NULL, size)
#define STBI_REALLOC(block, size) limitedRealloc(block, size)
#define STBI_FREE(block) free(block)
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
