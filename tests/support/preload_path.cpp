// Library paths for LD_PRELOAD.
#include "tests/support/preload_path.h"

#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <mutex>

namespace {

constexpr int firstPreloadDescriptor = 100;

}  // namespace

std::string preloadablePath(const std::string& library)
{
    if (library.find_first_of(" :") == std::string::npos) return library;
    static std::mutex lock;
    static std::map<std::string, std::string> opened;  // one descriptor per library, for the process's life
    std::lock_guard<std::mutex> guard(lock);
    auto found = opened.find(library);
    if (found != opened.end()) return found->second;
    const int opening = open(library.c_str(), O_RDONLY);
    if (opening < 0) return "";
    // Moved well above the low descriptors that the scripts under test open for themselves (the
    // capture's pipes are 3 to 5), which would otherwise take the library's place in their children.
    const int descriptor = fcntl(opening, F_DUPFD, firstPreloadDescriptor);
    close(opening);
    if (descriptor < 0) return "";
    return opened[library] = "/proc/self/fd/" + std::to_string(descriptor);
}
