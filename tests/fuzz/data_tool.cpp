/*
 * Gives the fuzz tests their file handling: it splits one input into a setup text and named source
 * files, writes file sets into a directory, and runs the build or the dump there.
 */
#include "data_tool.h"

#include <fstream>

namespace kiertola::fuzz {

void WriteFiles(const std::filesystem::path& dir, const data::FileSet& files) {
    std::filesystem::create_directories(dir);
    // Binary mode keeps the bytes as given. A file of the same name is replaced; others already in
    // the directory stay.
    for (const auto& [name, bytes] : files) std::ofstream(dir / name, std::ios::binary) << bytes;
}

data::BuildResult BuildIn(const std::filesystem::path& dir, std::string_view setup,
                          const data::FileSet& sources) {
    WriteFiles(dir, sources);
    return data::BuildFromSetupText(setup, dir / "station.toml");
}

data::DumpResult DumpIn(const std::filesystem::path& dir, const data::FileSet& files) {
    WriteFiles(dir, files);
    return data::DumpDirectory(dir);
}

namespace {
bool FileNameOk(std::string_view name) {
    // "station.toml" is refused because BuildIn passes that path for the setup; without separators
    // among the allowed characters, a name stays inside the directory.
    if (name.empty() || name == "." || name == ".." || name == "station.toml") return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-')) return false;
    return true;
}
}  // namespace

SetupInput SplitSetupInput(std::string_view input) {
    constexpr std::string_view kMark = "#--- ";
    SetupInput out;
    std::string* current = &out.setup;
    while (!input.empty()) {
        const std::size_t end = input.find('\n');
        // The line keeps its newline, so the parts hold the input's bytes unchanged.
        const std::string_view line = input.substr(0, end == std::string_view::npos ? input.size() : end + 1);
        input.remove_prefix(line.size());
        if (line.starts_with(kMark)) {
            std::string_view name = line.substr(kMark.size());
            while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.remove_suffix(1);
            if (FileNameOk(name)) {
                current = &out.sources[std::string(name)];
                // A repeated name starts afresh, so its last section counts. A mark line with a
                // refused name falls through and stays as text of the current part.
                current->clear();
                continue;
            }
        }
        *current += line;
    }
    return out;
}

std::string Describe(const data::BuildResult& result) {
    std::string s;
    for (const auto& d : result.errors) s += "\n  " + FormatFault(d);
    return s;
}

}  // namespace kiertola::fuzz
