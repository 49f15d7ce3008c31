#include "fuzz.h"

#include <unistd.h>

#include <system_error>

namespace kiertola::fuzz {

namespace {
// Removed when the process ends normally; a crashed run leaves it for a look.
struct Scratch {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kiertola-fuzz-" + std::to_string(getpid()));
    Scratch() { std::filesystem::create_directories(dir); }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};
}  // namespace

std::filesystem::path ScratchDirectory() {
    static const Scratch scratch;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.dir, ec))
        std::filesystem::remove_all(entry, ec);
    return scratch.dir;
}

}  // namespace kiertola::fuzz
