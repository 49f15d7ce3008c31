/*
 * Finds the demo's sources beside a program, builds the station's files from them and adds
 * tracking tables computed from those same files. The tables need files on disk, so the built set
 * goes through a scratch folder that lasts until MakeDemo returns. FilesReplaced is separate: it
 * tells which names in a target folder the set would replace.
 */
#include "data/demo_command.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <system_error>

#include "data/tables_command.h"
#include "kiertola_version.h"

namespace kiertola::data {

namespace fs = std::filesystem;

namespace {

std::string UpperCase(std::string text) {
    // std::toupper is undefined for negative values, which a plain char can hold, hence the cast.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A private folder for the built files, from which the tables are made;
// removed with everything in it when it goes out of scope.
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "kiertola-demo-XXXXXX").string();
        // mkdtemp writes the final name over the X's in pattern. On failure path_ stays empty,
        // which MakeDemo tests for.
        if (!ec && ::mkdtemp(pattern.data())) path_ = pattern;
    }
    // A copy would delete the folder while the other object still used it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

}  // namespace

std::vector<fs::path> DemoSourceFolders(const fs::path& programDir) {
    return {(programDir / KIERTOLA_DEMO_FROM_PROGRAM).lexically_normal(),
            (programDir / KIERTOLA_DEMO_IN_BUILD_TREE).lexically_normal()};
}

std::optional<fs::path> FindDemoSources(const fs::path& programDir) {
    for (const fs::path& folder : DemoSourceFolders(programDir)) {
        std::error_code ec;
        // An error, such as a missing folder, counts as no set-up here, and the next folder is
        // tried.
        if (fs::is_regular_file(folder / kDemoSetup, ec)) return folder;
    }
    return std::nullopt;
}

BuildResult MakeDemo(const fs::path& sources) {
    BuildResult result = BuildFromSetupFile(sources / kDemoSetup);
    if (!result.ok()) return result;
    // The tables are made from the station's files as the tracker reads them.
    const ScratchFolder scratch;
    if (scratch.path().empty()) {
        result.errors.push_back(Fault("cannot make a temporary folder for the demo's tracking tables"));
        return result;
    }
    // Must come before MakeTables, which is pointed at this folder.
    if (const Result<void> written = WriteFileSet(scratch.path(), result.files); !written) {
        result.errors.push_back(written.fault());
        return result;
    }
    TablesOptions tables;
    tables.dir = scratch.path();
    tables.days = kDemoTableDays;
    tables.from = kDemoTablesFrom;
    const TablesResult made = MakeTables(tables, LocalDateTime{});
    result.errors.insert(result.errors.end(), made.errors.begin(), made.errors.end());
    result.warnings.insert(result.warnings.end(), made.warnings.begin(), made.warnings.end());
    result.files.insert(made.files.begin(), made.files.end());
    return result;
}

std::vector<std::string> FilesReplaced(const fs::path& dir, const FileSet& files) {
    std::vector<std::string> replaced;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The match relies on upper-case keys in files; the name is reported as it is spelled on
        // disk.
        if (files.count(UpperCase(name)) > 0) replaced.push_back(name);
    }
    std::sort(replaced.begin(), replaced.end());
    return replaced;
}

}  // namespace kiertola::data
