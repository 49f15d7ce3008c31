// Building, dumping and checking one kind of data file from inline texts, for
// the kinds' tests.
#pragma once

#include <toml++/toml.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "data/kinds.h"

namespace kiertola {

// Faults print as the tool prints them.
inline void PrintTo(const SourceFault& f, std::ostream* os) {
    *os << FormatFault(f);
}

namespace data {

// One fault per line, as the tool prints them.
inline std::string Listed(const Faults& faults) {
    std::string s;
    for (const auto& f : faults) s += FormatFault(f) + "\n";
    return s;
}

struct Built {
    FileSet files;
    Faults errors;
    Faults warnings;
    std::string AllErrors() const { return Listed(errors); }
    std::string AllWarnings() const { return Listed(warnings); }
};

inline Built BuildKind(const FileKind& kind, const std::string& toml,
                       const std::filesystem::path& setupPath = "station.toml") {
    Built b;
    const toml::table setup = toml::parse(toml, setupPath.string());
    BuildContext ctx{setup, setupPath, b.errors, b.warnings};
    kind.Build(ctx, b.files);
    return b;
}

inline std::string Dump(const FileKind& kind, const std::string& bytes) {
    FileSet side;
    DumpContext ctx{side};
    return kind.Dump(bytes, ctx);
}

inline Faults Check(const FileKind& kind, const std::string& bytes) {
    Faults problems;
    kind.Check(bytes, problems);
    return problems;
}

// A problem at a record (or, with record -1, at a line of a text file when
// `line` is given) of the field, whose message holds `what`.
inline bool Has(const Faults& problems, int record, const std::string& field, const std::string& what,
                int line = 0) {
    for (const auto& p : problems)
        if (p.record == record && p.line == line && p.field == field &&
            p.message.find(what) != std::string::npos)
            return true;
    return false;
}

}  // namespace data
}  // namespace kiertola
