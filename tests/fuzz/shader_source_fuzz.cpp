// Shader source loading: whatever bytes the two files hold (the input split at its first NUL) are
// read back whole and unchanged, vertex file first.
#include "render/shader_program.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string stem = "/tmp/shader-fuzz-" + std::to_string(getpid());
    static const std::string vertexPath = stem + ".vs";
    static const std::string fragmentPath = stem + ".fs";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t split = std::min(bytes.find('\0'), bytes.size());
    const std::string vertex = bytes.substr(0, split);
    const std::string fragment = split < bytes.size() ? bytes.substr(split + 1) : "";
    std::ofstream(vertexPath, std::ios::binary | std::ios::trunc) << vertex;
    std::ofstream(fragmentPath, std::ios::binary | std::ios::trunc) << fragment;
    const ShaderSources sources = readShaderSources(vertexPath.c_str(), fragmentPath.c_str());
    std::remove(vertexPath.c_str());
    std::remove(fragmentPath.c_str());
    if (sources.vertex != vertex || sources.fragment != fragment) std::abort();
    return 0;
}
