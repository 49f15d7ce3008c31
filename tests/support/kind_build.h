// Building one kind of data file from an inline set-up, for the kinds' tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "data/kinds.h"

namespace kiertola::data {

using BuildFn = void (*)(BuildContext&, FileSet&);

struct Built {
    FileSet files;
    std::vector<Diagnostic> errors;
    std::vector<std::string> warnings;
    std::string AllErrors() const {
        std::string s;
        for (const auto& e : errors) s += e.file + ":" + std::to_string(e.line) + ": " + e.message + "\n";
        return s;
    }
    std::string AllWarnings() const {
        std::string s;
        for (const auto& w : warnings) s += w + "\n";
        return s;
    }
};

inline Built BuildKind(BuildFn build, const std::string& toml,
                       const std::filesystem::path& setupPath = "station.toml") {
    Built b;
    const toml::table setup = toml::parse(toml, setupPath.string());
    BuildContext ctx{setup, setupPath, b.errors, b.warnings};
    build(ctx, b.files);
    return b;
}

}  // namespace kiertola::data
