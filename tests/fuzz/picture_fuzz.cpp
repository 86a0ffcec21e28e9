// Picture loading as both loaders do it: decoded by stb_image (the file's own channels for the
// mipmapped loader, three for the background), then read by the GL upload with the format and
// unpack alignment the loaders choose. Every byte the upload would read is read here, so a choice
// that makes GL read past the decoded pixels shows as an AddressSanitizer report.
#include "render/texture.h"

#include <stb_image.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

int componentsOf(GLenum format)
{
    switch (format) {
    case GL_RED: return 1;
    case GL_RG: return 2;
    case GL_RGB: return 3;
    default: return 4;
    }
}

// What glTexImage2D reads for width x height pixels of `components` bytes under `alignment`:
// every row but the last padded to the alignment.
std::size_t bytesRead(int width, int height, int components, int alignment)
{
    const std::size_t row = static_cast<std::size_t>(width) * static_cast<std::size_t>(components);
    const std::size_t stride = (row + static_cast<std::size_t>(alignment) - 1) / alignment * alignment;
    return stride * static_cast<std::size_t>(height - 1) + row;
}

volatile unsigned sink;

void readAsTheUpload(const unsigned char* pixels, std::size_t count)
{
    unsigned sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum += pixels[i];
    sink = sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int length = static_cast<int>(size);
    int width = 0;
    int height = 0;
    int channels = 0;
    // Large pictures only test the allocator and slow the search down; leave them out.
    if (!stbi_info_from_memory(data, length, &width, &height, &channels) ||
        static_cast<long long>(width) * height > 1024 * 1024)
        return 0;

    // loadTextureFile: the file's channels, uploaded tightly packed (the glyph cache left the
    // unpack alignment at 1).
    unsigned char* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 0);
    if (pixels) {
        const GLenum format = textureFormat(channels);
        if (componentsOf(format) != channels) std::abort();
        readAsTheUpload(pixels, bytesRead(width, height, componentsOf(format), 1));
    }
    stbi_image_free(pixels);

    // loadBackgroundTexture: three channels, at the alignment chosen for its rows.
    pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 3);
    if (pixels) readAsTheUpload(pixels, bytesRead(width, height, 3, unpackAlignmentFor(width * 3)));
    stbi_image_free(pixels);
    return 0;
}
