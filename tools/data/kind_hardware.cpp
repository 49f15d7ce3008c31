// The station-hardware kinds of kiertola-data: antenna calibration
// (SUUNTINA.DTA, SUUNTINE.DTA), RIT table (ARVOT.TXT), transmitter data
// (TXTAAJ.TXT), tracking-table index (LOCSATS.DTA) and world map
// (KARPISTE.DTA). The keys of each, with their ranges and defaults, are its
// field table or key names below. A section that is absent makes no file.
// The checks a build makes are those of check, so that a built file never
// holds what check would report; the rows of ARVOT.TXT and the lines of
// TXTAAJ.TXT are written in the set-up's order, and a dump lists them in the
// file's.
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

// Shared by the calibration fields, the scale check of the RIT table and the data numbers of the
// transmitter file, so a change here moves the limits of all three.
const Range kConverterRange{0, 255};
constexpr char kConverterWhy[] = "a converter value is one byte";
// The array of [transmitter] that holds its lines.
constexpr char kSatellites[] = "satellite";

// A problem at a line of a text file.
SourceFault LineProblem(const char* file, int line, std::string field, std::string what) {
    // Record -1 stands for no record: a text file's problem is placed by its line, counted from 1,
    // which is set on the finished fault.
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

// ==== antenna calibration ==============================================================

using A = AzimuthCalibration;
// Named apart from the field list, as are kAzHigh and kAzMargin, where a check or a message needs
// the key of this one field.
const Field<A> kAzLow = Number("low", &A::AzLow, kConverterRange, kRequired,
                               "AzLow: converter units at the start of the range", kConverterWhy);
const Field<A> kAzHigh = Number("high", &A::AzHigh, kConverterRange, kRequired,
                                "AzHigh: converter units at the far end", kConverterWhy);
const Field<A> kAzMargin = Number("margin", &A::AzMargin, kConverterRange, kRequired,
                                  "AzMargin: converter units at both ends", kConverterWhy);
// The named fields are copied in when the vector is initialised, so they must be defined above it:
// objects of one source file are initialised in the order of their definitions.
const std::vector<Field<A>> kAzimuthFields = {
    kAzLow,
    kAzHigh,
    Number("units_per_degree", &A::AzPerDegree, {0, 255, true}, kRequired, "AzPerDegree",
           "the conversion to degrees divides by it"),
    Number("azimuth_at_low", &A::AzAtLow, {0, 360}, kRequired,
           "AzAtLow: degrees where the rotator stands at AzLow"),
    kAzMargin,
    Unused("unused_0", &A::Unused0),
    Unused("unused_26", &A::Unused26),
};

// The ranges of the single fields come first, then the rules that tie fields together. Both the
// build and the check of the azimuth file get their faults here.
Faults AzimuthFaults(const AzimuthCalibration& c) {
    Faults faults = FieldFaultsOf(kAzimuthFields, c);
    // The margin is tested only once AzHigh lies above AzLow, and only when it is not negative,
    // since a negative one is already out of its field's range. With AzLow 10 and AzHigh 250 the
    // span is 240: a margin of 59 passes (236 < 240), a margin of 60 does not (240 < 240 is
    // false).
    if (!(c.AzHigh > c.AzLow))
        faults.push_back(
            KeyFault(kAzHigh.key, "AzHigh " + Plain(c.AzHigh) + " must be above AzLow " + Plain(c.AzLow)));
    else if (c.AzMargin >= 0 && !(4 * c.AzMargin < c.AzHigh - c.AzLow))
        faults.push_back(KeyFault(kAzMargin.key, "AzMargin " + Plain(c.AzMargin) +
                                                     " leaves no range: twice the margin from both ends of " +
                                                     Plain(c.AzLow) + ".." + Plain(c.AzHigh) + " overlap"));
    return faults;
}

using E = ElevationCalibration;
const Field<E> kElMax =
    Number("max_elevation", &E::ElMax, {0, 180}, kRequired, "ElMax: degrees, the highest commanded");
// A negative value is allowed: the converter value then falls as the elevation rises. The range
// also lets 0 through, so ElevationFaults has to refuse it by itself.
const Field<E> kElPerDegree = Number("units_per_degree", &E::ElPerDegree, {-255, 255}, kRequired,
                                     "ElPerDegree, not 0", "one degree cannot span more than the converter");
const std::vector<Field<E>> kElevationFields = {
    Number("control_from", &E::ElControlFrom, {0, 90}, kRequired, "ElControlFrom: degrees, steered above it"),
    kElMax,
    Number("zero", &E::ElZero, kConverterRange, kRequired, "ElZero: converter units at 0 degrees",
           kConverterWhy),
    kElPerDegree,
    Unused("unused_0", &E::Unused0),
};

// Faults of the single fields, then of the line ElPerDegree x elevation + ElZero, which must stay
// on the converter's scale up to ElMax.
Faults ElevationFaults(const ElevationCalibration& c) {
    Faults faults = FieldFaultsOf(kElevationFields, c);
    // The value is linear in the elevation, so with both ends in 0..255 all values between them
    // are too. ElZero 20 and 1.3 units per degree give 254 at 180 degrees, which fits; 1.4 units
    // give 272, which is reported at max_elevation. If ElZero is itself out of range, its own
    // field fault stands alone.
    if (c.ElPerDegree == 0)
        faults.push_back(KeyFault(kElPerDegree.key,
                                  "ElPerDegree must not be 0 (the conversion to degrees divides by it)"));
    else if (kConverterRange.Holds(c.ElZero) && !kConverterRange.Holds(c.ElPerDegree * c.ElMax + c.ElZero))
        faults.push_back(KeyFault(kElMax.key, "the converter value at ElMax " + Plain(c.ElMax) + " is " +
                                                  Plain(c.ElPerDegree * c.ElMax + c.ElZero) +
                                                  ", outside 0..255"));
    return faults;
}

// A one-record calibration file: its fields, the faults of its values and its layout.
template <class Rec>
struct Calibration {
    using Record = Rec;
    // A reference, not a copy: the vector must live as long as the Calibration, which holds here
    // because both stand at namespace scope.
    const std::vector<Field<Rec>>& fields;
    // Takes a whole record, so that values read from the set-up and values decoded from a file go
    // through the same rules.
    Faults (*faults)(const Rec&);
    // The result can hold a fault in place of the bytes, so it has to be tested before it is used,
    // as BuildCalibration does.
    EncodedRecord (*encode)(const Rec&);
    Rec (*decode)(std::span<const uint8_t>);
};
// Handed to the templates below as a reference argument, which needs an object of static storage
// duration; it cannot become a local or a temporary.
const Calibration<A> kAzimuth{kAzimuthFields, AzimuthFaults, EncodeAzimuthCalibration,
                              DecodeAzimuthCalibration};
const Calibration<E> kElevation{kElevationFields, ElevationFaults, EncodeElevationCalibration,
                                DecodeElevationCalibration};

// Reads the section into a record, checks it, encodes it and stores the bytes under the kind's
// file name. Any failure on the way returns before the store, so no partial file reaches the
// output.
template <const auto& C>
void BuildCalibration(const FileKind& kind, BuildContext& ctx, FileSet& out) {
    // C is a reference to a const object, so the reference and the const are stripped before its
    // Record type can be named.
    typename std::remove_cvref_t<decltype(C)>::Record c;
    std::optional<Keys> keys = ReadSection(kind, ctx, C.fields, c);
    if (!keys) return;
    // The rules between fields need the whole record, so they run after the section is read;
    // Report places their faults at the keys they name.
    keys->Report(C.faults(c), {});
    if (keys->Failed()) return;
    const EncodedRecord record = C.encode(c);
    // A fault of the encoding belongs to no single key, so it is placed at the section's table.
    if (!record) return keys->Error(&keys->Table(), record.fault().message);
    out[kind.fileName] = AsText(*record);
}

// Decodes the first whole record and lists its fields under the section's header, without judging
// the values: a file that check would fault can still be dumped.
template <const auto& C>
std::string DumpCalibration(const FileKind& kind, std::string_view bytes, DumpContext&) {
    // The answer is a TOML comment, so the dump of a file that is too short still parses as a
    // set-up, one without this section.
    if (bytes.size() < kind.recordSize)
        return std::string("# ") + kind.fileName + " holds no whole record: nothing to dump\n";
    return SizeNotes(bytes, kind.recordSize, 1) + "[" + kind.section + "]\n" +
           DumpFields(C.fields, C.decode(AsBytes(bytes.substr(0, kind.recordSize))));
}

// The size and the values are judged apart: a file with bytes after its record still has that
// record checked, while one shorter than a record has no values to check.
template <const auto& C>
void CheckCalibration(const FileKind& kind, std::string_view bytes, Faults& problems) {
    CheckSize(bytes, kind.fileName, kind.recordSize, 1, problems);
    if (bytes.size() >= kind.recordSize)
        AddProblems(kind.fileName, 0, C.faults(C.decode(AsBytes(bytes.substr(0, kind.recordSize)))),
                    problems);
}

// The record of a calibration kind: optional, as the tracker reads it only
// with antenna control on.
template <const auto& C>
constexpr FileKind CalibrationKind(const char* file, std::size_t recordSize, const char* section) {
    // No warning function is given, unlike for the RIT table. Only the address of C is used at
    // compile time; the field vector behind it is read when the functions run.
    return {file,    recordSize,          kTypedFileLimit,    false,
            section, BuildCalibration<C>, DumpCalibration<C>, CheckCalibration<C>};
}

// ==== RIT table ========================================================================

// The one key of [rit]: [shift kHz, RIT voltage V] per row.
constexpr char kRows[] = "rows";

// What keeps the tracker from using the rows as a table: fewer than two rows,
// no converter scale (U1 = Un), a voltage whose converter value falls outside
// 0..255, a shift against the table's direction. Each fault's record is its
// row (from 0), or -1 for the whole table.
Faults RitTableFaults(const std::vector<RitRow>& rows) {
    // Takes bare numbers, so that the build and the check can share it; each caller turns the row
    // index into its own place, a node of the set-up or a line of the file.
    Faults faults;
    const auto fault = [&](int row, const char* field, std::string what) {
        faults.push_back(Problem("", row, field, std::move(what)));
    };
    // The return is needed: the scale and the direction below are taken from the first and last
    // rows, and front() and back() of an empty vector are undefined.
    if (rows.size() < 2) {
        fault(-1, "", "the table needs at least 2 rows, it has " + std::to_string(rows.size()));
        return faults;
    }
    const double u1 = rows.front().voltage, un = rows.back().voltage;
    const int last = static_cast<int>(rows.size()) - 1;
    // Equal end voltages leave no scale to test the rows on, so the one fault replaces the test of
    // the rows. The shifts are still checked below.
    if (u1 == un) {
        fault(last, "voltage",
              "the last row's voltage equals the first's, " + Plain(u1) +
                  " V: the converter scale 255 x (U - U1) / (Un - U1) divides by zero");
    } else {
        for (int k = 0; k <= last; ++k) {
            // With 2 V in the first row and 7 V in the last, 4.5 V gives 127.5, rounded to 128.
            // Rounding comes before the range test, so a row just past an end may pass: 7.005 V
            // gives 255.255 and so 255, but 7.01 V gives 255.51 and so 256, which is a fault. A
            // table whose voltage falls works the same, as both differences change sign.
            const double d = std::round(255 * (rows[k].voltage - u1) / (un - u1));
            if (!kConverterRange.Holds(d))
                fault(k, "voltage",
                      Plain(rows[k].voltage) + " V lies outside the first and last rows' " + Plain(u1) +
                          ".." + Plain(un) + " V: converter value " + Plain(d) + " is outside 0..255");
        }
    }
    // The end rows set the direction, and equal end shifts count as rising.
    const bool descending = rows.front().shift > rows.back().shift;
    for (int k = 1; k <= last; ++k) {
        // Compared with the row just above, and equal neighbours pass. Shifts 10, 5, 7, 0 fall
        // overall, so row 2 is reported (7 after 5). The row named is the one where the table
        // turns, which need not be the one mistyped: in 10, 2, 5, 4, 0 it is the 5, not the 2.
        const bool wrong = descending ? rows[k].shift > rows[k - 1].shift : rows[k].shift < rows[k - 1].shift;
        if (wrong)
            fault(k, "shift",
                  Plain(rows[k].shift) + " kHz after " + Plain(rows[k - 1].shift) +
                      " kHz: the shifts of the table must " + (descending ? "fall" : "rise") +
                      " from the first row to the last");
    }
    return faults;
}

// The tracker gives the first row's voltage converter value 0 and the last
// row's 255, whatever they are; its help screen has the voltage rise down the
// table. A table whose voltage falls drives a converter whose output rises
// with its value the wrong way, and the RIT is tuned mirrored: the tracker
// does so without a word, so it is a warning. `first` and `last` name the rows.
Result<void> CheckVoltageRises(const std::vector<RitRow>& rows, const std::string& first,
                               const std::string& last) {
    // Fewer than two rows and equal end voltages give no warning here, since RitTableFaults
    // reports both as faults.
    if (rows.size() < 2 || !(rows.front().voltage > rows.back().voltage)) return {};
    return Fault(
        "the voltage falls down the table, from " + first + "'s " + Plain(rows.front().voltage) + " V to " +
        last + "'s " + Plain(rows.back().voltage) +
        " V: the tracker gives the first row converter value 0 and the last 255, so a converter whose "
        "voltage rises with its value tunes the RIT mirrored; write the rows from the lowest voltage to "
        "the highest");
}

// The text is shown as it stands in the file, and empty columns are told apart from columns that
// hold something other than a number.
std::string Unread(const std::string& text, const char* columns) {
    return std::string(columns) + " " +
           (text.empty() ? std::string("are empty") : "hold " + Quoted(text) + ", not a number") +
           ": the tracker reads 0";
}

// "rows[k]", for a message; rows are counted from 0, as the file's rows are.
std::string Row(std::size_t k) {
    return std::string(kRows) + "[" + std::to_string(k) + "]";
}

// Works in stages, each of which reports all it finds before the build stops: the shape of the
// array, the number of rows, then the format and the table rules together.
void BuildRitTable(const FileKind& kind, BuildContext& ctx, FileSet& out) {
    const toml::table* table = SectionTable(ctx, kind.section);
    if (!table) return;
    // With kRows as the one known key of the section, Keys can judge the others.
    Keys keys(ctx, *table, kind.section, {kRows});
    const toml::node* rowsNode = keys.Get(kRows);
    // Get leaves a missing key to its caller, so the error with the expected form is made here.
    if (!rowsNode) return keys.Error(kRows, "missing; expected [[shift kHz, voltage V], ...]");
    const toml::array* array = rowsNode->as_array();
    if (!array)
        return keys.Error(kRows,
                          std::string("expected an array of [shift, voltage], found ") + TypeName(*rowsNode));
    std::vector<RitRow> rows;
    // Runs beside rows, so that an error found later can still point to the element of the set-up
    // the row came from. The two vectors must be filled together.
    std::vector<const toml::node*> nodes;
    for (std::size_t k = 0; k < array->size(); ++k) {
        const toml::node& element = *array->get(k);
        const toml::array* pair = element.as_array();
        // Exactly two elements are asked for, since the loop below reads the indexes 0 and 1 of
        // the pair.
        if (!pair || pair->size() != 2) {
            keys.Error(&element, Row(k) + ": expected [shift kHz, voltage V]");
            continue;
        }
        double values[2] = {};
        bool ok = true;
        for (std::size_t i = 0; i < 2; ++i) {
            const toml::node& v = *pair->get(i);
            // TOML keeps integers and floats as separate types, so both are accepted: 5 and 5.0
            // give the same row.
            if (const auto* n = v.as_integer())
                values[i] = static_cast<double>(n->get());
            else if (const auto* f = v.as_floating_point())
                values[i] = f->get();
            else {
                keys.Error(&v, Row(k) + ": expected a number, found " + TypeName(v));
                ok = false;
            }
        }
        // A skipped element makes rows shorter than the array. That does no harm to the indexes,
        // because the Failed() test after the loop returns before any of them is used.
        if (!ok) continue;
        rows.push_back({values[0], values[1]});
        nodes.push_back(&element);
    }
    // Past this point no element was skipped, so rows[k] and nodes[k] belong to element k of the
    // array and Row(k) names the right one.
    if (keys.Failed()) return;
    // One error, placed at the first row too many. Index kRitTableRows is that row as the indexes
    // start from 0: with room for 100 rows, rows[100] is the 101st.
    if (rows.size() > kRitTableRows)
        return keys.Error(nodes[kRitTableRows],
                          Row(kRitTableRows) + ": the tracker's table holds 100 rows, this is row 101");
    std::vector<std::string> lines;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        // A row that cannot be formatted is reported and left out of lines, which then no longer
        // match rows one to one; the Failed() test below keeps such a list from being written.
        const auto line = FormatRitRow(rows[k]);
        if (!line)
            keys.Error(nodes[k], Row(k) + ": " + line.fault().message);
        else
            lines.push_back(*line);
    }
    for (const auto& f : RitTableFaults(rows)) {
        // A fault of the whole table has no row to point to and goes to the key; the others go to
        // the element of their row.
        if (f.record < 0)
            keys.Error(kRows, f.message);
        else
            keys.Error(nodes[static_cast<std::size_t>(f.record)],
                       Row(static_cast<std::size_t>(f.record)) + " " + f.field + ": " + f.message);
    }
    if (keys.Failed()) return;
    // RitTableFaults has refused tables of fewer than two rows by now, so the subtraction cannot
    // wrap and nodes.back() exists.
    const std::string last = Row(rows.size() - 1);
    // A warning does not fail the build: the file is still written below.
    if (const Result<void> rising = CheckVoltageRises(rows, Row(0), last); !rising)
        ctx.Warn(nodes.back(),
                 std::string(kind.section) + ": " + last + " voltage: " + rising.fault().message);
    out[kind.fileName] = JoinTextLines(lines);
}

// The notes are gathered first and put above the section as TOML comments, so that the dump can be
// read back as a set-up.
std::string DumpRitTable(const FileKind& kind, std::string_view bytes, DumpContext&) {
    const RitTableText table = ParseRitTable(SplitTextLines(bytes));
    std::string notes;
    for (const auto& r : table.rows) {
        // The row itself is dumped with the value the tracker takes, so the note is the only place
        // where the text of the columns is kept.
        if (!r.shiftRead)
            notes += "# line " + std::to_string(r.line) + ": shift " + Quoted(r.shiftText) + " reads as 0\n";
        if (!r.voltageRead)
            notes +=
                "# line " + std::to_string(r.line) + ": voltage " + Quoted(r.voltageText) + " reads as 0\n";
    }
    if (table.rowsLeftOut)
        notes += "# " + std::to_string(table.rowsLeftOut) +
                 " rows after the 100th are left out, as the tracker does\n";
    std::string s = notes + "[" + kind.section + "]\n";
    s += "# [shift kHz, RIT voltage V], in the file's order\n";
    s += std::string(kRows) + " = [\n";
    // Rows with unread columns are kept in the list, so the rows keep their order and the table
    // its length.
    for (const auto& r : table.rows)
        s += "    [" + ExactNumber(r.row.shift) + ", " + ExactNumber(r.row.voltage) + "],\n";
    return s + "]\n";
}

// Goes from the text to the table: line ends, columns that do not read, rows beyond the table's
// room, then the same table rules as in the build.
void CheckRitTable(const FileKind& kind, std::string_view bytes, Faults& problems) {
    const std::vector<std::string> lines = SplitTextLines(bytes);
    CheckLineEnds(kind.fileName, lines, problems);
    const RitTableText table = ParseRitTable(lines);
    // A column that does not read also enters the table rules below as the value 0, so one bad
    // column may give a second problem there, such as a shift against the direction.
    for (const auto& r : table.rows) {
        if (!r.shiftRead)
            problems.push_back(
                LineProblem(kind.fileName, r.line, "shift", Unread(r.shiftText, "columns 1..5")));
        if (!r.voltageRead)
            problems.push_back(
                LineProblem(kind.fileName, r.line, "voltage", Unread(r.voltageText, "columns 10..15")));
    }
    if (table.rowsLeftOut)
        problems.push_back(Problem(
            kind.fileName, -1, "",
            std::to_string(table.rowsLeftOut) + " rows after the 100th: the tracker's table holds 100"));
    // The record of a fault indexes table.rows, where the row's line number is found; this needs
    // RitRowsOf to keep the rows in the table's order.
    for (const auto& f : RitTableFaults(RitRowsOf(table))) {
        if (f.record < 0)
            problems.push_back(Problem(kind.fileName, -1, f.field, f.message));
        else
            problems.push_back(LineProblem(kind.fileName, table.rows[static_cast<std::size_t>(f.record)].line,
                                           f.field, f.message));
    }
}

void WarnRitTable(const FileKind& kind, std::string_view bytes, Faults& warnings) {
    const RitTableText table = ParseRitTable(SplitTextLines(bytes));
    // Without this return front() and back() below would be called on an empty vector.
    if (table.rows.empty()) return;
    const int first = table.rows.front().line, last = table.rows.back().line;
    // The same rule as in the build, with lines of the file for names where the build gives rows
    // of the set-up.
    if (const Result<void> rising = CheckVoltageRises(RitRowsOf(table), "line " + std::to_string(first),
                                                      "line " + std::to_string(last));
        !rising)
        warnings.push_back(LineProblem(kind.fileName, last, "voltage", rising.fault().message));
}

// ==== transmitter data =================================================================

// A line of TXTAAJ.TXT as the set-up gives it.
struct TransmitterEntry {
    std::string Name;
    int16_t Data = 0;
};
// Kept by name as well as in kTransmitterFields, because the dump and the check use the key and
// the comment of this field on their own.
const Field<TransmitterEntry> kTransmitterName =
    Text("name", &TransmitterEntry::Name, kTransmitterNameWidth, kRequired, "columns 1..13");
const Field<TransmitterEntry> kTransmitterData = Bounded("data", &TransmitterEntry::Data, kConverterRange,
                                                         kRequired, "transmitter converter data, 0..255");
const std::vector<Field<TransmitterEntry>> kTransmitterFields = {kTransmitterName, kTransmitterData};

// A line's name as the tracker can match it: the set-up's and the file's one rule.
Result<void> CheckTransmitterName(std::string_view name) {
    // The order sets which message is given: an empty name first, then text that CheckText
    // refuses, and last a blank, where the message offers the name with its blanks taken out.
    if (name.empty()) return Fault("no name in columns 1..13");
    if (Result<void> shown = CheckText(name); !shown) return shown;
    if (name.find(' ') != std::string_view::npos)
        return Fault(Shown(name) + " holds a blank: a name stands in TXTAAJ.TXT without its blanks, as " +
                     Shown(TransmitterName(name)));
    return {};
}

// One pass over the set-up collects the entries and their errors, and a second writes the lines
// only if nothing failed, so that one build reports the faults of all satellites.
void BuildTransmitter(const FileKind& kind, BuildContext& ctx, FileSet& out) {
    const toml::table* table = SectionTable(ctx, kind.section);
    if (!table) return;
    Keys keys(ctx, *table, kind.section, {kSatellites});
    // The key may be missing: a [transmitter] section without satellites gives a file without
    // lines, not an error.
    const toml::node* list = keys.Get(kSatellites);
    const std::string path = std::string(kind.section) + "." + kSatellites;
    // The table is kept beside the values, to find the line of an earlier entry for a message and
    // to record where each written line came from.
    struct Entry {
        TransmitterEntry values;
        const toml::table* table;
    };
    std::vector<Entry> entries;
    // The first entry of each satellite, by the name the tracker matches.
    std::unordered_map<std::string, std::size_t> firstOf;
    // Gathers the outcome of the section and of its satellites, which have a Keys object each, so
    // that no single Failed() covers them all.
    bool failed = keys.Failed();
    if (list) {
        const toml::array* array = list->as_array();
        if (!array || !array->is_array_of_tables())
            return keys.Error(kSatellites,
                              "expected [[" + path + "]] tables, found " + std::string(TypeName(*list)));
        for (std::size_t k = 0; k < array->size(); ++k) {
            const toml::table& satellite = *array->get(k)->as_table();
            // Satellites are counted from 1 in messages, unlike the rows of [rit], which are
            // counted from 0.
            Keys item(ctx, satellite, path + "[" + std::to_string(k + 1) + "]", KeysOf(kTransmitterFields));
            TransmitterEntry e;
            ReadFields(item, kTransmitterFields, e);
            // The name is looked at only when the fields were read without error; otherwise e may
            // hold defaults, and a further message would mislead.
            if (!item.Failed()) {
                if (const Result<void> named = CheckTransmitterName(e.Name); !named)
                    item.Error(kTransmitterName.key, named.fault().message);
                // The value stored is the index this entry gets at the push_back below. If the
                // name is already there, emplace changes nothing and fresh is false, so a third
                // entry of a satellite also points to the first. The first entry's name key
                // exists, as only entries whose fields were read get in here.
                const auto [first, fresh] = firstOf.emplace(TransmitterName(e.Name), entries.size());
                if (!fresh)
                    item.Error(kTransmitterName.key,
                               Shown(e.Name) + " is also on line " +
                                   std::to_string(
                                       ctx.LineOf(*entries[first->second].table->get(kTransmitterName.key))));
            }
            failed = failed || item.Failed();
            // Failed entries are added too, since the indexes in firstOf count every satellite of
            // the list.
            entries.push_back({e, &satellite});
        }
    }
    if (failed) return;
    // In the set-up's order: a line is matched by its whole name, so the
    // order makes no difference to the tracker.
    std::vector<std::string> lines;
    for (const Entry& e : entries) {
        // The result is used without a test because names and data have passed the checks of the
        // first loop; a new limit in the line format would need its check there as well.
        lines.push_back(*FormatTransmitterLine(e.values.Name, e.values.Data));
        ctx.origins[kind.fileName][static_cast<int>(lines.size())] = e.table;
    }
    out[kind.fileName] = JoinTextLines(lines);
}

// Repeated and faulty names are dumped as they stand, even though the build would refuse them; the
// comment beside each name gives its line in the file.
std::string DumpTransmitter(const FileKind& kind, std::string_view bytes, DumpContext&) {
    const auto lines = ParseTransmitterFile(SplitTextLines(bytes));
    std::string s = "[" + std::string(kind.section) + "]\n";
    for (const auto& line : lines) {
        s += "\n[[" + std::string(kind.section) + "." + kSatellites + "]]\n";
        s += DumpLine(std::string(kTransmitterName.key) + " = " + TomlString(line.name),
                      std::string(kTransmitterName.comment) + " of line " + std::to_string(line.line));
        // Data that does not read is written as 0, and the comment says so in place of the usual
        // one, so that it is not taken for a 0 in the file.
        s += DumpLine(std::string(kTransmitterData.key) + " = " + std::to_string(line.data),
                      line.dataRead ? std::string_view(kTransmitterData.comment)
                                    : std::string_view("columns 15..18 are not a whole number: read as 0"));
    }
    return s;
}

// Applies the build's rules for names and repeats to the lines of a file, and adds what can go
// wrong only in the text: line ends, columns that run together and data that is no number.
void CheckTransmitter(const FileKind& kind, std::string_view bytes, Faults& problems) {
    const std::vector<std::string> text = SplitTextLines(bytes);
    CheckLineEnds(kind.fileName, text, problems);
    const auto lines = ParseTransmitterFile(text);
    // The first line of each satellite, by the name the tracker matches.
    std::unordered_map<std::string, std::size_t> firstOf;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const TransmitterLine& line = lines[k];
        auto problem = [&](const char* field, std::string what) {
            problems.push_back(LineProblem(kind.fileName, line.line, field, std::move(what)));
        };
        if (const Result<void> named = CheckTransmitterName(line.name); !named)
            problem(kTransmitterName.key, named.fault().message);
        // Index 13 is column 14, the gap between the name in 1..13 and the data in 15..18. The
        // length is tested first because a short line has no such column.
        if (line.text.size() >= 14 && line.text[13] != ' ')
            problem(kTransmitterName.key, "column 14 is not blank: the name runs into the data");
        // The range is tested only for data that was read. For a number outside it the message
        // gives the byte that is sent: 300 goes out as 44 (300 - 256).
        if (!line.dataRead)
            problem(kTransmitterData.key, line.dataText.empty()
                                              ? "columns 15..18 are empty: the tracker sends 0"
                                              : "columns 15..18 hold " + Quoted(line.dataText) +
                                                    ", not a whole number: the tracker sends 0");
        else if (!kConverterRange.Holds(line.data))
            problem(kTransmitterData.key, "data number " + std::to_string(line.data) +
                                              " is outside 0..255: the tracker sends its low eight bits, " +
                                              std::to_string(line.DataByte()));
        // A missing name has been reported above; without this step, two nameless lines would be
        // looked up as one satellite.
        if (line.name.empty()) continue;
        // Every line of a satellite is sent in turn: a repeat overrides the
        // first line of its satellite (and each repeat before it).
        const auto [first, fresh] = firstOf.emplace(TransmitterName(line.name), k);
        // The map finds an earlier line of the same name, and TransmitterLineMatches must then
        // confirm that this line matches that name. Repeats are all compared with the first line,
        // not with the one before them.
        if (!fresh && TransmitterLineMatches(line, lines[first->second].name))
            problem(kTransmitterName.key,
                    Shown(line.name) + " is the satellite of line " +
                        std::to_string(lines[first->second].line) +
                        " again: the tracker sends every line of a satellite in turn, and the "
                        "last one stays");
    }
}

// ==== tracking-table index =============================================================

// PgDn moves by page height - 1; a header row, the page and one more line fill rows 1..24.
const Range kPageHeightRange{2, 22};

// What [tables] gives: LOCSATS.DTA holds the page height in record 1 and
// zeros besides, for the table programs.
struct TableIndexSetup {
    int16_t PageHeight = 0;
    int16_t Records = 0;
};
const Field<TableIndexSetup> kPageHeight =
    Bounded("page_height", &TableIndexSetup::PageHeight, kPageHeightRange, kRequired,
            "lines per page of the table browser");
// At least 2, because the page height stands in record 1 and records are counted from 0. The
// fallback, also 2, is what DumpTables compares with to decide whether the key is written.
const Field<TableIndexSetup> kRecords =
    Bounded("records", &TableIndexSetup::Records, {2, 10000}, 2.0, "records in the file");
const std::vector<Field<TableIndexSetup>> kTableIndexFields = {kPageHeight, kRecords};

// Writes the records one after another, all of them blank except the one that carries the page
// height.
void BuildTables(const FileKind& kind, BuildContext& ctx, FileSet& out) {
    TableIndexSetup setup;
    if (!ReadSection(kind, ctx, kTableIndexFields, setup)) return;
    std::string file;
    for (int k = 0; k < setup.Records; ++k) {
        TableIndexRecord record;
        // The file holds the height less kPageHeightAdded, which is 3: a page height of 20 is
        // stored as 17. PageHeightOf undoes this in the dump and the check.
        if (k == static_cast<int>(kPageHeightRecord))
            record.pageHeightLess3 = static_cast<int16_t>(setup.PageHeight - kPageHeightAdded);
        file += AsText(*EncodeTableIndexRecord(record));
    }
    out[kind.fileName] = file;
}

std::string DumpTables(const FileKind& kind, std::string_view bytes, DumpContext&) {
    const std::size_t count = bytes.size() / kind.recordSize;
    // Record 1 is there only if the file holds at least two whole records.
    if (count <= kPageHeightRecord)
        return std::string("# ") + kind.fileName +
               " holds no record 1: the table browser uses the page height 22\n";
    std::string s;
    if (bytes.size() % kind.recordSize)
        s += "# " + std::to_string(bytes.size() % kind.recordSize) +
             " bytes after the last whole record are not dumped\n";
    // Looks for bytes that a build from this dump would not restore. The loop covers the whole
    // records and passes over the two bytes of the page height in record 1; a partial record at
    // the end has its own note above.
    bool otherBytes = false;
    for (std::size_t i = 0; i < count * kind.recordSize; ++i) {
        const std::size_t record = i / kind.recordSize, offset = i % kind.recordSize;
        const bool pageHeight =
            record == kPageHeightRecord && (offset == kPageHeightOffset || offset == kPageHeightOffset + 1);
        if (!pageHeight && bytes[i] != 0) otherBytes = true;
    }
    if (otherBytes)
        s += "# the table programs' bytes besides the page height are not zero; they are not dumped\n";
    const TableIndexRecord record1 =
        DecodeTableIndexRecord(AsBytes(bytes.substr(kPageHeightRecord * kind.recordSize, kind.recordSize)));
    s += "[" + std::string(kind.section) + "]\n";
    s +=
        DumpLine(std::string(kPageHeight.key) + " = " + std::to_string(PageHeightOf(record1)),
                 std::string(kPageHeight.comment) + ", stored as " + std::to_string(record1.pageHeightLess3));
    // The count is left out when it equals the fallback, as a build without the key makes that
    // many records; any other count must be written for the file to get its size back.
    if (count != static_cast<std::size_t>(*kRecords.fallback))
        s += DumpLine(std::string(kRecords.key) + " = " + std::to_string(count), kRecords.comment);
    return s;
}

void CheckTables(const FileKind& kind, std::string_view bytes, Faults& problems) {
    CheckSize(bytes, kind.fileName, kind.recordSize, kPageHeightRecord + 1, problems);
    // CheckSize has been given the smallest number of records; here the function only has to stop
    // before it cuts out a record 1 that is not there.
    if (bytes.size() / kind.recordSize <= kPageHeightRecord) return;
    const TableIndexRecord record1 =
        DecodeTableIndexRecord(AsBytes(bytes.substr(kPageHeightRecord * kind.recordSize, kind.recordSize)));
    const int height = PageHeightOf(record1);
    if (!kPageHeightRange.Holds(height))
        problems.push_back(Problem(
            kind.fileName, static_cast<int>(kPageHeightRecord), kPageHeight.key,
            "page height " + std::to_string(height) + " (stored " + std::to_string(record1.pageHeightLess3) +
                " + 3) is outside 2..22: the table browser pages through 2..22 lines on "
                "its 25 rows"));
}

// ==== world map ========================================================================

// The one key of [map]: the land-runs text, "row first last" per line,
// relative to the set-up file.
constexpr char kRuns[] = "runs";
// The most a land-runs text may hold: the world's coastlines take some 15 kB.
constexpr std::size_t kLandRunsLimit = std::size_t{1} << 20;
// The most a map file is read by dump and check: the runs of a whole world and more.
constexpr std::size_t kMapFileLimit = std::size_t{1} << 20;
// Both the name under which the dump hands over the side file and the value it writes for runs;
// the two must agree for the dumped set-up to find its text.
constexpr char kLandRunsName[] = "land-runs.txt";

// The map's 576 columns span 360 degrees, or 0.625 degrees a column, and a shift moves the map
// against the longitude: a shift of 144 columns is a station near longitude -90.
std::string OverflowText(const WorstSplit& worst) {
    return std::to_string(worst.needed) + " runs after the split at the map edge for a station shift of " +
           std::to_string(worst.shift) + " columns (near longitude " + Plain(-worst.shift * 360.0 / 576.0) +
           "): the tracker's map holds " + std::to_string(kMapRunStoreSize);
}

// Starts with its verb so that the build can put the path of the land-runs file before it, while
// the check uses it alone.
constexpr char kNoRuns[] = "holds no runs of land: the tracker would draw a map of sea only";

// Follows the key to a second file and reads, parses and checks it. Errors inside that file carry
// its path and line, errors about the key are placed in the set-up.
void BuildMap(const FileKind& kind, BuildContext& ctx, FileSet& out) {
    const toml::table* table = SectionTable(ctx, kind.section);
    if (!table) return;
    Keys keys(ctx, *table, kind.section, {kRuns});
    // No default is passed, so a missing key counts as a failure and the build ends at the next
    // test.
    const std::string name = keys.String(kRuns, std::nullopt);
    if (keys.Failed()) return;
    const auto text = ReadSource(ctx, keys.At(kRuns), name, kLandRunsLimit, "land-runs file");
    if (!text) return ctx.errors.push_back(text.fault());
    const std::string path = ctx.SourcePath(name).string();
    const LandRuns parsed = ParseLandRuns(*text);
    // Tracked here and not by looking at ctx.errors, which belongs to the context and may hold
    // errors from elsewhere.
    bool failed = !parsed.errors.empty();
    // Taken by value, since the parser knows only the text and the path has to be filled in before
    // the fault is passed on.
    for (SourceFault e : parsed.errors) {
        e.file = path;
        ctx.errors.push_back(std::move(e));
    }
    // Runs are checked even if other lines did not parse, so that one build shows all faults of
    // the text. parsed.lines[k] is the line that run k came from.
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
    if (parsed.runs.empty()) return keys.Error(kRuns, "the land-runs file " + path + " " + kNoRuns);
    // Counts the runs for the station shift that needs the most. A run that crosses the map's edge
    // after the shift becomes two, so a file may exceed the store although its own number of runs
    // fits; exactly kMapRunStoreSize is still accepted.
    const WorstSplit worst = WorstCaseSplit(parsed.runs);
    if (worst.needed > kMapRunStoreSize) return keys.Error(kRuns, path + ": " + OverflowText(worst));
    out[kind.fileName] = EncodeMapFile(parsed.runs);
}

// Gives two results: the section as its return value, and the land runs as a text in
// ctx.sideFiles, to which the section refers by name.
std::string DumpMap(const FileKind& kind, std::string_view bytes, DumpContext& ctx) {
    const std::vector<MapRun> runs = DecodeMapFile(AsBytes(bytes));
    std::string s;
    if (bytes.size() % kMapRecordSize)
        s += "# " + std::to_string(bytes.size() % kMapRecordSize) +
             " bytes after the last whole run are not dumped\n";
    // The land-runs text has no place for this field, so the note tells that a map built from the
    // dump will differ there.
    const auto withUnused =
        std::count_if(runs.begin(), runs.end(), [](const MapRun& r) { return r.unused != 0; });
    if (withUnused)
        s += "# " + std::to_string(withUnused) + " runs have a nonzero unused field; it is not dumped\n";
    ctx.sideFiles[kLandRunsName] = FormatLandRuns(runs);
    s += "[" + std::string(kind.section) + "]\n";
    s += DumpLine(std::string(kRuns) + " = \"" + kLandRunsName + "\"",
                  std::to_string(runs.size()) + " runs of land, \"row first last\" per line");
    return s;
}

void CheckMap(const FileKind& kind, std::string_view bytes, Faults& problems) {
    // The whole records before it give the partial record its number, counted from 0: 20 bytes are
    // two runs of 8, and the 4 bytes left over are reported at record 2.
    if (bytes.size() % kMapRecordSize)
        problems.push_back(Problem(kind.fileName, static_cast<int>(bytes.size() / kMapRecordSize), "",
                                   std::to_string(bytes.size() % kMapRecordSize) +
                                       " bytes after the last whole run: a partial record of 8 bytes"));
    const std::vector<MapRun> runs = DecodeMapFile(AsBytes(bytes));
    // No return is needed: with no runs the loop below has nothing to do.
    if (runs.empty()) problems.push_back(Problem(kind.fileName, -1, "", kNoRuns));
    for (std::size_t k = 0; k < runs.size(); ++k)
        if (const Result<void> sound = CheckMapRun(runs[k]); !sound)
            problems.push_back(
                Problem(kind.fileName, static_cast<int>(k), sound.fault().field, sound.fault().message));
    // The same limit and message as in the build, here for the whole file and so with record -1.
    const WorstSplit worst = WorstCaseSplit(runs);
    if (worst.needed > kMapRunStoreSize)
        problems.push_back(Problem(kind.fileName, -1, "", OverflowText(worst)));
}

}  // namespace

// Initialised at compile time, so code that runs during start-up can read it whatever the order of
// the source files. The field vectors its functions use are filled only at run time, so those
// functions must not be called before this file's own objects are initialised.
constinit const FileKind kAzimuthCalibrationKind =
    CalibrationKind<kAzimuth>(kAzimuthCalibrationFile, kAzimuthCalibrationRecordSize, "azimuth_calibration");
constinit const FileKind kElevationCalibrationKind = CalibrationKind<kElevation>(
    kElevationCalibrationFile, kElevationCalibrationRecordSize, "elevation_calibration");

// Record size 0 goes with a text file, which has no records of fixed size. This is the only kind
// here with a warning function, its last member.
constinit const FileKind kRitTableKind = {
    kRitTableFile, 0, kTextFileLimit, true, "rit", BuildRitTable, DumpRitTable, CheckRitTable, WarnRitTable};

constinit const FileKind kTransmitterKind = {
    kTransmitterFile, 0, kTextFileLimit, false, "transmitter", BuildTransmitter, DumpTransmitter,
    CheckTransmitter};

// DumpTables and CheckTables divide by the record size given here, so it must not be 0.
constinit const FileKind kTableIndexKind = {
    kTableIndexFile, kTableIndexRecordSize, kTypedFileLimit, false,
    "tables",        BuildTables,           DumpTables,      CheckTables};

// The functions of this kind divide by kMapRecordSize itself and not by the member, so the two
// must stay the same.
constinit const FileKind kMapKind = {kMapFile, kMapRecordSize, kMapFileLimit, true,
                                     "map",    BuildMap,       DumpMap,       CheckMap};

}  // namespace kiertola::data
