/*
 * Writes the orbit model's name as the file's single line, reads it back, and settles which model
 * applies. Reading trims each line before judging it, and a line that does not fit becomes a fault
 * carrying its place. The choice parses the lines only when no option is given, so an option also
 * keeps a faulty file from being reported.
 */
#include "orbit/orbit_model_file.h"

#include "platform/cp437.h"

namespace kiertola {

namespace {

// The result is a view into the caller's text, which must outlive it; only spaces and tabs are
// cut.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

SourceFault LineFault(std::size_t index, std::string message) {
    SourceFault f;
    f.file = kOrbitModelFile;
    f.line = static_cast<int>(index + 1);
    f.message = std::move(message);
    return f;
}

}  // namespace

std::vector<std::string> OrbitModelFileLines(OrbitModel model) {
    return {std::string(OrbitModelName(model))};
}

Result<OrbitModel> OrbitModelOfFile(const std::vector<std::string>& lines) {
    const std::string names = "\"builtin\" or \"sgp4\"";
    // The list is tested first, as an empty one has no lines[0]; this fault sets no line number.
    if (lines.empty() || Trimmed(lines[0]).empty()) {
        SourceFault f;
        f.file = kOrbitModelFile;
        f.message = "holds no orbit model on its first line: give " + names;
        return f;
    }
    const std::string_view word = Trimmed(lines[0]);
    const auto model = OrbitModelNamed(word);
    if (!model) return LineFault(0, ShownText(Cp437ToUtf8(word)) + " is no orbit model: give " + names);
    for (std::size_t k = 1; k < lines.size(); ++k)
        if (!Trimmed(lines[k]).empty())
            return LineFault(k, "the file holds one line, the orbit model; this is a second");
    return *model;
}

OrbitModelChoice ChooseOrbitModel(std::optional<OrbitModel> option,
                                  const std::optional<std::vector<std::string>>& stationFileLines) {
    OrbitModelChoice choice;
    if (option) {
        choice.model = *option;
    } else if (stationFileLines) {
        const Result<OrbitModel> kept = OrbitModelOfFile(*stationFileLines);
        if (kept)
            choice.model = *kept;
        else
            choice.stationFileFault = kept.fault();
    }
    return choice;
}

}  // namespace kiertola
