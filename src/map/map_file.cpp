/*
 * Converts land runs between three forms: MapRun values, the fixed-size records of the map file,
 * and lines of text. Both record directions go through MapRunFields, so a change to the field
 * order there reaches reading and writing together. The text parser checks only the shape of a
 * line and the Int16 range; whether a run fits the map is left to CheckMapRun, which the caller
 * has to apply itself. Nothing here opens a file or keeps state between calls.
 */
#include "map/map_file.h"

#include <charconv>
#include <limits>

namespace kiertola {

MapRun DecodeMapRun(std::span<const uint8_t> record) {
    return DecodeRecord<MapRun>(record, [](auto& io, auto& r) { MapRunFields(io, r); });
}

EncodedRecord EncodeMapRun(const MapRun& run) {
    return EncodeRecord(run, kMapRecordSize, [](auto& io, auto& r) { MapRunFields(io, r); });
}

std::vector<MapRun> DecodeMapFile(std::span<const uint8_t> bytes) {
    std::vector<MapRun> runs;
    // Integer division drops a partial record: 20 bytes give 2 runs, and the last 4 bytes are
    // ignored.
    const std::size_t count = bytes.size() / kMapRecordSize;
    runs.reserve(count);
    for (std::size_t k = 0; k < count; ++k)
        runs.push_back(DecodeMapRun(bytes.subspan(k * kMapRecordSize, kMapRecordSize)));
    return runs;
}

std::string EncodeMapFile(std::span<const MapRun> runs) {
    std::string out;
    out.reserve(runs.size() * kMapRecordSize);
    for (const MapRun& run : runs) {
        const EncodedRecord record = EncodeMapRun(run);
        out.append(record->begin(), record->end());
    }
    return out;
}

namespace {

// The line stays unset. For parsed text, the caller can take it from LandRuns::lines at the run's
// index.
SourceFault RunFault(std::string field, std::string message) {
    SourceFault f;
    f.field = std::move(field);
    f.message = std::move(message);
    return f;
}

}  // namespace

// Stops at the first fault, so a run with several gets one message. Equal columns pass as a run
// one column wide, and the unused field is not looked at. The limits are also written out in the
// messages, which must follow any change to the constants.
Result<void> CheckMapRun(const MapRun& run) {
    auto outside = [](int v, int low, int high) { return v < low || v > high; };
    if (outside(run.row, kMapFirstRow, kMapLastRow))
        return RunFault("row", "row " + std::to_string(run.row) + " is outside the map rows 24..176");
    if (outside(run.first, kMapFirstColumn, kMapLastColumn))
        return RunFault("first",
                        "a map run outside 32..608 (first column " + std::to_string(run.first) + ")");
    if (outside(run.last, kMapFirstColumn, kMapLastColumn))
        return RunFault("last", "a map run outside 32..608 (last column " + std::to_string(run.last) + ")");
    if (run.last < run.first)
        return RunFault("last", "last column " + std::to_string(run.last) + " is before the first column " +
                                    std::to_string(run.first));
    return {};
}

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

SourceFault LineFault(int line, std::string message) {
    SourceFault f;
    f.line = line;
    f.message = std::move(message);
    return f;
}

// The words are views into the line, so they last no longer than the text behind it.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

}  // namespace

// A bad line adds an error and no run, and parsing goes on. Runs and lines grow together, so equal
// indices belong together.
LandRuns ParseLandRuns(std::string_view text) {
    LandRuns out;
    std::size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Without a final LF this passes the end of the text and stops the loop; a final LF does
        // not add an empty line.
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto words = Words(line);
        // Testing the first word lets a comment be indented. A '#' after the numbers is not a
        // comment and makes the word count wrong.
        if (words.empty() || words[0].front() == '#') continue;
        if (words.size() != 3) {
            out.errors.push_back(LineFault(lineNumber, "expected \"row first last\", found " +
                                                           std::to_string(words.size()) +
                                                           (words.size() == 1 ? " number" : " numbers")));
            continue;
        }
        int16_t values[3] = {};
        bool ok = true;
        for (int k = 0; k < 3 && ok; ++k) {
            const std::string_view w = words[static_cast<std::size_t>(k)];
            int v = 0;
            const auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
            // The pointer test refuses words such as "12a", where parsing stops early. Reading
            // into an int first lets 40000 be refused instead of wrapping in the cast.
            if (ec != std::errc{} || ptr != w.data() + w.size() || v < std::numeric_limits<int16_t>::min() ||
                v > std::numeric_limits<int16_t>::max()) {
                out.errors.push_back(
                    LineFault(lineNumber, ShownText(w) + " is not a whole number of the map"));
                ok = false;
            } else {
                values[k] = static_cast<int16_t>(v);
            }
        }
        if (!ok) continue;
        // The text has no place for the unused field, so it becomes 0 even if the original record
        // held something else.
        out.runs.push_back({0, values[0], values[1], values[2]});
        out.lines.push_back(lineNumber);
    }
    return out;
}

std::string FormatLandRuns(std::span<const MapRun> runs) {
    std::string out;
    // Three numbers of three digits with their separators take 12 characters; longer values just
    // make the string grow.
    out.reserve(runs.size() * 12);
    for (const MapRun& run : runs)
        out +=
            std::to_string(run.row) + ' ' + std::to_string(run.first) + ' ' + std::to_string(run.last) + '\n';
    return out;
}

}  // namespace kiertola
