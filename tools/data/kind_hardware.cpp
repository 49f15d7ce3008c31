// The station-hardware kinds of kiertola-data: antenna calibration
// (SUUNTINA.DTA, SUUNTINE.DTA), RIT table (ARVOT.TXT), transmitter data
// (TXTAAJ.TXT), tracking-table index (LOCSATS.DTA) and world map (KARPISTE.DTA).
//
//   [azimuth_calibration]          SUUNTINA.DTA, record 0
//   low = 10.0                     AzLow, converter units 0..255 at the start of the rotator's range
//   high = 250.0                   AzHigh, converter units at its far end, above AzLow
//   units_per_degree = 0.6         AzPerDegree, above 0 and up to 255
//   azimuth_at_low = 180.0         AzAtLow, degrees 0..360
//   margin = 3.0                   AzMargin, converter units at both ends
//   unused_0 = 0, unused_26 = 0.0  the fields the tracker does not read (default 0)
//
//   [elevation_calibration]        SUUNTINE.DTA, record 0
//   control_from = 0.0             ElControlFrom, degrees 0..90
//   max_elevation = 90.0           ElMax, degrees 0..180
//   zero = 20.0                    ElZero, converter units 0..255 at 0 degrees
//   units_per_degree = 2.0         ElPerDegree, -255..255 but not 0
//   unused_0 = 0
//
//   [rit]                          ARVOT.TXT
//   rows = [[184.6, 10.25], ...]   [shift kHz, RIT voltage V] per row, 2..100 rows
//
//   [[transmitter.satellite]]      TXTAAJ.TXT, one per satellite
//   name = "AO-10"                 as in the elements file without its blanks
//   data = 17                      the transmitter converter's data number, 0..255
//
//   [tables]                       LOCSATS.DTA
//   page_height = 22               lines per page of the table browser (stored as 19)
//   records = 2                    records written (default 2); their other bytes are 0
//
//   [map]                          KARPISTE.DTA
//   runs = "land-runs.txt"         "row first last" per line, relative to the set-up file
//
// A section that is absent makes no file. The checks a build makes are those
// of check, so that a built file never holds what check would report.
#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "antenna/calibration_file.h"
#include "data/fields.h"
#include "data/kinds.h"
#include "data/setup_reader.h"
#include "map/map_file.h"
#include "map/map_runs.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "radio/rit_table_file.h"
#include "radio/transmitter.h"
#include "radio/transmitter_file.h"
#include "tables/table_index_file.h"

namespace kiertola::data {

namespace {

// The most a land-runs text may hold: the world's coastlines take some 15 kB.
constexpr std::size_t kLandRunsLimit = std::size_t{1} << 20;

const Range kConverterRange{0, 255};
constexpr char kConverterWhy[] = "a converter value is one byte";

// A problem at a line of a text file.
SourceFault LineProblem(const char* file, int line, std::string field, std::string what) {
    SourceFault p = Problem(file, -1, std::move(field), std::move(what));
    p.line = line;
    return p;
}

// A text file whose lines end in CR alone reads as one long line.
void CheckLineEnds(const char* file, const std::vector<std::string>& lines, Faults& problems) {
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (lines[k].find('\r') != std::string::npos)
            problems.push_back(
                LineProblem(file, static_cast<int>(k + 1), "",
                            "holds a CR that ends no line: lines end in CR LF (or LF), and the "
                            "tracker reads what follows the CR as the same line"));
}

// ---- antenna calibration ----------------------------------------------------------

using A = AzimuthCalibration;
const std::vector<Field<A>> kAzimuthFields = {
    Number("low", &A::AzLow, kConverterRange, kRequired, "AzLow: converter units at the start of the range",
           kConverterWhy),
    Number("high", &A::AzHigh, kConverterRange, kRequired, "AzHigh: converter units at the far end",
           kConverterWhy),
    Number("units_per_degree", &A::AzPerDegree, {0, 255, true}, kRequired, "AzPerDegree",
           "the conversion to degrees divides by it"),
    Number("azimuth_at_low", &A::AzAtLow, {0, 360}, kRequired,
           "AzAtLow: degrees where the rotator stands at AzLow"),
    Number("margin", &A::AzMargin, kConverterRange, kRequired, "AzMargin: converter units at both ends",
           kConverterWhy),
    Unused("unused_0", &A::unused0),
    Unused("unused_26", &A::unused26),
};

FieldFaults AzimuthFaults(const AzimuthCalibration& c) {
    FieldFaults faults = FieldFaultsOf(kAzimuthFields, c);
    if (!(c.AzHigh > c.AzLow))
        faults.push_back({"high", "AzHigh " + Plain(c.AzHigh) + " must be above AzLow " + Plain(c.AzLow)});
    else if (c.AzMargin >= 0 && !(4 * c.AzMargin < c.AzHigh - c.AzLow))
        faults.push_back({"margin", "AzMargin " + Plain(c.AzMargin) +
                                        " leaves no range: twice the margin from both ends of " +
                                        Plain(c.AzLow) + ".." + Plain(c.AzHigh) + " overlap"});
    return faults;
}

using E = ElevationCalibration;
const std::vector<Field<E>> kElevationFields = {
    Number("control_from", &E::ElControlFrom, {0, 90}, kRequired, "ElControlFrom: degrees, steered above it"),
    Number("max_elevation", &E::ElMax, {0, 180}, kRequired, "ElMax: degrees, the highest commanded"),
    Number("zero", &E::ElZero, kConverterRange, kRequired, "ElZero: converter units at 0 degrees",
           kConverterWhy),
    Number("units_per_degree", &E::ElPerDegree, {-255, 255}, kRequired, "ElPerDegree, not 0",
           "one degree cannot span more than the converter"),
    Unused("unused_0", &E::unused0),
};

FieldFaults ElevationFaults(const ElevationCalibration& c) {
    FieldFaults faults = FieldFaultsOf(kElevationFields, c);
    if (c.ElPerDegree == 0)
        faults.push_back(
            {"units_per_degree", "ElPerDegree must not be 0 (the conversion to degrees divides by it)"});
    else if (kConverterRange.Holds(c.ElZero) && !kConverterRange.Holds(c.ElPerDegree * c.ElMax + c.ElZero))
        faults.push_back({"max_elevation", "the converter value at ElMax " + Plain(c.ElMax) + " is " +
                                               Plain(c.ElPerDegree * c.ElMax + c.ElZero) +
                                               ", outside 0..255"});
    return faults;
}

// Build, dump and check of a one-record calibration file.
template <class Rec, class Encode>
void BuildCalibration(BuildContext& ctx, FileSet& out, const char* section, const char* file,
                      const std::vector<Field<Rec>>& fields, FieldFaults (*faults)(const Rec&),
                      Encode encode) {
    const toml::table* table = SectionTable(ctx, section);
    if (!table) return;
    Keys keys(ctx, *table, section, KeysOf(fields));
    Rec c;
    ReadFields(keys, fields, c);
    if (keys.Failed()) return;
    keys.Report(faults(c));
    if (keys.Failed()) return;
    const EncodedRecord record = encode(c);
    if (!record) return keys.Error(table, record.fault().message);
    out[file] = AsText(*record);
}

template <class Rec, class Decode>
std::string DumpCalibration(std::string_view bytes, const char* section, const char* file, std::size_t size,
                            const std::vector<Field<Rec>>& fields, Decode decode) {
    if (bytes.size() < size) return std::string("# ") + file + " holds no whole record: nothing to dump\n";
    return SizeNotes(bytes, size, 1) + "[" + section + "]\n" +
           DumpFields(fields, decode(AsBytes(bytes.substr(0, size))));
}

template <class Rec, class Decode>
void CheckCalibration(std::string_view bytes, const char* file, std::size_t size,
                      FieldFaults (*faults)(const Rec&), Decode decode, Faults& problems) {
    CheckSize(bytes, file, size, 1, problems);
    if (bytes.size() >= size) AddProblems(file, 0, faults(decode(AsBytes(bytes.substr(0, size)))), problems);
}

}  // namespace

void BuildAzimuthCalibration(BuildContext& ctx, FileSet& out) {
    BuildCalibration(ctx, out, "azimuth_calibration", kAzimuthCalibrationFile, kAzimuthFields, AzimuthFaults,
                     EncodeAzimuthCalibration);
}

std::string DumpAzimuthCalibration(std::string_view bytes, DumpContext&) {
    return DumpCalibration(bytes, "azimuth_calibration", kAzimuthCalibrationFile,
                           kAzimuthCalibrationRecordSize, kAzimuthFields, DecodeAzimuthCalibration);
}

void CheckAzimuthCalibration(std::string_view bytes, Faults& problems) {
    CheckCalibration(bytes, kAzimuthCalibrationFile, kAzimuthCalibrationRecordSize, AzimuthFaults,
                     DecodeAzimuthCalibration, problems);
}

void BuildElevationCalibration(BuildContext& ctx, FileSet& out) {
    BuildCalibration(ctx, out, "elevation_calibration", kElevationCalibrationFile, kElevationFields,
                     ElevationFaults, EncodeElevationCalibration);
}

std::string DumpElevationCalibration(std::string_view bytes, DumpContext&) {
    return DumpCalibration(bytes, "elevation_calibration", kElevationCalibrationFile,
                           kElevationCalibrationRecordSize, kElevationFields, DecodeElevationCalibration);
}

void CheckElevationCalibration(std::string_view bytes, Faults& problems) {
    CheckCalibration(bytes, kElevationCalibrationFile, kElevationCalibrationRecordSize, ElevationFaults,
                     DecodeElevationCalibration, problems);
}

// ---- RIT table ------------------------------------------------------------------------

namespace {

// A fault of the table, by row (from 0; -1: the whole table).
struct RowFault {
    int row;
    const char* field;
    std::string what;
};

// What keeps the tracker from using the rows as a table: fewer than two rows,
// no converter scale (U1 = Un), a voltage whose converter value falls outside
// 0..255, a shift against the table's direction.
std::vector<RowFault> RitTableFaults(const std::vector<RitRow>& rows) {
    std::vector<RowFault> faults;
    if (rows.size() < 2) {
        faults.push_back({-1, "", "the table needs at least 2 rows, it has " + std::to_string(rows.size())});
        return faults;
    }
    const double u1 = rows.front().voltage, un = rows.back().voltage;
    const int last = static_cast<int>(rows.size()) - 1;
    if (u1 == un) {
        faults.push_back({last, "voltage",
                          "the last row's voltage equals the first's, " + Plain(u1) +
                              " V: the converter scale 255 x (U - U1) / (Un - U1) divides by zero"});
    } else {
        for (int k = 0; k <= last; ++k) {
            const double d = std::round(255 * (rows[k].voltage - u1) / (un - u1));
            if (!kConverterRange.Holds(d))
                faults.push_back({k, "voltage",
                                  Plain(rows[k].voltage) + " V lies outside the first and last rows' " +
                                      Plain(u1) + ".." + Plain(un) + " V: converter value " + Plain(d) +
                                      " is outside 0..255"});
        }
    }
    const bool descending = rows.front().shift > rows.back().shift;
    for (int k = 1; k <= last; ++k) {
        const bool wrong = descending ? rows[k].shift > rows[k - 1].shift : rows[k].shift < rows[k - 1].shift;
        if (wrong)
            faults.push_back({k, "shift",
                              Plain(rows[k].shift) + " kHz after " + Plain(rows[k - 1].shift) +
                                  " kHz: the shifts of the table must " + (descending ? "fall" : "rise") +
                                  " from the first row to the last"});
    }
    return faults;
}

// The tracker gives the first row's voltage converter value 0 and the last
// row's 255, whatever they are; its help screen has the voltage rise down the
// table. A table whose voltage falls drives a converter whose output rises
// with its value the wrong way, and the RIT is tuned mirrored: the tracker
// does so without a word, so it is a warning. `first` and `last` name the rows.
std::optional<std::string> FallingVoltage(const std::vector<RitRow>& rows, const std::string& first,
                                          const std::string& last) {
    if (rows.size() < 2 || !(rows.front().voltage > rows.back().voltage)) return std::nullopt;
    return "the voltage falls down the table, from " + first + "'s " + Plain(rows.front().voltage) +
           " V to " + last + "'s " + Plain(rows.back().voltage) +
           " V: the tracker gives the first row converter value 0 and the last 255, so a converter whose "
           "voltage rises with its value tunes the RIT mirrored; write the rows from the lowest voltage to "
           "the highest";
}

std::string Unread(const std::string& text, const char* columns) {
    return std::string(columns) + " " +
           (text.empty() ? std::string("are empty") : "hold " + Quoted(text) + ", not a number") +
           ": the tracker reads 0";
}

}  // namespace

void BuildRitTable(BuildContext& ctx, FileSet& out) {
    const toml::table* table = SectionTable(ctx, "rit");
    if (!table) return;
    Keys keys(ctx, *table, "rit", {"rows"});
    const toml::node* rowsNode = keys.Get("rows");
    if (!rowsNode) return keys.Error("rows", "missing; expected [[shift kHz, voltage V], ...]");
    const toml::array* array = rowsNode->as_array();
    if (!array)
        return keys.Error("rows",
                          std::string("expected an array of [shift, voltage], found ") + TypeName(*rowsNode));
    std::vector<RitRow> rows;
    std::vector<const toml::node*> nodes;
    for (std::size_t k = 0; k < array->size(); ++k) {
        const toml::node& element = *array->get(k);
        const std::string where = "rows[" + std::to_string(k) + "]";
        const toml::array* pair = element.as_array();
        if (!pair || pair->size() != 2) {
            keys.Error(&element, where + ": expected [shift kHz, voltage V]");
            continue;
        }
        double values[2] = {};
        bool ok = true;
        for (std::size_t i = 0; i < 2; ++i) {
            const toml::node& v = *pair->get(i);
            if (const auto* n = v.as_integer())
                values[i] = static_cast<double>(n->get());
            else if (const auto* f = v.as_floating_point())
                values[i] = f->get();
            else {
                keys.Error(&v, where + ": expected a number, found " + TypeName(v));
                ok = false;
            }
        }
        if (!ok) continue;
        rows.push_back({values[0], values[1]});
        nodes.push_back(&element);
    }
    if (keys.Failed()) return;
    if (rows.size() > kRitTableRows)
        return keys.Error(nodes[kRitTableRows],
                          "rows[100]: the tracker's table holds 100 rows, this is row 101");
    std::vector<std::string> lines;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const auto line = FormatRitRow(rows[k]);
        if (!line)
            keys.Error(nodes[k], "rows[" + std::to_string(k) + "]: " + line.fault().message);
        else
            lines.push_back(*line);
    }
    for (const auto& f : RitTableFaults(rows)) {
        if (f.row < 0)
            keys.Error("rows", f.what);
        else
            keys.Error(nodes[static_cast<std::size_t>(f.row)],
                       "rows[" + std::to_string(f.row) + "] " + f.field + ": " + f.what);
    }
    if (keys.Failed()) return;
    const std::string last = "rows[" + std::to_string(rows.size() - 1) + "]";
    if (const auto falling = FallingVoltage(rows, "rows[0]", last))
        ctx.Warn(nodes.back(), "rit: " + last + " voltage: " + *falling);
    out[kRitTableFile] = JoinTextLines(lines);
}

std::string DumpRitTable(std::string_view bytes, DumpContext&) {
    const RitTableText table = ParseRitTable(SplitTextLines(bytes));
    std::string notes;
    for (const auto& r : table.rows) {
        if (!r.shiftRead)
            notes += "# line " + std::to_string(r.line) + ": shift " + Quoted(r.shiftText) + " reads as 0\n";
        if (!r.voltageRead)
            notes +=
                "# line " + std::to_string(r.line) + ": voltage " + Quoted(r.voltageText) + " reads as 0\n";
    }
    if (table.rowsLeftOut)
        notes += "# " + std::to_string(table.rowsLeftOut) +
                 " rows after the 100th are left out, as the tracker does\n";
    std::string s = notes + "[rit]\n";
    s += "# [shift kHz, RIT voltage V], in the file's order\n";
    s += "rows = [\n";
    for (const auto& r : table.rows)
        s += "    [" + ExactNumber(r.row.shift) + ", " + ExactNumber(r.row.voltage) + "],\n";
    return s + "]\n";
}

void CheckRitTable(std::string_view bytes, Faults& problems) {
    const std::vector<std::string> lines = SplitTextLines(bytes);
    CheckLineEnds(kRitTableFile, lines, problems);
    const RitTableText table = ParseRitTable(lines);
    for (const auto& r : table.rows) {
        if (!r.shiftRead)
            problems.push_back(
                LineProblem(kRitTableFile, r.line, "shift", Unread(r.shiftText, "columns 1..5")));
        if (!r.voltageRead)
            problems.push_back(
                LineProblem(kRitTableFile, r.line, "voltage", Unread(r.voltageText, "columns 10..15")));
    }
    if (table.rowsLeftOut)
        problems.push_back(Problem(
            kRitTableFile, -1, "",
            std::to_string(table.rowsLeftOut) + " rows after the 100th: the tracker's table holds 100"));
    for (const auto& f : RitTableFaults(RitRowsOf(table))) {
        if (f.row < 0)
            problems.push_back(Problem(kRitTableFile, -1, f.field, f.what));
        else
            problems.push_back(LineProblem(kRitTableFile, table.rows[static_cast<std::size_t>(f.row)].line,
                                           f.field, f.what));
    }
}

void WarnRitTable(std::string_view bytes, Faults& warnings) {
    const RitTableText table = ParseRitTable(SplitTextLines(bytes));
    if (table.rows.empty()) return;
    const int first = table.rows.front().line, last = table.rows.back().line;
    if (const auto falling =
            FallingVoltage(RitRowsOf(table), "line " + std::to_string(first), "line " + std::to_string(last)))
        warnings.push_back(LineProblem(kRitTableFile, last, "voltage", *falling));
}

// ---- transmitter data ----------------------------------------------------------

namespace {

// The fault of a line's name: the set-up's and the file's one rule.
std::optional<std::string> TransmitterNameFault(std::string_view name) {
    if (name.empty()) return "no name in columns 1..13";
    if (const auto fault = TextFault(name)) return fault;
    if (name.find(' ') != std::string_view::npos)
        return Shown(name) + " holds a blank: a name stands in TXTAAJ.TXT without its blanks, as " +
               Shown(TransmitterName(name));
    return std::nullopt;
}

}  // namespace

void BuildTransmitter(BuildContext& ctx, FileSet& out) {
    const toml::table* table = SectionTable(ctx, "transmitter");
    if (!table) return;
    Keys keys(ctx, *table, "transmitter", {"satellite"});
    const toml::node* list = keys.Get("satellite");
    struct Entry {
        std::string name;
        int data;
        const toml::table* table;
    };
    std::vector<Entry> entries;
    // The first entry of each satellite, by the name the tracker matches.
    std::unordered_map<std::string, std::size_t> firstOf;
    bool failed = keys.Failed();
    if (list) {
        const toml::array* array = list->as_array();
        if (!array || !array->is_array_of_tables())
            return keys.Error("satellite", "expected [[transmitter.satellite]] tables, found " +
                                               std::string(TypeName(*list)));
        for (std::size_t k = 0; k < array->size(); ++k) {
            const toml::table& satellite = *array->get(k)->as_table();
            Keys item(ctx, satellite, "transmitter.satellite[" + std::to_string(k + 1) + "]",
                      {"name", "data"});
            const std::string name = item.Text("name", kTransmitterNameWidth, std::nullopt);
            const auto data = item.Whole("data", 0, 255, std::nullopt);
            if (!item.Failed()) {
                if (const auto fault = TransmitterNameFault(name)) item.Error("name", *fault);
                const auto [first, fresh] = firstOf.emplace(TransmitterName(name), entries.size());
                if (!fresh)
                    item.Error("name",
                               Shown(name) + " is also on line " +
                                   std::to_string(ctx.LineOf(*entries[first->second].table->get("name"))));
            }
            failed = failed || item.Failed();
            entries.push_back({name, static_cast<int>(data), &satellite});
        }
    }
    if (failed) return;
    // In the set-up's order: a line is matched by its whole name, so the
    // order makes no difference to the tracker.
    std::vector<std::string> lines;
    for (const Entry& e : entries) {
        lines.push_back(*FormatTransmitterLine(e.name, e.data));
        ctx.origins[kTransmitterFile][static_cast<int>(lines.size())] = e.table;
    }
    out[kTransmitterFile] = JoinTextLines(lines);
}

std::string DumpTransmitter(std::string_view bytes, DumpContext&) {
    const auto lines = ParseTransmitterFile(SplitTextLines(bytes));
    std::string s = "[transmitter]\n";
    for (const auto& line : lines) {
        s += "\n[[transmitter.satellite]]\n";
        s +=
            DumpLine("name = " + TomlString(line.name), "columns 1..13 of line " + std::to_string(line.line));
        s += DumpLine("data = " + std::to_string(line.data),
                      line.dataRead ? std::string_view("transmitter converter data, 0..255")
                                    : std::string_view("columns 15..18 are not a whole number: read as 0"));
    }
    return s;
}

void CheckTransmitter(std::string_view bytes, Faults& problems) {
    const std::vector<std::string> text = SplitTextLines(bytes);
    CheckLineEnds(kTransmitterFile, text, problems);
    const auto lines = ParseTransmitterFile(text);
    // The first line of each satellite, by the name the tracker matches.
    std::unordered_map<std::string, std::size_t> firstOf;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const TransmitterLine& line = lines[k];
        auto problem = [&](const char* field, std::string what) {
            problems.push_back(LineProblem(kTransmitterFile, line.line, field, std::move(what)));
        };
        if (const auto fault = TransmitterNameFault(line.name)) problem("name", *fault);
        if (line.text.size() >= 14 && line.text[13] != ' ')
            problem("name", "column 14 is not blank: the name runs into the data");
        if (!line.dataRead)
            problem("data", line.dataText.empty() ? "columns 15..18 are empty: the tracker sends 0"
                                                  : "columns 15..18 hold " + Quoted(line.dataText) +
                                                        ", not a whole number: the tracker sends 0");
        else if (!kConverterRange.Holds(line.data))
            problem("data", "data number " + std::to_string(line.data) +
                                " is outside 0..255: the tracker sends its low eight bits, " +
                                std::to_string(line.DataByte()));
        if (line.name.empty()) continue;
        // Every line of a satellite is sent in turn: a repeat overrides the
        // first line of its satellite (and each repeat before it).
        const auto [first, fresh] = firstOf.emplace(TransmitterName(line.name), k);
        if (!fresh && TransmitterLineMatches(line, lines[first->second].name))
            problem("name", Shown(line.name) + " is the satellite of line " +
                                std::to_string(lines[first->second].line) +
                                " again: the tracker sends every line of a satellite in turn, and the "
                                "last one stays");
    }
}

// ---- tracking-table index ------------------------------------------------------------

namespace {

// PgDn moves by page height - 1; a header row, the page and one more line fill rows 1..24.
const Range kPageHeightRange{2, 22};

}  // namespace

void BuildTables(BuildContext& ctx, FileSet& out) {
    const toml::table* table = SectionTable(ctx, "tables");
    if (!table) return;
    Keys keys(ctx, *table, "tables", {"page_height", "records"});
    const long long height = keys.Whole("page_height", static_cast<long long>(kPageHeightRange.low),
                                        static_cast<long long>(kPageHeightRange.high), std::nullopt);
    const long long records = keys.Whole("records", 2, 10000, 2);
    if (keys.Failed()) return;
    std::string file;
    for (long long k = 0; k < records; ++k) {
        TableIndexRecord record;
        if (k == static_cast<long long>(kPageHeightRecord))
            record.pageHeightLess3 = static_cast<int16_t>(height - kPageHeightAdded);
        file += AsText(*EncodeTableIndexRecord(record));
    }
    out[kTableIndexFile] = file;
}

std::string DumpTables(std::string_view bytes, DumpContext&) {
    const std::size_t count = bytes.size() / kTableIndexRecordSize;
    if (count <= kPageHeightRecord)
        return "# LOCSATS.DTA holds no record 1: the table browser uses the page height 22\n";
    std::string s;
    if (bytes.size() % kTableIndexRecordSize)
        s += "# " + std::to_string(bytes.size() % kTableIndexRecordSize) +
             " bytes after the last whole record are not dumped\n";
    bool otherBytes = false;
    for (std::size_t i = 0; i < count * kTableIndexRecordSize; ++i) {
        const std::size_t record = i / kTableIndexRecordSize, offset = i % kTableIndexRecordSize;
        const bool pageHeight =
            record == kPageHeightRecord && (offset == kPageHeightOffset || offset == kPageHeightOffset + 1);
        if (!pageHeight && bytes[i] != 0) otherBytes = true;
    }
    if (otherBytes)
        s += "# the table programs' bytes besides the page height are not zero; they are not dumped\n";
    const TableIndexRecord record1 = DecodeTableIndexRecord(
        AsBytes(bytes.substr(kPageHeightRecord * kTableIndexRecordSize, kTableIndexRecordSize)));
    s += "[tables]\n";
    s +=
        DumpLine("page_height = " + std::to_string(PageHeightOf(record1)),
                 "lines per page of the table browser, stored as " + std::to_string(record1.pageHeightLess3));
    if (count != 2) s += DumpLine("records = " + std::to_string(count), "records in the file");
    return s;
}

void CheckTables(std::string_view bytes, Faults& problems) {
    CheckSize(bytes, kTableIndexFile, kTableIndexRecordSize, kPageHeightRecord + 1, problems);
    if (bytes.size() / kTableIndexRecordSize <= kPageHeightRecord) return;
    const TableIndexRecord record1 = DecodeTableIndexRecord(
        AsBytes(bytes.substr(kPageHeightRecord * kTableIndexRecordSize, kTableIndexRecordSize)));
    const int height = PageHeightOf(record1);
    if (!kPageHeightRange.Holds(height))
        problems.push_back(Problem(
            kTableIndexFile, static_cast<int>(kPageHeightRecord), "page_height",
            "page height " + std::to_string(height) + " (stored " + std::to_string(record1.pageHeightLess3) +
                " + 3) is outside 2..22: the table browser pages through 2..22 lines on "
                "its 25 rows"));
}

// ---- world map ------------------------------------------------------------------------

namespace {

constexpr char kLandRunsName[] = "land-runs.txt";

std::string OverflowText(const WorstSplit& worst) {
    return std::to_string(worst.needed) + " runs after the split at the map edge for a station shift of " +
           std::to_string(worst.shift) + " columns (near longitude " + Plain(-worst.shift * 360.0 / 576.0) +
           "): the tracker's map holds " + std::to_string(kMapRunStoreSize);
}

constexpr char kNoRuns[] = "holds no runs of land: the tracker would draw a map of sea only";

}  // namespace

void BuildMap(BuildContext& ctx, FileSet& out) {
    const toml::table* table = SectionTable(ctx, "map");
    if (!table) return;
    Keys keys(ctx, *table, "map", {"runs"});
    const std::string name = keys.String("runs", std::nullopt);
    if (keys.Failed()) return;
    const auto text = ReadSource(ctx, keys.At("runs"), name, kLandRunsLimit, "land-runs file");
    if (!text) return;
    const std::string path = ctx.SourcePath(name).string();
    const LandRuns parsed = ParseLandRuns(*text);
    bool failed = !parsed.errors.empty();
    for (SourceFault e : parsed.errors) {
        e.file = path;
        ctx.errors.push_back(std::move(e));
    }
    for (std::size_t k = 0; k < parsed.runs.size(); ++k) {
        if (const Result<void> sound = CheckMapRun(parsed.runs[k]); !sound) {
            SourceFault e;
            e.file = path;
            e.line = parsed.lines[k];
            e.message = sound.fault().message;
            ctx.errors.push_back(std::move(e));
            failed = true;
        }
    }
    if (failed) return;
    if (parsed.runs.empty()) return keys.Error("runs", "the land-runs file " + path + " " + kNoRuns);
    const WorstSplit worst = WorstCaseSplit(parsed.runs);
    if (worst.needed > kMapRunStoreSize) return keys.Error("runs", path + ": " + OverflowText(worst));
    out[kMapFile] = EncodeMapFile(parsed.runs);
}

std::string DumpMap(std::string_view bytes, DumpContext& ctx) {
    const std::vector<MapRun> runs = DecodeMapFile(AsBytes(bytes));
    std::string s;
    if (bytes.size() % kMapRecordSize)
        s += "# " + std::to_string(bytes.size() % kMapRecordSize) +
             " bytes after the last whole run are not dumped\n";
    const auto withUnused =
        std::count_if(runs.begin(), runs.end(), [](const MapRun& r) { return r.unused != 0; });
    if (withUnused)
        s += "# " + std::to_string(withUnused) + " runs have a nonzero unused field; it is not dumped\n";
    ctx.sideFiles[kLandRunsName] = FormatLandRuns(runs);
    s += "[map]\n";
    s += DumpLine(std::string("runs = \"") + kLandRunsName + "\"",
                  std::to_string(runs.size()) + " runs of land, \"row first last\" per line");
    return s;
}

void CheckMap(std::string_view bytes, Faults& problems) {
    if (bytes.size() % kMapRecordSize)
        problems.push_back(Problem(kMapFile, static_cast<int>(bytes.size() / kMapRecordSize), "",
                                   std::to_string(bytes.size() % kMapRecordSize) +
                                       " bytes after the last whole run: a partial record of 8 bytes"));
    const std::vector<MapRun> runs = DecodeMapFile(AsBytes(bytes));
    if (runs.empty()) problems.push_back(Problem(kMapFile, -1, "", kNoRuns));
    for (std::size_t k = 0; k < runs.size(); ++k)
        if (const Result<void> sound = CheckMapRun(runs[k]); !sound)
            problems.push_back(
                Problem(kMapFile, static_cast<int>(k), sound.fault().field, sound.fault().message));
    const WorstSplit worst = WorstCaseSplit(runs);
    if (worst.needed > kMapRunStoreSize) problems.push_back(Problem(kMapFile, -1, "", OverflowText(worst)));
}

}  // namespace kiertola::data
