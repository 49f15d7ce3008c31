// RATAMALL.TXT, the orbit model a station keeps, from the set-up's [orbit]
// section: `model = "sgp4"` (SGP4 on RADAT.TLE's lines) or "builtin" (the
// elements file's own model, which is also what a station without the file
// gets). kiertola --orbit overrides it for a run.
#include "data/kinds.h"
#include "data/setup_reader.h"
#include "orbit/elements_file.h"
#include "orbit/orbit_model_file.h"
#include "orbit/tle_file.h"
#include "platform/files.h"

namespace kiertola::data {

namespace {

constexpr char kModel[] = "model";

// Turns the section's single key into the file's text lines. When the section is absent or its
// model is refused, nothing is put in the file set, so a faulty set-up leaves an error and no
// file.
void BuildOrbitModel(const FileKind& kind, BuildContext& ctx, FileSet& out) {
    const toml::table* section = SectionTable(ctx, kind.section);
    if (!section) return;  // absent: no file, and the tracker takes the built-in model
    Keys k(ctx, *section, kind.section, {kModel});
    const std::string name = k.String(kModel, std::nullopt);
    // Stops here so that a model that could not be read is not looked up and reported a second
    // time as an unknown name.
    if (k.Failed()) return;
    const auto model = OrbitModelNamed(name);
    if (!model) {
        k.Error(kModel, Quoted(name) + " is no orbit model: give \"builtin\" or \"sgp4\"");
        return;
    }
    out[kind.fileName] = JoinTextLines(OrbitModelFileLines(*model));
}

std::string DumpOrbitModel(const FileKind& kind, std::string_view bytes, DumpContext&) {
    const Result<OrbitModel> model = OrbitModelOfFile(SplitTextLines(bytes));
    // The leading # makes the fault a TOML comment. No section is written in that case, so a build
    // from such a dump makes no orbit model file.
    if (!model) return "# " + FormatFault(model.fault()) + "; not dumped\n";
    return "[" + std::string(kind.section) + "]\n" +
           DumpLine(std::string(kModel) + " = \"" + std::string(OrbitModelName(*model)) + "\"",
                    "builtin: the elements file's own model; sgp4: SGP4 on RADAT.TLE's lines");
}

void CheckOrbitModel(const FileKind&, std::string_view bytes, Faults& problems) {
    const Result<OrbitModel> model = OrbitModelOfFile(SplitTextLines(bytes));
    if (!model) {
        // The result is const, so the fault is copied before the consequence is added to its
        // message.
        SourceFault f = model.fault();
        f.message += ": the tracker takes the built-in model and says so at each satellite's start";
        problems.push_back(std::move(f));
    }
}

}  // namespace

// Has something to say only when the model file and the elements file are both there and the model
// reads as SGP4. An unreadable model file is passed over here because CheckOrbitModel reports it.
Faults OrbitModelWarnings(const FileSet& files) {
    Faults out;
    const auto chosen = files.find(kOrbitModelFile);
    const auto elements = files.find(kElementsFile);
    if (chosen == files.end() || elements == files.end()) return out;
    const Result<OrbitModel> model = OrbitModelOfFile(SplitTextLines(chosen->second));
    if (!model || *model != OrbitModel::Sgp4) return out;
    const auto lines = files.find(kTleFile);
    if (lines == files.end()) {
        out.push_back(
            Problem(kOrbitModelFile, -1, "",
                    "asks for SGP4, but there is no RADAT.TLE with the sets' lines: the tracker follows "
                    "every satellite by the built-in model (kiertola-data build, import-tle or update "
                    "writes RADAT.TLE)"));
        return out;
    }
    const std::vector<TleFileEntry> entries = TleFileEntries(SplitTextLines(lines->second));
    const auto records = WholeRecords(elements->second, kElementsRecordSize, kElementsSlots);
    // Slot k of the elements file and entry k of the TLE file belong together, so one index serves
    // both and is also the record number reported.
    for (std::size_t k = 0; k < records.size(); ++k) {
        const ElementsRecord r = DecodeElementsRecord(records[k]);
        if (IsEmptySlot(r) || !entries[k].Empty()) continue;
        out.push_back(Problem(kElementsFile, static_cast<int>(k), "",
                              Shown(r.Name) +
                                  " has no TLE lines in RADAT.TLE (a set given by its values): RATAMALL.TXT "
                                  "asks for SGP4, but the tracker follows it by the built-in model"));
    }
    return out;
}

// The warn and dumpedWith members stay null. A kind's warn function sees the bytes of one file,
// but the SGP4 warnings need three, so FileWarnings calls OrbitModelWarnings directly.
constinit const FileKind kOrbitModelKind = {
    kOrbitModelFile, 0, kTextFileLimit, false, "orbit", BuildOrbitModel, DumpOrbitModel, CheckOrbitModel};

}  // namespace kiertola::data
