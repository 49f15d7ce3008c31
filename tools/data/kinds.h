// kiertola-data: one entry per kind of data file. Each kind builds its file
// from the station set-up (TOML, plus the TLE and land-runs texts it names),
// dumps a file back to that readable form, and checks a file's values.
//
// The set-up file has one top-level table (or array of tables) per kind:
//   [configuration]  ASETUS.DTA        [[station]]   ZAD.DTA
//   [transponder]    LIIKENNE.DTA      [[pair]]      PARIVAL.DTA
//   [[frequency]]    AALTOLUE.DTA      [azimuth_calibration] / [elevation_calibration]
//   [rit]            ARVOT.TXT         [transmitter] TXTAAJ.TXT
//   [tables]         LOCSATS.DTA       [elements]    RADAT.SAT (from TLE files)
//   [map]            KARPISTE.DTA (from a land-runs text file)
// Record layouts are not defined here: each kind encodes and decodes through
// the layout of the tracker module that owns the file. Every fault, of a
// set-up or of a data file, is a SourceFault.
#pragma once

#include <toml++/toml.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fault.h"

namespace kiertola::data {

using Faults = std::vector<SourceFault>;

// Files made by a build or a dump: name -> bytes.
using FileSet = std::map<std::string, std::string>;

// Where a built file's records (or text lines) come from: file -> record -> the
// set-up table that made it, so that a fault found in the built bytes can be
// reported at the set-up's line.
using Origins = std::map<std::string, std::map<int, const toml::node*>>;

struct BuildContext {
    const toml::table& setup;
    std::filesystem::path setupPath;  // the set-up file; relative source names are relative to its folder
    Faults& errors;                   // any error: nothing is written
    Faults& warnings;
    // The set-up is import-tle's command line: hints name its options, not the set-up's keys.
    bool commandLine = false;
    Origins origins = {};

    // Helpers for the kinds: the source line of a node, and a fault at it.
    int LineOf(const toml::node& node) const { return static_cast<int>(node.source().begin.line); }
    SourceFault At(const toml::node* node, std::string message) const {
        SourceFault f;
        f.file = setupPath.string();
        f.line = node ? LineOf(*node) : 0;
        f.message = std::move(message);
        return f;
    }
    void Error(const toml::node* node, std::string message) const {
        errors.push_back(At(node, std::move(message)));
    }
    void Warn(const toml::node* node, std::string message) const {
        warnings.push_back(At(node, std::move(message)));
    }
    std::filesystem::path SourcePath(std::string_view name) const {
        const std::filesystem::path p(name);
        return p.is_absolute() ? p : setupPath.parent_path() / p;
    }
};

struct DumpContext {
    // Kinds whose readable form is a text file of its own (TLE, land runs) put
    // it here under the name their TOML section refers to.
    FileSet& sideFiles;
};

struct FileKind {
    const char* fileName;    // DOS name, upper case: "ZAD.DTA"
    std::size_t recordSize;  // 0 for text files
    std::size_t maxBytes;    // the largest file dump and check read
    bool required;           // the tracker ends at start-up without it
    const char* section;     // its table in the set-up file
    // Adds the kind's file to `out`; an absent section may mean "no file" or a
    // default file, as the kind decides. Errors go to ctx.errors.
    void (*build)(BuildContext& ctx, FileSet& out);
    // The TOML text of the kind's section for these bytes.
    std::string (*dump)(std::string_view bytes, DumpContext& ctx);
    // Faults of the values in these bytes, as "FILE record R field F: WHAT".
    void (*check)(std::string_view bytes, Faults& problems);
};

// The kinds in the order of the set-up file and of a dump.
const std::vector<FileKind>& AllKinds();

// --- the kinds ---------------------------------------------------------------
// configuration, stations, transponder modes, pairs, frequency list
void BuildConfiguration(BuildContext&, FileSet&);
std::string DumpConfiguration(std::string_view, DumpContext&);
void CheckConfiguration(std::string_view, Faults&);
void BuildStations(BuildContext&, FileSet&);
std::string DumpStations(std::string_view, DumpContext&);
void CheckStations(std::string_view, Faults&);
void BuildTransponder(BuildContext&, FileSet&);
std::string DumpTransponder(std::string_view, DumpContext&);
void CheckTransponder(std::string_view, Faults&);
void BuildPairs(BuildContext&, FileSet&);
std::string DumpPairs(std::string_view, DumpContext&);
void CheckPairs(std::string_view, Faults&);
void BuildFrequencies(BuildContext&, FileSet&);
std::string DumpFrequencies(std::string_view, DumpContext&);
void CheckFrequencies(std::string_view, Faults&);
// antenna calibration, RIT table, transmitter data, tracking tables, map
void BuildAzimuthCalibration(BuildContext&, FileSet&);
std::string DumpAzimuthCalibration(std::string_view, DumpContext&);
void CheckAzimuthCalibration(std::string_view, Faults&);
void BuildElevationCalibration(BuildContext&, FileSet&);
std::string DumpElevationCalibration(std::string_view, DumpContext&);
void CheckElevationCalibration(std::string_view, Faults&);
void BuildRitTable(BuildContext&, FileSet&);
std::string DumpRitTable(std::string_view, DumpContext&);
void CheckRitTable(std::string_view, Faults&);
// A table whose voltage falls down its rows: the tracker tunes the RIT
// mirrored without a word, so check warns of it.
void WarnRitTable(std::string_view, Faults& warnings);
void BuildTransmitter(BuildContext&, FileSet&);
std::string DumpTransmitter(std::string_view, DumpContext&);
void CheckTransmitter(std::string_view, Faults&);
void BuildTables(BuildContext&, FileSet&);
std::string DumpTables(std::string_view, DumpContext&);
void CheckTables(std::string_view, Faults&);
void BuildMap(BuildContext&, FileSet&);
std::string DumpMap(std::string_view, DumpContext&);
void CheckMap(std::string_view, Faults&);
// elements
void BuildElements(BuildContext&, FileSet&);
std::string DumpElements(std::string_view, DumpContext&);
void CheckElements(std::string_view, Faults&);

// Names of satellites in the other files that RADAT.SAT does not hold: pairs,
// frequency entries, transponder schedules, transmitter lines. The tracker
// handles them (they never match), so they are warnings.
Faults UnknownSatellites(const FileSet& files);

// What check warns of in a directory's files: what the tracker handles without
// a word but a station seldom means (the names above, a RIT table whose
// voltage falls).
Faults FileWarnings(const FileSet& files);

// Shared formatting for dumps: a double written so that it reads back as the
// same double (and so encodes to the same Float48 bytes).
std::string ExactNumber(double value);
// The shortest decimal that encodes to the same Float48 bytes as the value
// (0.6, not 0.6000000000003638), for dumps of Float48 fields.
std::string Float48Number(double value);
// A TOML basic string for a CP437 value (shown as UTF-8).
std::string TomlString(std::string_view cp437);

}  // namespace kiertola::data
