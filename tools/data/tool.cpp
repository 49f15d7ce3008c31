/*
 * Builds data files from a TOML set-up or TLE sources, updates element sets, and writes, dumps and
 * checks directories of data files. Building and updating work in memory and return a file set
 * beside their errors, with no files when there is an error; WriteFileSet is the step that then
 * changes the directory. What is particular to one format sits behind the FileKind entries of
 * AllKinds, which the build, dump and check loops walk. Faults are mostly gathered in lists rather
 * than ending the work at the first, so that one run can report several.
 */
#include "data/tool.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

#include "data/download.h"
#include "data/setup_reader.h"
#include "orbit/elements_file.h"
#include "orbit/tle_file.h"
#include "platform/files.h"

namespace kiertola::data {

namespace fs = std::filesystem;

namespace {

// The largest set-up file read; a station's set-up is a few kilobytes.
constexpr std::size_t kSetupLimit = std::size_t{1} << 20;

// An empty section name runs every kind. No result is looked at between the builders, so a fault
// in one kind does not keep the next from adding its own.
void RunKinds(BuildContext& ctx, BuildResult& result, std::string_view only) {
    for (const FileKind* kind : AllKinds())
        if (only.empty() || only == kind->section) kind->Build(ctx, result.files);
}

// A fault found in the built bytes, reported at the set-up table that made
// the record (its key's line) when that is known.
SourceFault AtOrigin(const BuildContext& ctx, const SourceFault& fault) {
    // Origins are found by file and then by record number, or by line number for a fault without a
    // record (a negative one). A fault with no known origin is returned as it came.
    const auto file = ctx.origins.find(fault.file);
    if (file == ctx.origins.end()) return fault;
    const auto origin = file->second.find(fault.record >= 0 ? fault.record : fault.line);
    if (origin == file->second.end()) return fault;
    const toml::node* at = origin->second;
    // Points at the field's own key where the table has it, and otherwise stays at the table: a
    // fault in a field the set-up left out is reported at the table's line.
    if (const auto* table = at->as_table(); table && table->get(fault.field)) at = table->get(fault.field);
    return ctx.At(at, FormatFault(fault));
}

// What a complete build adds: a warning for each file the tracker needs that
// the set-up does not make, and for each satellite name RADAT.SAT lacks.
void WarnAboutTheWhole(const BuildContext& ctx, BuildResult& result) {
    for (const FileKind* kind : AllKinds())
        if (kind->required && !result.files.count(kind->fileName))
            result.warnings.push_back(ctx.At(nullptr, std::string("the set-up makes no ") + kind->fileName +
                                                          " (section " + kind->section +
                                                          "): the tracker cannot start without it"));
    // These two look at the finished bytes, so their faults name records of data files; AtOrigin
    // turns them into places in the set-up.
    for (const SourceFault& f : UnknownSatellites(result.files)) result.warnings.push_back(AtOrigin(ctx, f));
    for (const SourceFault& f : OrbitModelWarnings(result.files)) result.warnings.push_back(AtOrigin(ctx, f));
}

BuildResult Build(const toml::table& setup, const fs::path& setupPath, std::string_view only,
                  bool commandLine, const FileSet* downloaded = nullptr) {
    BuildResult result;
    // The kinds report through ctx into this result's own lists, which is what the ok() test after
    // the run reads.
    BuildContext ctx{setup, setupPath, result.errors, result.warnings};
    ctx.commandLine = commandLine;
    ctx.downloaded = downloaded;
    RunKinds(ctx, result, only);
    // One error withholds all files, those of the kinds that succeeded too, so that a caller
    // cannot write half a set. The warnings gathered so far stay.
    if (!result.ok()) {
        result.files.clear();
        return result;
    }
    // A build of one section leaves the other files out on purpose, so warnings about missing
    // files would be wrong there.
    if (only.empty()) WarnAboutTheWhole(ctx, result);
    return result;
}

// The path of a data file of the directory by its DOS name; a fault when an
// entry of that name is there but is no regular file (a FIFO, a directory).
Result<std::optional<fs::path>> Locate(const Files& files, const char* name) {
    if (auto path = files.Resolve(name)) return std::optional<fs::path>(*path);
    std::error_code ec;
    const fs::path exact = files.Directory() / name;
    // symlink_status looks at the entry itself, so a link whose target is gone still counts as
    // there and gives the fault, not the empty result of a missing file.
    if (fs::symlink_status(exact, ec).type() != fs::file_type::not_found && !ec) {
        SourceFault f;
        f.file = name;
        f.message = "is not a regular file: it is not read";
        return f;
    }
    return std::optional<fs::path>();
}

SourceFault Named(const char* name, SourceFault fault) {
    fault.file = name;
    return fault;
}

// A hidden name beside a file: ".NAME" + tag. (Appended piece by piece: GCC 12
// warns falsely, -Wrestrict, about "." + a string.)
fs::path HiddenName(const fs::path& file, const std::string& tag) {
    std::string name = ".";
    name += file.filename().string();
    name += tag;
    return file.parent_path() / name;
}

// A hidden name beside the target for the file it replaces, taken by a hard
// link so that the target's old bytes stay reachable while it is replaced.
std::optional<fs::path> LinkAside(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The process number and the counter keep names apart between processes and threads:
        // RADAT.SAT in process 812 gives .RADAT.SAT.old812-0 first. A name left behind by an
        // earlier process makes link fail with EEXIST, and the next attempt takes the next number.
        const fs::path aside = HiddenName(
            target, ".old" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)));
        if (::link(target.c_str(), aside.c_str()) == 0) return aside;
        if (errno != EEXIST) break;
    }
    // A file system without hard links: a copy of the old bytes does the same.
    const auto bytes = ReadRegularFile(target, std::size_t{1} << 30);
    // An old file that cannot be read, or is larger than 1 GiB, cannot be kept; WriteFileSet then
    // stops before replacing it.
    if (!bytes) return std::nullopt;
    return StageFile(HiddenName(target, ".old"), *bytes);
}

}  // namespace

const FileKind* KindByFileName(std::string_view name) {
    for (const FileKind* kind : AllKinds())
        if (SameNoCase(kind->fileName, name)) return kind;
    return nullptr;
}

BuildResult BuildFromSetupText(std::string_view text, const fs::path& setupPath) {
    BuildResult result;
    toml::table setup;
    try {
        setup = toml::parse(text, setupPath.string());
    } catch (const toml::parse_error& e) {
        SourceFault f;
        f.file = setupPath.string();
        f.line = static_cast<int>(e.source().begin.line);
        f.message = EscapeControls(e.description());
        result.errors.push_back(std::move(f));
        return result;
    }
    // RunKinds walks the known kinds, not the table's keys, so a misspelt section would be passed
    // over in silence without this loop. Each unknown one is reported, and the build starts only
    // when there is none.
    for (const auto& [key, node] : setup) {
        const std::string_view name = key.str();  // clang 14 cannot capture a structured binding
        if (std::none_of(AllKinds().begin(), AllKinds().end(),
                         [name](const FileKind* k) { return name == k->section; })) {
            SourceFault f;
            f.file = setupPath.string();
            f.line = static_cast<int>(node.source().begin.line);
            f.message = "unknown section " + Quoted(name);
            result.errors.push_back(std::move(f));
        }
    }
    if (!result.ok()) return result;
    return Build(setup, setupPath, {}, false);
}

BuildResult BuildFromSetupFile(const fs::path& setupPath) {
    const auto text = ReadRegularFile(setupPath, kSetupLimit);
    if (!text) {
        BuildResult result;
        result.errors.push_back(text.fault());
        return result;
    }
    return BuildFromSetupText(*text, setupPath);
}

// A section that no kind has gives neither files nor errors, since the names are not checked on
// this way; an empty one would build every kind.
BuildResult BuildSection(const toml::table& setup, const fs::path& setupPath, std::string_view section) {
    return Build(setup, setupPath, section, false);
}

Result<Selection> ParseSelection(const std::string& text) {
    // "NAME", "NUMBER", or either followed by "=STORED NAME".
    const std::size_t equals = text.rfind('=');
    Selection s;
    // The last = divides the text, so "A=B=ISS" selects A=B and stores it as ISS. Without an = the
    // position is npos, and substr takes the whole text.
    s.name = text.substr(0, equals);
    if (s.name.empty()) return Fault("give a satellite's name or catalogue number");
    if (s.name.find_first_not_of("0123456789") == std::string::npos) {
        // The text holds nothing but digits here, so the conversion can fail only on size, above
        // 9223372036854775807. The digits stay in s.name as well.
        int64_t number = 0;
        const auto [end, ec] = std::from_chars(s.name.data(), s.name.data() + s.name.size(), number);
        if (ec != std::errc{} || end != s.name.data() + s.name.size())
            return Fault("no catalogue number is that large");
        s.number = number;
    }
    if (equals != std::string::npos) {
        if (equals + 1 == text.size()) return Fault("give the name to store after the =");
        s.as = text.substr(equals + 1);
    }
    return s;
}

BuildResult ImportTle(const std::vector<std::string>& tleFiles, const std::vector<Selection>& selections,
                      int timeoutSeconds) {
    BuildResult result;
    FileSet downloaded;
    for (const std::string& source : tleFiles) {
        // An address given twice is not fetched again once it has succeeded. Local files are
        // passed over here and left to the build.
        if (!IsDownloadAddress(source) || downloaded.count(source)) continue;
        auto text = Download(source, {timeoutSeconds, kTleFileLimit});
        if (text)
            downloaded[source] = std::move(text).value();
        else
            result.errors.push_back(text.fault());
    }
    if (!result.ok()) return result;
    // The command line is made into a set-up table and takes the same way as a set-up file,
    // limited to the elements section. Build gets a pointer to the downloads, so they must live
    // until it returns.
    return Build(ImportSetup(tleFiles, selections), "command line", kElementsKind.section, true, &downloaded);
}

Result<void> KeepsEverySatellite(const fs::path& dir, std::string_view elements) {
    const Files files(dir);
    const auto path = files.Resolve(kElementsFile);
    if (!path) return {};
    const auto bytes = ReadRegularFile(*path, kTypedFileLimit);
    // A file that is there but unreadable is a refusal, unlike a missing one: what would be lost
    // cannot be told.
    if (!bytes) {
        SourceFault f = bytes.fault();
        f.file = path->string();
        f.message = "cannot be read to see which satellites it holds: it " + f.message +
                    "; --replace replaces it all the same";
        return f;
    }
    const std::vector<std::string> held = StoredNames(*bytes);
    const std::vector<std::string> kept = StoredNames(elements);
    std::string dropped;
    std::size_t count = 0;
    for (const std::string& name : held) {
        // Names are compared exactly, so a satellite stored under a new name counts as dropped.
        // With three names held and one of them in the new file, the message says 3 held and 2
        // dropped.
        if (std::find(kept.begin(), kept.end(), name) != kept.end()) continue;
        dropped += (count++ ? ", " : "") + Shown(name);
    }
    if (count == 0) return {};
    SourceFault f;
    f.file = path->string();
    f.message = "holds " + std::to_string(held.size()) + " satellites, and the new RADAT.SAT would drop " +
                std::to_string(count) + " of them: " + dropped +
                ". To refresh the element sets of the satellites it holds: kiertola-data update " +
                EscapeControls(dir.string()) + " --from TLE...; to replace it all the same: --replace";
    return f;
}

UpdateResult Update(const fs::path& dir, const std::vector<std::string>& sources,
                    const std::vector<Selection>& selections, int timeoutSeconds) {
    UpdateResult result;
    const Files files(dir);
    const auto located = Locate(files, kElementsFile);
    // Two cases end here: a fault from Locate, which keeps its own message, and an empty path for
    // a file that is not there, which gets the advice below.
    if (!located || !*located) {
        SourceFault f = located ? SourceFault() : located.fault();
        if (located)
            f.message =
                "not found: update refreshes the element sets of an elements file; import-tle or build makes "
                "one";
        f.file = (dir / kElementsFile).string();
        result.errors.push_back(std::move(f));
        return result;
    }
    // Points into located, which therefore has to stay alive and unchanged to the end of the
    // function.
    const fs::path* path = &**located;
    const auto elements = ReadRegularFile(*path, kTypedFileLimit);
    if (!elements) {
        SourceFault f = elements.fault();
        f.file = path->string();
        result.errors.push_back(std::move(f));
        return result;
    }
    // Tested before the sources are read, so that a file with nothing to update costs no download.
    if (StoredNames(*elements).empty()) {
        SourceFault f;
        f.file = path->string();
        f.message = "holds no satellite: there is nothing to update";
        result.errors.push_back(std::move(f));
        return result;
    }
    std::vector<TleText> texts;
    // A source that fails does not end the loop; the test after RADAT.TLE is read stops the update
    // with all the faults together.
    for (const std::string& source : sources) {
        auto text = IsDownloadAddress(source) ? Download(source, {timeoutSeconds, kTleFileLimit})
                                              : ReadRegularFile(source, kTleFileLimit);
        if (text) {
            texts.push_back({source, std::move(text).value()});
        } else if (IsDownloadAddress(source)) {
            result.errors.push_back(text.fault());
        } else {
            SourceFault f;
            f.file = "command line";
            f.message = "cannot read the TLE file " + source + ": it " + text.fault().message;
            result.errors.push_back(std::move(f));
        }
    }
    // RADAT.TLE follows the sets; one that is there but cannot be read stops the update.
    std::optional<std::string> lines;
    if (const auto linesPath = Locate(files, kTleFile); !linesPath) {
        result.errors.push_back(linesPath.fault());
    } else if (*linesPath) {
        auto text = ReadRegularFile(**linesPath, kTleLinesKind.maxBytes);
        if (text)
            lines = std::move(text).value();
        else
            result.errors.push_back(Named(kTleFile, text.fault()));
    }
    if (!result.errors.empty()) return result;
    ElementsUpdate update = UpdateElementSets(*elements, texts, selections, lines);
    result.errors = std::move(update.errors);
    // Taken before the errors are tested, so that the caller has the state of the slots even when
    // the update fails.
    result.slots = std::move(update.slots);
    if (!result.errors.empty()) return result;
    // Only changed files enter the set: when nothing is newer, the result has slots but neither
    // files nor errors, and there is nothing to write.
    if (update.changed) result.files[kElementsFile] = std::move(update.bytes);
    if (update.tleLinesChanged) result.files[kTleFile] = std::move(update.tleLines);
    return result;
}

Result<void> WriteFileSet(const fs::path& dir, const FileSet& files, const RenameFile& renameFile) {
    const RenameFile rename = renameFile ? renameFile : [](const fs::path& from, const fs::path& to) {
        return ::rename(from.c_str(), to.c_str());
    };
    std::error_code ec;
    // The error code is not looked at, because is_directory answers for both a directory made now
    // and one that was there before.
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) return Fault("cannot make the directory " + dir.string());
    // Every target is a file or nothing, before anything is touched.
    for (const auto& [name, bytes] : files) {
        const fs::path target = dir / name;
        const auto status = fs::symlink_status(target, ec);
        if (status.type() == fs::file_type::not_found) continue;
        // status follows a link where symlink_status did not: a link to a regular file passes, and
        // one that leads nowhere is refused.
        if (!fs::is_regular_file(fs::status(target, ec)))
            return Fault(target.string() +
                         (fs::is_directory(target, ec) ? " is a directory" : " is not a regular file") +
                         ", not a file that can be replaced");
    }

    // One file's way through the write. existed tells undo whether there are old bytes to bring
    // back, placed whether the target already holds the new ones; aside is empty until the old
    // file has been kept.
    struct Step {
        fs::path temp, target, aside;  // aside: the replaced file, kept until all is done
        bool existed = false, placed = false;
    };
    std::vector<Step> steps;
    // Files of a target's name in another letter case would shadow or double
    // the new one; they are moved aside with the rest and removed at the end.
    std::vector<std::pair<fs::path, fs::path>> variants;  // (file, aside)
    // Goes backwards through what was done. A placed file gets its old bytes back by renaming
    // aside over it, or is removed if it had no predecessor. An unplaced target still is the old
    // file, so only the spare aside and the temporary file go; a placed step has no temporary file
    // left, since the rename used it up.
    auto undo = [&] {
        for (auto it = variants.rbegin(); it != variants.rend(); ++it) rename(it->second, it->first);
        for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
            if (it->placed && it->existed)
                rename(it->aside, it->target);
            else if (it->placed)
                fs::remove(it->target, ec);
            else if (!it->aside.empty())
                fs::remove(it->aside, ec);
            if (!it->placed) fs::remove(it->temp, ec);
        }
    };
    // All files are staged before the first rename, so that a full disk shows while every old file
    // is still in its place.
    for (const auto& [name, bytes] : files) {
        const fs::path target = dir / name;
        const auto temp = StageFile(target, bytes);
        if (!temp) {
            undo();
            return Fault("cannot write " + target.string());
        }
        steps.push_back({*temp, target, {}, fs::exists(target, ec), false});
    }
    for (Step& step : steps) {
        // The old bytes must be kept before the rename, which replaces the target in one step and
        // would leave undo nothing to restore.
        if (step.existed) {
            const auto aside = LinkAside(step.target);
            if (!aside) {
                undo();
                return Fault("cannot keep the old " + step.target.string() + " while it is replaced");
            }
            step.aside = *aside;
        }
        if (rename(step.temp, step.target) != 0) {
            // The error text is taken before undo, whose own calls can overwrite errno.
            const std::string why = std::strerror(errno);
            undo();
            return Fault("cannot rename " + step.temp.string() + " to " + step.target.string() + ": " + why +
                         "; the files replaced before it were put back");
        }
        // Set at once, so that a failure at a later file undoes this one too.
        step.placed = true;
        // Names are collected first and moved afterwards, because renaming entries while the
        // directory is being iterated leaves open which of them the iterator still shows.
        std::vector<fs::path> others;
        for (const auto& entry : fs::directory_iterator(dir, ec)) {
            const std::string other = entry.path().filename().string();
            // (On a file system blind to case the variant is the new file itself.)
            if (other != step.target.filename().string() &&
                SameNoCase(other, step.target.filename().string()) &&
                !fs::equivalent(entry.path(), step.target, ec))
                others.push_back(entry.path());
        }
        for (const fs::path& other : others) {
            const fs::path aside = HiddenName(other, ".variant" + std::to_string(::getpid()));
            // Only a move that succeeded is recorded, so undo and the final removal deal with
            // files that really were moved.
            if (rename(other, aside) == 0) variants.emplace_back(other, aside);
        }
    }
    // The kept files go only now, when every target is in place; until here undo depends on them.
    for (const Step& step : steps)
        if (!step.aside.empty()) fs::remove(step.aside, ec);
    for (const auto& variant : variants) fs::remove(variant.second, ec);
    return {};
}

DumpResult DumpDirectory(const fs::path& dir) {
    DumpResult result;
    result.setup = "# Station set-up dumped by kiertola-data from " + dir.string() + "\n";
    const Files files(dir);
    DumpContext ctx{result.sideFiles};
    // Files dumped with another kind's are read first, for that kind's dump.
    for (const FileKind* kind : AllKinds()) {
        // A pass of its own makes the result independent of where a companion stands in AllKinds.
        // One that cannot be read is reported, and the other kind is dumped without it.
        if (!kind->dumpedWith) continue;
        const auto path = Locate(files, kind->fileName);
        if (!path) {
            result.faults.push_back(path.fault());
            continue;
        }
        if (!*path) continue;
        auto bytes = ReadRegularFile(**path, kind->maxBytes);
        if (bytes)
            ctx.companions[kind->fileName] = std::move(bytes).value();
        else
            result.faults.push_back(Named(kind->fileName, bytes.fault()));
    }
    for (const FileKind* kind : AllKinds()) {
        if (kind->dumpedWith) continue;
        const auto path = Locate(files, kind->fileName);
        if (!path) {
            result.faults.push_back(path.fault());
            continue;
        }
        if (!*path) continue;
        const auto bytes = ReadRegularFile(**path, kind->maxBytes);
        if (!bytes) {
            result.faults.push_back(Named(kind->fileName, bytes.fault()));
            continue;
        }
        // Dump returns the TOML text of one file; longer texts that it names reach
        // result.sideFiles through ctx.
        result.setup += "\n# " + std::string(kind->fileName) + "\n" + kind->Dump(*bytes, ctx);
        result.dumped.push_back(kind->fileName);
    }
    return result;
}

Result<DumpResult> DumpFile(const fs::path& file) {
    // The name alone decides the kind. A kind that DumpDirectory folds into another's dump is
    // dumped by itself when it is the file asked for.
    const FileKind* kind = KindByFileName(file.filename().string());
    if (!kind) {
        SourceFault f;
        f.file = file.string();
        f.message =
            "is not a data file of a known name (" + std::string(AllKinds().front()->fileName) + ", ...)";
        return f;
    }
    const auto bytes = ReadRegularFile(file, kind->maxBytes);
    if (!bytes) return bytes.fault();
    DumpResult out;
    DumpContext ctx{out.sideFiles};
    // The companions beside it: RADAT.TLE beside RADAT.SAT.
    for (const FileKind* other : AllKinds()) {
        if (!other->dumpedWith || !SameNoCase(other->dumpedWith, kind->fileName)) continue;
        // A bare file name has an empty parent path, so RADAT.SAT is taken to lie in the current
        // directory.
        const Files beside(file.parent_path().empty() ? fs::path(".") : file.parent_path());
        const auto path = Locate(beside, other->fileName);
        if (!path || !*path) continue;
        if (auto companion = ReadRegularFile(**path, other->maxBytes))
            ctx.companions[other->fileName] = std::move(companion).value();
        else
            out.faults.push_back(Named(other->fileName, companion.fault()));
    }
    out.setup = "# " + std::string(kind->fileName) + "\n" + kind->Dump(*bytes, ctx);
    out.dumped.push_back(kind->fileName);
    return out;
}

CheckResult CheckDirectory(const fs::path& dir) {
    CheckResult result;
    const Files files(dir);
    FileSet read;
    for (const FileKind* kind : AllKinds()) {
        const auto path = Locate(files, kind->fileName);
        if (!path) {
            result.problems.push_back(path.fault());
            continue;
        }
        if (!*path) {
            if (kind->required)
                result.problems.push_back(
                    Problem(kind->fileName, -1, "", "missing: the tracker cannot start without it"));
            else
                result.notes.push_back(std::string(kind->fileName) + ": not present (optional)");
            continue;
        }
        auto bytes = ReadRegularFile(**path, kind->maxBytes);
        if (!bytes) {
            result.problems.push_back(Named(kind->fileName, bytes.fault()));
            continue;
        }
        // The check has to come before the next line, which moves the bytes out into the set of
        // files read.
        kind->Check(*bytes, result.problems);
        read[kind->fileName] = std::move(bytes).value();
    }
    // These checks compare files with one another and so wait until all are read. A file that was
    // missing or unreadable is not in the set; it was dealt with in the loop.
    const Faults disagreeing = ElementLinesProblems(read);
    result.problems.insert(result.problems.end(), disagreeing.begin(), disagreeing.end());
    result.warnings = FileWarnings(read);
    return result;
}

}  // namespace kiertola::data
