// The station-hardware kinds of kiertola-data: antenna calibration
// (SUUNTINA.DTA, SUUNTINE.DTA), RIT table (ARVOT.TXT), transmitter data
// (TXTAAJ.TXT), tracking-table index (LOCSATS.DTA) and world map (KARPISTE.DTA).
//
//   [azimuth_calibration]          SUUNTINA.DTA, record 0
//   low = 10.0                     AzLow, converter units at the start of the rotator's range
//   high = 250.0                   AzHigh, converter units at its far end
//   units_per_degree = 0.6         AzPerDegree
//   azimuth_at_low = 180.0         AzAtLow, degrees
//   margin = 3.0                   AzMargin, converter units at both ends
//   unused_0 = 0, unused_26 = 0.0  the fields the tracker does not read (default 0)
//
//   [elevation_calibration]        SUUNTINE.DTA, record 0
//   control_from = 0.0             ElControlFrom, degrees
//   max_elevation = 90.0           ElMax, degrees
//   zero = 20.0                    ElZero, converter units at 0 degrees
//   units_per_degree = 2.0         ElPerDegree
//   unused_0 = 0
//
//   [rit]                          ARVOT.TXT
//   rows = [[184.6, 10.25], ...]   [shift kHz, RIT voltage V] per row, 2..100 rows
//
//   [[transmitter.satellite]]      TXTAAJ.TXT, one per satellite
//   name = "AO-10"                 as in the elements file: written without blanks, in capitals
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
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "antenna/calibration_file.h"
#include "data/kinds.h"
#include "data/setup_reader.h"
#include "map/map_file.h"
#include "map/map_runs.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "radio/rit_table_file.h"
#include "radio/transmitter_file.h"
#include "tables/table_index_file.h"

namespace kiertola::data {

namespace {

std::string Number(double value) {
    std::ostringstream s;
    s.precision(12);
    s << value;
    return s.str();
}

// "key = value" with a comment after it, the comments in one column.
std::string DumpLine(const std::string& assignment, std::string_view comment) {
    std::string line = assignment;
    if (!comment.empty()) {
        if (line.size() < 30) line.append(30 - line.size(), ' ');
        line += "  # " + std::string(comment);
    }
    return line + "\n";
}

bool ConverterValue(double v) {
    return v >= 0 && v <= 255;
}

// ---- antenna calibration ----------------------------------------------------------

std::vector<FieldFault> AzimuthFaults(const AzimuthCalibration& c) {
    std::vector<FieldFault> faults;
    if (!ConverterValue(c.AzLow))
        faults.push_back({"low", "AzLow " + Number(c.AzLow) + " is not a converter value 0..255"});
    if (!ConverterValue(c.AzHigh))
        faults.push_back({"high", "AzHigh " + Number(c.AzHigh) + " is not a converter value 0..255"});
    if (!(c.AzHigh > c.AzLow))
        faults.push_back({"high", "AzHigh " + Number(c.AzHigh) + " must be above AzLow " + Number(c.AzLow)});
    if (!(c.AzPerDegree > 0))
        faults.push_back(
            {"units_per_degree", "AzPerDegree " + Number(c.AzPerDegree) +
                                     " must be above 0 (the conversion to degrees divides by it)"});
    if (!(c.AzMargin >= 0))
        faults.push_back({"margin", "AzMargin " + Number(c.AzMargin) + " must not be negative"});
    else if (c.AzHigh > c.AzLow && !(4 * c.AzMargin < c.AzHigh - c.AzLow))
        faults.push_back({"margin", "AzMargin " + Number(c.AzMargin) +
                                        " leaves no range: twice the margin from both ends of " +
                                        Number(c.AzLow) + ".." + Number(c.AzHigh) + " overlap"});
    return faults;
}

std::vector<FieldFault> ElevationFaults(const ElevationCalibration& c) {
    std::vector<FieldFault> faults;
    if (!ConverterValue(c.ElZero))
        faults.push_back({"zero", "ElZero " + Number(c.ElZero) + " is not a converter value 0..255"});
    if (c.ElPerDegree == 0 || !std::isfinite(c.ElPerDegree))
        faults.push_back(
            {"units_per_degree", "ElPerDegree must not be 0 (the conversion to degrees divides by it)"});
    else if (ConverterValue(c.ElZero) && !ConverterValue(c.ElPerDegree * c.ElMax + c.ElZero))
        faults.push_back({"max_elevation", "the converter value at ElMax " + Number(c.ElMax) + " is " +
                                               Number(c.ElPerDegree * c.ElMax + c.ElZero) +
                                               ", outside 0..255"});
    return faults;
}

void ReportFaults(Keys& keys, const std::vector<FieldFault>& faults) {
    for (const auto& f : faults) keys.Error(f.key, f.what);
}

void CheckFaults(const char* file, const std::vector<FieldFault>& faults, std::vector<Problem>& problems) {
    for (const auto& f : faults) problems.push_back({file, 0, f.key, f.what});
}

}  // namespace

void BuildAzimuthCalibration(BuildContext& ctx, FileSet& out) {
    const toml::table* table = SectionTable(ctx, "azimuth_calibration");
    if (!table) return;
    Keys keys(ctx, *table, "azimuth_calibration",
              {"low", "high", "units_per_degree", "azimuth_at_low", "margin", "unused_0", "unused_26"});
    AzimuthCalibration c;
    c.unused0 = keys.Int16("unused_0", kInt16Min, kInt16Max, 0);
    c.AzLow = keys.Real("low", std::nullopt);
    c.AzHigh = keys.Real("high", std::nullopt);
    c.AzPerDegree = keys.Real("units_per_degree", std::nullopt);
    c.AzAtLow = keys.Real("azimuth_at_low", std::nullopt);
    c.unused26 = keys.Real("unused_26", 0.0);
    c.AzMargin = keys.Real("margin", std::nullopt);
    if (keys.Failed()) return;
    ReportFaults(keys, AzimuthFaults(c));
    if (keys.Failed()) return;
    const EncodedRecord record = EncodeAzimuthCalibration(c);
    if (!record) return keys.Error(table, record.error);
    out[kAzimuthCalibrationFile] = AsText(record.bytes);
}

std::string DumpAzimuthCalibration(std::string_view bytes, DumpContext&) {
    if (bytes.size() < kAzimuthCalibrationRecordSize)
        return "# SUUNTINA.DTA holds no whole record: nothing to dump\n";
    const AzimuthCalibration c =
        DecodeAzimuthCalibration(AsBytes(bytes.substr(0, kAzimuthCalibrationRecordSize)));
    std::string s = SizeNotes(bytes, kAzimuthCalibrationRecordSize, 1) + "[azimuth_calibration]\n";
    s += DumpLine("low = " + Float48Number(c.AzLow), "AzLow: converter units at the start of the range");
    s += DumpLine("high = " + Float48Number(c.AzHigh), "AzHigh: converter units at the far end");
    s += DumpLine("units_per_degree = " + Float48Number(c.AzPerDegree), "AzPerDegree");
    s += DumpLine("azimuth_at_low = " + Float48Number(c.AzAtLow),
                  "AzAtLow: degrees where the rotator stands at AzLow");
    s += DumpLine("margin = " + Float48Number(c.AzMargin), "AzMargin: converter units at both ends");
    if (c.unused0 != 0) s += DumpLine("unused_0 = " + std::to_string(c.unused0), "not read by the tracker");
    if (c.unused26 != 0) s += DumpLine("unused_26 = " + Float48Number(c.unused26), "not read by the tracker");
    return s;
}

void CheckAzimuthCalibration(std::string_view bytes, std::vector<Problem>& problems) {
    CheckSize(bytes, kAzimuthCalibrationFile, kAzimuthCalibrationRecordSize, 1, problems);
    if (bytes.size() < kAzimuthCalibrationRecordSize) return;
    CheckFaults(
        kAzimuthCalibrationFile,
        AzimuthFaults(DecodeAzimuthCalibration(AsBytes(bytes.substr(0, kAzimuthCalibrationRecordSize)))),
        problems);
}

void BuildElevationCalibration(BuildContext& ctx, FileSet& out) {
    const toml::table* table = SectionTable(ctx, "elevation_calibration");
    if (!table) return;
    Keys keys(ctx, *table, "elevation_calibration",
              {"control_from", "max_elevation", "zero", "units_per_degree", "unused_0"});
    ElevationCalibration c;
    c.unused0 = keys.Int16("unused_0", kInt16Min, kInt16Max, 0);
    c.ElControlFrom = keys.Real("control_from", std::nullopt);
    c.ElMax = keys.Real("max_elevation", std::nullopt);
    c.ElZero = keys.Real("zero", std::nullopt);
    c.ElPerDegree = keys.Real("units_per_degree", std::nullopt);
    if (keys.Failed()) return;
    ReportFaults(keys, ElevationFaults(c));
    if (keys.Failed()) return;
    const EncodedRecord record = EncodeElevationCalibration(c);
    if (!record) return keys.Error(table, record.error);
    out[kElevationCalibrationFile] = AsText(record.bytes);
}

std::string DumpElevationCalibration(std::string_view bytes, DumpContext&) {
    if (bytes.size() < kElevationCalibrationRecordSize)
        return "# SUUNTINE.DTA holds no whole record: nothing to dump\n";
    const ElevationCalibration c =
        DecodeElevationCalibration(AsBytes(bytes.substr(0, kElevationCalibrationRecordSize)));
    std::string s = SizeNotes(bytes, kElevationCalibrationRecordSize, 1) + "[elevation_calibration]\n";
    s += DumpLine("control_from = " + Float48Number(c.ElControlFrom),
                  "ElControlFrom: degrees, steered above it");
    s += DumpLine("max_elevation = " + Float48Number(c.ElMax), "ElMax: degrees, the highest commanded");
    s += DumpLine("zero = " + Float48Number(c.ElZero), "ElZero: converter units at 0 degrees");
    s += DumpLine("units_per_degree = " + Float48Number(c.ElPerDegree), "ElPerDegree");
    if (c.unused0 != 0) s += DumpLine("unused_0 = " + std::to_string(c.unused0), "not read by the tracker");
    return s;
}

void CheckElevationCalibration(std::string_view bytes, std::vector<Problem>& problems) {
    CheckSize(bytes, kElevationCalibrationFile, kElevationCalibrationRecordSize, 1, problems);
    if (bytes.size() < kElevationCalibrationRecordSize) return;
    CheckFaults(kElevationCalibrationFile,
                ElevationFaults(
                    DecodeElevationCalibration(AsBytes(bytes.substr(0, kElevationCalibrationRecordSize)))),
                problems);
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
                          "the last row's voltage equals the first's, " + Number(u1) +
                              " V: the converter scale 255 x (U - U1) / (Un - U1) divides by zero"});
    } else {
        for (int k = 0; k <= last; ++k) {
            const double d = std::round(255 * (rows[k].voltage - u1) / (un - u1));
            if (d < 0 || d > 255)
                faults.push_back({k, "voltage",
                                  Number(rows[k].voltage) + " V lies outside the first and last rows' " +
                                      Number(u1) + ".." + Number(un) + " V: converter value " + Number(d) +
                                      " is outside 0..255"});
        }
    }
    const bool descending = rows.front().shift > rows.back().shift;
    for (int k = 1; k <= last; ++k) {
        const bool wrong = descending ? rows[k].shift > rows[k - 1].shift : rows[k].shift < rows[k - 1].shift;
        if (wrong)
            faults.push_back({k, "shift",
                              Number(rows[k].shift) + " kHz after " + Number(rows[k - 1].shift) +
                                  " kHz: the shifts of the table must " + (descending ? "fall" : "rise") +
                                  " from the first row to the last"});
    }
    return faults;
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
        std::string error;
        const auto line = FormatRitRow(rows[k], &error);
        if (!line)
            keys.Error(nodes[k], "rows[" + std::to_string(k) + "]: " + error);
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

void CheckRitTable(std::string_view bytes, std::vector<Problem>& problems) {
    const RitTableText table = ParseRitTable(SplitTextLines(bytes));
    for (const auto& r : table.rows) {
        if (!r.shiftRead)
            problems.push_back({kRitTableFile, r.line, "shift",
                                "columns 1..5 " +
                                    (r.shiftText.empty() ? std::string("are empty")
                                                         : "hold " + Quoted(r.shiftText) + ", not a number") +
                                    ": the tracker reads 0"});
        if (!r.voltageRead)
            problems.push_back(
                {kRitTableFile, r.line, "voltage",
                 "columns 10..15 " +
                     (r.voltageText.empty() ? std::string("are empty")
                                            : "hold " + Quoted(r.voltageText) + ", not a number") +
                     ": the tracker reads 0"});
    }
    if (table.rowsLeftOut)
        problems.push_back(
            {kRitTableFile, -1, "",
             std::to_string(table.rowsLeftOut) + " rows after the 100th: the tracker's table holds 100"});
    for (const auto& f : RitTableFaults(RitRowsOf(table)))
        problems.push_back({kRitTableFile, f.row < 0 ? -1 : table.rows[static_cast<std::size_t>(f.row)].line,
                            f.field, f.what});
}

// ---- transmitter data ----------------------------------------------------------

namespace {

// The tracker matches a satellite N against the first |N| characters of each
// line, in capitals; every matching line is sent, so the last one wins.
bool LineMatches(std::string_view lineName, std::string_view satellite) {
    if (lineName.size() < satellite.size()) return false;
    return TransmitterName(lineName.substr(0, satellite.size())) == satellite;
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
        const toml::node* node;
    };
    std::vector<Entry> entries;
    bool failed = keys.Failed();
    if (list) {
        const toml::array* array = list->as_array();
        if (!array || !array->is_array_of_tables())
            return keys.Error("satellite", "expected [[transmitter.satellite]] tables, found " +
                                               std::string(TypeName(*list)));
        for (std::size_t k = 0; k < array->size(); ++k) {
            const toml::table& satellite = *array->get(k)->as_table();
            Keys item(ctx, satellite, "transmitter.satellite[" + std::to_string(k) + "]", {"name", "data"});
            const std::size_t errorsBefore = ctx.errors.size();  // after any unknown keys
            const std::string utf8 = item.String("name", std::nullopt);
            const auto data = item.Whole("data", 0, 255, std::nullopt);
            failed = failed || item.Failed();
            if (ctx.errors.size() != errorsBefore) continue;  // no name or no data to check further
            const auto cp437 = Utf8ToCp437(utf8);
            if (!cp437) {
                item.Error("name", Quoted(utf8) + " has a character outside code page 437");
                failed = true;
                continue;
            }
            const std::string name = TransmitterName(*cp437);
            std::string error;
            if (!FormatTransmitterLine(name, static_cast<int>(data), &error)) {
                item.Error("name", error);
                failed = true;
                continue;
            }
            if (cp437->find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos)
                Warn(ctx, item.At("name"),
                     "transmitter.satellite[" + std::to_string(k) + "].name " + Quoted(utf8) +
                         " has small letters: written as " + name +
                         "; the tracker matches it only when the elements file spells the name in capitals");
            for (const Entry& other : entries)
                if (other.name == name)
                    item.Error("name", name + " is also on line " + std::to_string(ctx.LineOf(*other.node)));
            failed = failed || item.Failed();
            entries.push_back({name, static_cast<int>(data), item.At("name")});
        }
    }
    if (failed) return;
    // Longer names first: a satellite whose name begins a longer one (AO-1,
    // AO-10) matches both lines, and the last match is the one that stays.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.name.size() > b.name.size(); });
    std::vector<std::string> lines;
    for (const Entry& e : entries) lines.push_back(*FormatTransmitterLine(e.name, e.data));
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

void CheckTransmitter(std::string_view bytes, std::vector<Problem>& problems) {
    const auto lines = ParseTransmitterFile(SplitTextLines(bytes));
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const TransmitterLine& line = lines[k];
        auto problem = [&](const char* field, std::string what) {
            problems.push_back({kTransmitterFile, line.line, field, std::move(what)});
        };
        if (line.name.empty()) problem("name", "no name in columns 1..13");
        if (line.name.find(' ') != std::string::npos)
            problem("name", Quoted(line.name) +
                                " holds a blank: the tracker takes the blanks out of a satellite's name, "
                                "so this line cannot match " +
                                TransmitterName(line.name));
        if (line.text.size() >= 14 && line.text[13] != ' ')
            problem("name", "column 14 is not blank: the name runs into the data");
        if (!line.dataRead)
            problem("data", line.dataText.empty() ? "columns 15..18 are empty: the tracker sends 0"
                                                  : "columns 15..18 hold " + Quoted(line.dataText) +
                                                        ", not a whole number: the tracker sends 0");
        else if (line.data < 0 || line.data > 255)
            problem("data", "data number " + std::to_string(line.data) +
                                " is outside 0..255: the tracker sends its low eight bits, " +
                                std::to_string(line.DataByte()));
        if (line.name.empty()) continue;
        // A later line that also matches this satellite sends its number after this one.
        const std::string satellite = TransmitterName(line.name);
        for (std::size_t j = k + 1; j < lines.size(); ++j) {
            if (!LineMatches(lines[j].name, satellite)) continue;
            const bool same = TransmitterName(lines[j].name) == satellite;
            problems.push_back({kTransmitterFile, lines[j].line, "name",
                                same ? satellite + " is also on line " + std::to_string(line.line) +
                                           ": the tracker sends both, the last one stays"
                                     : Quoted(lines[j].name) + " also matches " + satellite + " of line " +
                                           std::to_string(line.line) + " and comes after it: " + satellite +
                                           " gets data " + std::to_string(lines[j].DataByte())});
        }
    }
}

// ---- tracking-table index ------------------------------------------------------------

namespace {

constexpr int kLowestPageHeight = 2;    // PgDn moves by page height - 1
constexpr int kHighestPageHeight = 22;  // header row + page height + 1 lines within rows 1..24

bool PageHeightFits(int height) {
    return height >= kLowestPageHeight && height <= kHighestPageHeight;
}

}  // namespace

void BuildTables(BuildContext& ctx, FileSet& out) {
    const toml::table* table = SectionTable(ctx, "tables");
    if (!table) return;
    Keys keys(ctx, *table, "tables", {"page_height", "records"});
    const long long height = keys.Whole("page_height", kLowestPageHeight, kHighestPageHeight, std::nullopt);
    const long long records = keys.Whole("records", 2, 10000, 2);
    if (keys.Failed()) return;
    std::string file;
    for (long long k = 0; k < records; ++k) {
        TableIndexRecord record;
        if (k == static_cast<long long>(kPageHeightRecord))
            record.pageHeightLess3 = static_cast<int16_t>(height - kPageHeightAdded);
        file += AsText(EncodeTableIndexRecord(record).bytes);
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

void CheckTables(std::string_view bytes, std::vector<Problem>& problems) {
    CheckSize(bytes, kTableIndexFile, kTableIndexRecordSize, kPageHeightRecord + 1, problems);
    if (bytes.size() / kTableIndexRecordSize <= kPageHeightRecord) return;
    const TableIndexRecord record1 = DecodeTableIndexRecord(
        AsBytes(bytes.substr(kPageHeightRecord * kTableIndexRecordSize, kTableIndexRecordSize)));
    const int height = PageHeightOf(record1);
    if (!PageHeightFits(height))
        problems.push_back(
            {kTableIndexFile, static_cast<int>(kPageHeightRecord), "page_height",
             "page height " + std::to_string(height) + " (stored " + std::to_string(record1.pageHeightLess3) +
                 " + 3) is outside 2..22: the table browser pages through 2..22 lines on its 25 rows"});
}

// ---- world map ------------------------------------------------------------------------

namespace {

constexpr char kLandRunsName[] = "land-runs.txt";

std::string OverflowText(const WorstSplit& worst) {
    return std::to_string(worst.needed) + " runs after the split at the map edge for a station shift of " +
           std::to_string(worst.shift) + " columns (near longitude " + Number(-worst.shift * 360.0 / 576.0) +
           "): the tracker's map holds " + std::to_string(kMapRunStoreSize);
}

}  // namespace

void BuildMap(BuildContext& ctx, FileSet& out) {
    const toml::table* table = SectionTable(ctx, "map");
    if (!table) return;
    Keys keys(ctx, *table, "map", {"runs"});
    const std::string name = keys.String("runs", std::nullopt);
    if (keys.Failed()) return;
    const std::filesystem::path path = ctx.SourcePath(name);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) return keys.Error("runs", "cannot read the land-runs file " + path.string());
    const LandRuns parsed = ParseLandRuns(text.str());
    bool failed = !parsed.errors.empty();
    for (const auto& e : parsed.errors) ctx.errors.push_back({path.string(), e.line, e.message});
    for (std::size_t k = 0; k < parsed.runs.size(); ++k) {
        if (const MapRunFault fault = FindMapRunFault(parsed.runs[k])) {
            ctx.errors.push_back({path.string(), parsed.lines[k], fault.what});
            failed = true;
        }
    }
    if (failed) return;
    const WorstSplit worst = WorstCaseSplit(parsed.runs);
    if (worst.needed > kMapRunStoreSize)
        return keys.Error("runs", path.string() + ": " + OverflowText(worst));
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

void CheckMap(std::string_view bytes, std::vector<Problem>& problems) {
    if (bytes.size() % kMapRecordSize)
        problems.push_back({kMapFile, static_cast<int>(bytes.size() / kMapRecordSize), "",
                            std::to_string(bytes.size() % kMapRecordSize) +
                                " bytes after the last whole run: a partial record of 8 bytes"});
    const std::vector<MapRun> runs = DecodeMapFile(AsBytes(bytes));
    for (std::size_t k = 0; k < runs.size(); ++k)
        if (const MapRunFault fault = FindMapRunFault(runs[k]))
            problems.push_back({kMapFile, static_cast<int>(k), fault.field, fault.what});
    const WorstSplit worst = WorstCaseSplit(runs);
    if (worst.needed > kMapRunStoreSize) problems.push_back({kMapFile, -1, "", OverflowText(worst)});
}

}  // namespace kiertola::data
