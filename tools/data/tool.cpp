#include "data/tool.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/files.h"

namespace kiertola::data {

namespace {

bool SameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The files a station cannot do without: the tracker ends at start-up without them.
const std::set<std::string> kRequired = {"ASETUS.DTA", "ZAD.DTA", "RADAT.SAT", "ARVOT.TXT", "KARPISTE.DTA"};

void RunKinds(const toml::table& setup, const std::filesystem::path& setupPath, BuildResult& result,
              std::string_view only) {
    BuildContext ctx{setup, setupPath, result.errors, result.warnings};
    for (const auto& kind : AllKinds())
        if (only.empty() || only == kind.section) kind.build(ctx, result.files);
}

}  // namespace

const FileKind* KindByFileName(std::string_view name) {
    for (const auto& kind : AllKinds())
        if (SameNoCase(kind.fileName, name)) return &kind;
    return nullptr;
}

std::string FormatDiagnostic(const Diagnostic& d) {
    std::string s = d.file;
    if (d.line > 0) s += ":" + std::to_string(d.line);
    return s + ": " + d.message;
}

std::string FormatProblem(const Problem& p) {
    std::string s = p.file;
    if (p.record >= 0) s += " record " + std::to_string(p.record);
    if (!p.field.empty()) s += " field " + p.field;
    return s + ": " + p.what;
}

BuildResult BuildFromSetupText(std::string_view text, const std::filesystem::path& setupPath) {
    BuildResult result;
    toml::table setup;
    try {
        setup = toml::parse(text, setupPath.string());
    } catch (const toml::parse_error& e) {
        result.errors.push_back(
            {setupPath.string(), static_cast<int>(e.source().begin.line), std::string(e.description())});
        return result;
    }
    for (const auto& [key, node] : setup) {
        const bool known = std::any_of(AllKinds().begin(), AllKinds().end(),
                                       [&](const FileKind& k) { return key.str() == k.section; });
        if (!known)
            result.errors.push_back({setupPath.string(), static_cast<int>(node.source().begin.line),
                                     "unknown section \"" + std::string(key.str()) + "\""});
    }
    if (!result.ok()) return result;
    RunKinds(setup, setupPath, result, {});
    if (!result.ok()) result.files.clear();
    return result;
}

BuildResult BuildFromSetupFile(const std::filesystem::path& setupPath) {
    const auto text = ReadWholeFile(setupPath);
    if (!text) {
        BuildResult result;
        result.errors.push_back({setupPath.string(), 0, "cannot read the set-up file"});
        return result;
    }
    return BuildFromSetupText(*text, setupPath);
}

BuildResult BuildSection(const toml::table& setup, const std::filesystem::path& setupPath,
                         std::string_view section) {
    BuildResult result;
    RunKinds(setup, setupPath, result, section);
    if (!result.ok()) result.files.clear();
    return result;
}

bool WriteFileSet(const std::filesystem::path& dir, const FileSet& files, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir)) {
        error = "cannot make the directory " + dir.string();
        return false;
    }
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> staged;
    auto discard = [&] {
        for (const auto& [temp, target] : staged) std::filesystem::remove(temp, ec);
    };
    for (const auto& [name, bytes] : files) {
        const auto target = dir / name;
        const auto temp = StageFile(target, bytes);
        if (!temp) {
            error = "cannot write " + target.string();
            discard();
            return false;
        }
        staged.emplace_back(*temp, target);
    }
    for (const auto& [temp, target] : staged) {
        std::filesystem::rename(temp, target, ec);
        if (ec) {
            error = "cannot rename " + temp.string() + " to " + target.string() + ": " + ec.message();
            discard();
            return false;
        }
        // A file of the same name in other letter case would shadow or double the new one.
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
            const std::string other = entry.path().filename().string();
            if (other != target.filename().string() && SameNoCase(other, target.filename().string()))
                std::filesystem::remove(entry.path(), ec);
        }
    }
    return true;
}

DumpResult DumpDirectory(const std::filesystem::path& dir) {
    DumpResult result;
    result.setup = "# Station set-up dumped by kiertola-data from " + dir.string() + "\n";
    const Files files(dir);
    DumpContext ctx{result.sideFiles};
    for (const auto& kind : AllKinds()) {
        const auto path = files.Resolve(kind.fileName);
        if (!path) continue;
        const auto bytes = ReadWholeFile(*path);
        if (!bytes) continue;
        result.setup += "\n# " + std::string(kind.fileName) + "\n" + kind.dump(*bytes, ctx);
        result.dumped.push_back(kind.fileName);
    }
    return result;
}

bool DumpFile(const std::filesystem::path& file, DumpResult& out) {
    const FileKind* kind = KindByFileName(file.filename().string());
    if (!kind) return false;
    const auto bytes = ReadWholeFile(file);
    if (!bytes) return false;
    DumpContext ctx{out.sideFiles};
    out.setup += "# " + std::string(kind->fileName) + "\n" + kind->dump(*bytes, ctx);
    out.dumped.push_back(kind->fileName);
    return true;
}

CheckResult CheckDirectory(const std::filesystem::path& dir) {
    CheckResult result;
    const Files files(dir);
    for (const auto& kind : AllKinds()) {
        const auto path = files.Resolve(kind.fileName);
        if (!path) {
            if (kRequired.count(kind.fileName))
                result.problems.push_back(
                    {kind.fileName, -1, "", "missing: the tracker cannot start without it"});
            else
                result.notes.push_back(std::string(kind.fileName) + ": not present (optional)");
            continue;
        }
        const auto bytes = ReadWholeFile(*path);
        if (!bytes) {
            result.problems.push_back({kind.fileName, -1, "", "cannot be read"});
            continue;
        }
        kind.check(*bytes, result.problems);
    }
    return result;
}

}  // namespace kiertola::data
