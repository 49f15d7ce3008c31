// kiertola-data: builds a station's data files from readable sources, dumps
// data files back to them, checks a working directory and makes tracking
// tables. Each subcommand is one record of kSubcommands: its name, what it
// does, and the function that declares its options and gives back its run.
//
// Exit codes: 0 done (warnings may have been printed); 1 a source or a data
// file is faulty, or a file could not be written (nothing was written); 2 the
// command line is wrong (the usage is printed).
#include <CLI/CLI.hpp>
#include <functional>
#include <iostream>
#include <map>
#include <memory>

#include "config/station_file.h"
#include "data/demo_command.h"
#include "data/pass_pictures.h"
#include "data/passes_command.h"
#include "data/tables_command.h"
#include "data/time_check.h"
#include "data/tool.h"
#include "kiertola_version.h"
#include "orbit/elements_file.h"
#include "platform/clock.h"

using namespace kiertola;
using namespace kiertola::data;

namespace {

namespace fs = std::filesystem;

// Shared by the faults a run finds in its sources, data files or output. Faults of the command
// line never reach a run: main turns them into kExitUsage before any run is called.
constexpr int kExitFaults = 1;
// kExitUsage (2) is the tracker's own, platform/platform.h.

// A subcommand's work once its options are read; it returns the exit code.
using Run = std::function<int()>;

// One row of kSubcommands. main calls declare while it sets up the parser, so every subcommand's
// options are known before the command line is read. The Run it gives back is called after the
// parse, and then for the chosen subcommand alone.
struct Subcommand {
    const char* name;
    const char* description;
    // Declares the options on the subcommand's own App; the run reads them.
    Run (*declare)(CLI::App& command);
};

// Goes to standard error, so that a list or dump on standard output can be redirected without
// warnings mixed into it. Warnings do not touch the exit code.
void PrintWarnings(const Faults& warnings) {
    for (const auto& w : warnings) std::cerr << "warning: " << FormatFault(w) << "\n";
}

// Writes the files into dir and lists them, or says why nothing was written.
int Write(const fs::path& dir, const FileSet& files) {
    // WriteFileSet reports on the set as a whole: one fault stands for all the files, and no file
    // is listed as written when it fails.
    if (const Result<void> written = WriteFileSet(dir, files); !written) {
        std::cerr << FormatFault(written.fault()) << "\nnothing was written\n";
        return kExitFaults;
    }
    // The names go through EscapeControls before they are printed, since the directory comes from
    // the command line and could carry control characters that a terminal would act on.
    for (const auto& [name, bytes] : files)
        std::cout << EscapeControls((dir / name).string()) << " (" << bytes.size() << " bytes)\n";
    return 0;
}

// The end of a subcommand that makes files: its warnings and errors, then
// the files written, or nothing when there was an error.
int Finish(const Faults& warnings, const Faults& errors, const fs::path& dir, const FileSet& files) {
    // Warnings come first and are printed even when errors follow, because they may help to
    // explain why nothing was made.
    PrintWarnings(warnings);
    for (const auto& e : errors) std::cerr << FormatFault(e) << "\n";
    // One error is enough to hold back the whole set, including files that were built without a
    // fault, so the directory does not end up with a mix of new and old files.
    if (!errors.empty()) {
        std::cerr << "nothing was written\n";
        return kExitFaults;
    }
    return Write(dir, files);
}

// A usage fault: the message and the usage of the command it concerns.
int Usage(const CLI::App& app, const CLI::ParseError& e) {
    // get_subcommands() on the parsed app gives the subcommands met on the command line, and the
    // loop keeps the last of them. "kiertola-data build" without its set-up file therefore prints
    // the usage of build, while an unknown option before any subcommand prints the usage of the
    // program.
    const CLI::App* command = &app;
    for (const CLI::App* sub : app.get_subcommands()) command = sub;
    std::cerr << "kiertola-data: " << e.what() << "\n\n" << command->help();
    return kExitUsage;
}

// The pattern that the other Declare functions follow too: an Options struct with the defaults,
// options bound to its fields, and a run that reads the fields once the parse has filled them.
Run DeclareBuild(CLI::App& command) {
    struct Options {
        std::string setup;
        std::string out = ".";
    };
    // Held by shared_ptr because CLI11 keeps references to the fields and writes to them during
    // the parse, after this function has returned. The copy captured by the run keeps the struct
    // alive until then; an Options on the stack would leave those references dangling.
    const auto o = std::make_shared<Options>();
    command.add_option("setup", o->setup, "The set-up file, e.g. demo/station.toml")->required();
    command.add_option("--out,-o", o->out, "Directory to write to (default: the current one)");
    return [o] {
        const BuildResult result = BuildFromSetupFile(o->setup);
        // Errors need no test here: Finish writes the files only when result.errors is empty.
        return Finish(result.warnings, result.errors, o->out, result.files);
    };
}

// Reads --select values into `into` as they are checked: one that cannot be
// read is a wrong command line; so is one without "=NAME" where the command
// needs the stored name.
CLI::Validator SelectionReader(std::vector<Selection>& into, bool needsName) {
    // The validator holds a reference to the vector, so the Options that owns it must live through
    // the parse. It returns an empty string to accept a value; any other string becomes the
    // message of a parse error, which ends in exit code 2.
    return CLI::Validator(
        [&into, needsName](std::string& text) {
            auto selection = ParseSelection(text);
            if (!selection) return "\"" + text + "\": " + selection.fault().message;
            // With needsName, "25544=ISS" is taken and a bare "25544" is refused, as no stored
            // name is known for it. Without needsName both are taken.
            if (needsName && !selection->as)
                return "\"" + text + "\": name the stored satellite it is for, as SAT=NAME (25544=ISS)";
            // Accepted values are appended in the order they are checked, and a repeated one is
            // not merged here.
            into.push_back(std::move(selection).value());
            return std::string();
        },
        needsName ? "SAT=NAME" : "SAT[=NAME]");
}

// Binds to the caller's field, which must outlive the parse. Without the option the field keeps
// the default its Options gave it. Both bounds are accepted: 1 and 3600 pass, 0 and 3601 are a
// wrong command line.
void AddTimeout(CLI::App& command, int& seconds) {
    command
        .add_option("--timeout", seconds,
                    "Seconds a download of an http or https address may take, 1..3600 (default " +
                        std::to_string(kDownloadSeconds) + ")")
        ->check(CLI::Range(1, 3600));
}

Run DeclareImportTle(CLI::App& command) {
    struct Options {
        std::vector<std::string> tles;
        // CLI11 needs a field to store the raw option values in. The run does not read it; it uses
        // select, which the validator fills on the side.
        std::vector<std::string> texts;  // as typed; read into select
        std::vector<Selection> select;
        std::string out = ".";
        bool replace = false;
        int timeout = kDownloadSeconds;
    };
    const auto o = std::make_shared<Options>();
    command
        .add_option("tle", o->tles,
                    "TLE files (name line, line 1, line 2), or http:// and https:// addresses")
        ->required();
    // The check does more than check: it is what fills o->select. Without it the selection would
    // stay empty whatever was typed.
    command
        .add_option("--select,-s", o->texts,
                    "A satellite by name or catalogue number, NAME=STORED to store it under another name "
                    "(repeat; default: all)")
        ->check(SelectionReader(o->select, false));
    command.add_option("--out,-o", o->out, "Directory to write RADAT.SAT to (default: the current one)");
    command.add_flag("--replace", o->replace,
                     "Replace a RADAT.SAT there even when the new one drops some of its satellites");
    AddTimeout(command, o->timeout);
    return [o] {
        const BuildResult result = ImportTle(o->tles, o->select, o->timeout);
        // The test of ok() comes first because files.at() throws when the elements file is not in
        // the set. A faulty import skips this guard and goes on to Finish, which prints the
        // errors.
        if (result.ok() && !o->replace) {
            if (const Result<void> kept = KeepsEverySatellite(o->out, result.files.at(kElementsFile));
                !kept) {
                // This way out does not pass through Finish, so the warnings have to be printed
                // here or they would be lost.
                PrintWarnings(result.warnings);
                std::cerr << FormatFault(kept.fault()) << "\nnothing was written\n";
                return kExitFaults;
            }
        }
        return Finish(result.warnings, result.errors, o->out, result.files);
    };
}

Run DeclareUpdate(CLI::App& command) {
    struct Options {
        std::string dir;
        std::vector<std::string> from;
        std::vector<std::string> texts;  // as typed; read into select
        std::vector<Selection> select;
        int timeout = kDownloadSeconds;
    };
    const auto o = std::make_shared<Options>();
    command.add_option("dir", o->dir, "The working directory whose RADAT.SAT is refreshed")->required();
    command
        .add_option("--from", o->from,
                    "TLE files, or http:// and https:// addresses, to take newer sets from")
        ->required();
    command
        .add_option(
            "--select,-s", o->texts,
            "SAT=NAME: the set of SAT (a name or catalogue number) is that of the satellite stored as "
            "NAME (repeat)")
        ->check(SelectionReader(o->select, true));
    AddTimeout(command, o->timeout);
    return [o] {
        const UpdateResult result = Update(o->dir, o->from, o->select, o->timeout);
        // Called for its error path: with errors present Finish prints them and returns before it
        // writes, so the empty file set never reaches the directory.
        if (!result.errors.empty()) return Finish({}, result.errors, o->dir, {});
        // Outcomes that no slot had are missing from the map, and operator[] reads them as 0, so
        // the summary below needs no test for them.
        std::map<UpdateOutcome, int> counts;
        for (const SlotUpdate& slot : result.slots) {
            std::cout << EscapeControls(slot.text) << "\n";
            ++counts[slot.outcome];
        }
        // Older and refused sets are added into one figure. Slots with the outcomes Updated,
        // Updated, Older, Refused and NotFound give "2 updated, 0 current, 2 refused, 1 not
        // found".
        std::cout << counts[UpdateOutcome::Updated] << " updated, " << counts[UpdateOutcome::Current]
                  << " current, " << counts[UpdateOutcome::Older] + counts[UpdateOutcome::Refused]
                  << " refused, " << counts[UpdateOutcome::NotFound] << " not found";
        // Ambiguous slots are mentioned only when there are some, which keeps the usual summary to
        // four figures.
        if (counts[UpdateOutcome::Ambiguous])
            std::cout << ", " << counts[UpdateOutcome::Ambiguous] << " not updated";
        std::cout << "\n";
        // Tests for the elements file by name, not for an empty set, so the line is also printed
        // if the set holds other files alone.
        if (!result.files.count(kElementsFile))
            std::cout << EscapeControls((fs::path(o->dir) / kElementsFile).string())
                      << " is left as it was: no newer set\n";
        // Having nothing newer to store is a success, and so are refused or unmatched satellites:
        // the exit code is 0 and the directory is not touched.
        if (result.files.empty()) return 0;
        return Write(o->dir, result.files);
    };
}

int RunDump(const fs::path& path, const std::string& out) {
    // With an error_code, is_directory gives false for a path that is missing or cannot be
    // examined instead of throwing. Such a path is then handed to DumpFile.
    std::error_code ec;
    const Result<DumpResult> dumped =
        fs::is_directory(path, ec) ? Result<DumpResult>(DumpDirectory(path)) : DumpFile(path);
    if (!dumped) {
        std::cerr << FormatFault(dumped.fault()) << "\n";
        return kExitFaults;
    }
    // A dump can be partial. These faults do not stop the output below, but the last line turns
    // them into exit code 1, so a script can tell a partial dump from a whole one.
    for (const auto& f : dumped->faults) std::cerr << FormatFault(f) << "\n";
    if (out.empty()) {
        std::cout << dumped->setup;
        for (const auto& [name, text] : dumped->sideFiles)
            std::cout << "\n# ---- " << name << " (written with --out) ----\n" << text;
    } else {
        // A copy of the side files, so that the set-up can join them and all go out in one Write.
        // The key "setup.toml" would replace a side file of the same name.
        FileSet files = dumped->sideFiles;
        files["setup.toml"] = dumped->setup;
        // A failed write returns at once with its own code. After a good one the dump's faults
        // still decide the result.
        if (const int code = Write(out, files)) return code;
    }
    return dumped->faults.empty() ? 0 : kExitFaults;
}

Run DeclareDump(CLI::App& command) {
    struct Options {
        std::string path;
        std::string out;
    };
    const auto o = std::make_shared<Options>();
    command.add_option("path", o->path, "A data file or a directory")->required();
    command.add_option("--out,-o", o->out,
                       "Write setup.toml and its side files (TLE, land runs) here (default: print them)");
    return [o] { return RunDump(o->path, o->out); };
}

Run DeclareCheck(CLI::App& command) {
    struct Options {
        std::string dir = ".";
        int maxAgeDays = kDefaultMaxElementAgeDays;
    };
    const auto o = std::make_shared<Options>();
    command.add_option("dir", o->dir, "The working directory (default: the current one)");
    command
        .add_option("--max-element-age", o->maxAgeDays,
                    "Warn of element sets older than this many days, as kiertola's option of that name "
                    "tells of them (default 14)")
        ->check(CLI::Range(1, kMostElementAgeDays));
    return [o] {
        // All that follows goes to standard output, problems included, since the findings are what
        // this subcommand is asked for.
        const std::string& dir = o->dir;
        const CheckResult result = CheckDirectory(dir);
        // The element sets' ages and the time difference, against the system's clock now.
        const int64_t now = SystemUtcMicros();
        // The one reading of the clock serves both the ages and the local offset, so the two
        // cannot disagree across a change of the offset between two readings.
        const TimeCheck times = CheckTimes(dir, {now, LocalOffsetSeconds(now), o->maxAgeDays});
        for (const auto& n : result.notes) std::cout << n << "\n";
        for (const auto& a : times.ages) std::cout << EscapeControls(a) << "\n";
        for (const auto& w : result.warnings) std::cout << "warning: " << FormatFault(w) << "\n";
        for (const auto& w : times.warnings) std::cout << "warning: " << FormatFault(w) << "\n";
        for (const auto& p : result.problems) std::cout << FormatFault(p) << "\n";
        // Problems alone decide the exit code. A directory with warnings, such as element sets
        // past the age limit, still ends with "no problems found" and 0, while two problems give
        // "2 problem(s) found" and 1.
        if (result.problems.empty()) {
            std::cout << EscapeControls(dir) << ": no problems found\n";
            return 0;
        }
        std::cout << result.problems.size() << " problem(s) found\n";
        return kExitFaults;
    };
}

// --orbit of the commands that compute from the orbit: builtin or sgp4.
void AddOrbitOption(CLI::App& command, std::string& orbit) {
    // The string stays empty when the option is not given, and the runs take that as the sign to
    // leave options.orbit unset. A given value is checked here during the parse, before a run
    // turns it into a model with OrbitModelNamed.
    command
        .add_option("--orbit", orbit,
                    "The orbit model: builtin or sgp4 (SGP4 on RADAT.TLE's lines); default: the "
                    "directory's RATAMALL.TXT, else builtin, as the tracker takes it")
        ->check(CLI::Validator(OrbitModelValueFault, "MODEL"));
}

Run DeclareTables(CLI::App& command) {
    struct Options {
        TablesOptions tables;
        std::string dir;
        std::string orbit;
    };
    const auto o = std::make_shared<Options>();
    // A reference into the shared Options, not a copy: the options below are bound to its fields,
    // and the run reads the same fields through o.
    TablesOptions& t = o->tables;
    // Values outside their ranges are a wrong command line, refused with the usage.
    command.add_option("dir", o->dir, "The working directory with ASETUS.DTA, RADAT.SAT and ZAD.DTA")
        ->required();
    command.add_option("--days", t.days, "Days of the station's PC clock from --from, 1..366")
        ->required()
        ->check(CLI::Range(1, kMostTableDays));
    command.add_option("--step", t.stepSeconds, "Seconds between lines, 1..3600 (default 60)")
        ->check(CLI::Range(1, kLongestTableStep));
    command.add_option("--select,-s", t.select, "A satellite by its stored name (repeat; default: all)");
    command
        .add_option("--from", t.from,
                    "The first day, YYYY-MM-DD, of the PC clock (UTC + ASETUS.DTA's time difference; "
                    "default: today)")
        ->check(CLI::Validator(
            [](std::string& date) {
                // ParseDateTime is given a full date and time, so midnight is added for the check:
                // "2026-11-24" is tried as "2026-11-24 00:00:00". The text itself is left as
                // typed, so t.from holds the date alone.
                return ParseDateTime(date + " 00:00:00") ? std::string()
                                                         : "\"" + date + "\" is not a date YYYY-MM-DD";
            },
            "DATE"));
    command.add_option("--station", t.station, "The station's slot in ZAD.DTA, 1..6 (default 1)")
        ->check(CLI::Range(1, kStationSlots));
    AddOrbitOption(command, o->orbit);
    return [o] {
        // Works on a copy, completed with the directory and the orbit model, which are parsed into
        // fields of their own.
        TablesOptions options = o->tables;
        options.dir = o->dir;
        if (!o->orbit.empty()) options.orbit = OrbitModelNamed(o->orbit);
        const TablesResult result = MakeTables(options, UtcNow());
        // The tables go into the directory that the data was read from; there is no separate
        // output option.
        return Finish(result.warnings, result.errors, options.dir, result.files);
    };
}

// "YYYY-MM-DD HH:MM", or with ":SS".
std::optional<LocalDateTime> ParseFromTime(const std::string& text) {
    // 16 is the length of "YYYY-MM-DD HH:MM", so "2026-11-24 18:30" is parsed as "2026-11-24
    // 18:30:00". Text of another length is passed on unchanged, and ParseDateTime decides whether
    // it is a time.
    return ParseDateTime(text.size() == 16 ? text + ":00" : text);
}

Run DeclarePasses(CLI::App& command) {
    struct Options {
        PassesOptions passes;
        std::string dir, from, plot, orbit;
        bool csv = false;
    };
    const auto o = std::make_shared<Options>();
    PassesOptions& p = o->passes;
    command.add_option("dir", o->dir, "The working directory with ASETUS.DTA, RADAT.SAT and ZAD.DTA")
        ->required();
    command
        .add_option("--hours", p.hours,
                    "Hours of the window from --from, 1.." + std::to_string(kMostPassHours) + " (default " +
                        std::to_string(kDefaultPassHours) + ")")
        ->check(CLI::Range(1, kMostPassHours));
    command.add_option("--from", o->from, "The window's start, \"YYYY-MM-DD HH:MM\" UTC (default: now)")
        ->check(CLI::Validator(
            [](std::string& text) {
                // Uses the same function as the run does later, so a text accepted here also gives
                // a time there. The two must stay in step, or a refused time would silently become
                // an empty options.from.
                return ParseFromTime(text) ? std::string()
                                           : "\"" + text + "\" is not a UTC time YYYY-MM-DD HH:MM";
            },
            "TIME"));
    // The bounds are doubles so that the check reads the value as a double and takes fractions
    // such as 12.5.
    command
        .add_option("--min-el", p.minElevation, "Only passes at least this high, 0..90 degrees (default 0)")
        ->check(CLI::Range(0.0, 90.0));
    command.add_option("--select,-s", p.select, "A satellite by its stored name (repeat; default: all)");
    command.add_option("--station", p.station, "The station's slot in ZAD.DTA, 1..6 (default 1)")
        ->check(CLI::Range(1, kStationSlots));
    command
        .add_option("--pair", p.pair,
                    "A stored pair of PARIVAL.DTA, 1..25: its satellites listed, and which one the "
                    "alternation follows where their passes overlap")
        ->check(CLI::Range(kFirstPairRecord, kLastPairRecord));
    command.add_flag("--csv", o->csv, "Write the list as CSV, with a header row, instead of text");
    command.add_option("--plot", o->plot,
                       "FILE.png: the first pass's sky plot (and FILE-day-*.png, the day charts); a "
                       "directory: a sky plot of every pass and a day chart of every 24 hours");
    AddOrbitOption(command, o->orbit);
    return [o] {
        PassesOptions options = o->passes;
        options.dir = o->dir;
        if (!o->orbit.empty()) options.orbit = OrbitModelNamed(o->orbit);
        if (!o->from.empty()) options.from = ParseFromTime(o->from);
        const PassList list = MakePassList(options, UtcNow());
        PrintWarnings(list.warnings);
        for (const auto& e : list.errors) std::cerr << FormatFault(e) << "\n";
        // Stops before the list is printed, so standard output stays empty when the passes could
        // not be worked out.
        if (!list.ok()) return kExitFaults;
        // Only the list goes to standard output. The picture files below are named on standard
        // error, so "--csv" together with "--plot" can still be redirected into a clean CSV.
        std::cout << (o->csv ? PassListCsv(list) : PassListText(list));
        if (o->plot.empty()) return 0;
        const PicturesResult pictures = WritePassPictures(list, o->plot);
        for (const auto& [path, bytes] : pictures.written)
            std::cerr << EscapeControls(path) << " (" << bytes << " bytes)\n";
        PrintWarnings(pictures.warnings);
        // By now the list has been printed and some pictures may have been written, so a picture
        // fault changes the exit code without the "nothing was written" line.
        for (const auto& e : pictures.errors) std::cerr << FormatFault(e) << "\n";
        return pictures.errors.empty() ? 0 : kExitFaults;
    };
}

// The folder of this program, from which it finds the demo's sources.
fs::path ProgramFolder() {
    // Takes the error instead of throwing. On failure read_symlink gives an empty path, whose
    // parent is empty too, and that is what DeclareDemo tests for. A program at
    // /usr/bin/kiertola-data gives /usr/bin.
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path();
}

Run DeclareDemo(CLI::App& command) {
    struct Options {
        std::string dir;
        bool overwrite = false;
    };
    const auto o = std::make_shared<Options>();
    command.add_option("dir", o->dir, "The directory to write the demo station's files to (made if missing)")
        ->required();
    command.add_flag("--overwrite", o->overwrite,
                     "Replace the files of those names that the directory holds");
    return [o] {
        const fs::path programFolder = ProgramFolder();
        if (programFolder.empty()) {
            std::cerr << "cannot tell where this program lies (/proc/self/exe), nor so where the demo's "
                         "sources lie\nnothing was written\n";
            return kExitFaults;
        }
        const std::optional<fs::path> sources = FindDemoSources(programFolder);
        if (!sources) {
            // Names every folder that DemoSourceFolders gives for this program, so the user can
            // see where the sources were looked for.
            std::cerr << "cannot find the demo station's sources: no " << kDemoSetup << " in";
            for (const fs::path& folder : DemoSourceFolders(programFolder))
                std::cerr << " " << EscapeControls(folder.string());
            std::cerr << "\nnothing was written\n";
            return kExitFaults;
        }
        const BuildResult demo = MakeDemo(*sources);
        // Faults in the sources are reported before the directory is looked at, so a demo that
        // cannot be made does not ask for --overwrite first.
        if (!demo.ok()) return Finish(demo.warnings, demo.errors, o->dir, demo.files);
        // FilesReplaced is asked about the demo's own file names, and without --overwrite a single
        // match refuses the whole set. This must come before Finish, which writes without asking.
        if (const std::vector<std::string> replaced = FilesReplaced(o->dir, demo.files);
            !replaced.empty() && !o->overwrite) {
            std::cerr << EscapeControls(o->dir) << " already holds a station's files (";
            for (std::size_t k = 0; k < replaced.size(); ++k)
                std::cerr << (k ? ", " : "") << EscapeControls(replaced[k]);
            std::cerr << "): nothing was written; --overwrite replaces them with the demo's\n";
            return kExitFaults;
        }
        // The instructions below are printed only after a good write; any other code is returned
        // as it is.
        if (const int code = Finish(demo.warnings, demo.errors, o->dir, demo.files)) return code;
        std::cout << "The demo station is in " << EscapeControls(o->dir)
                  << ". Its element sets are of 24-25 November 2026: start the tracker on the demo's day,\n"
                  << "on the simulated card, with\n"
                  << "  kiertola --dir " << EscapeControls(o->dir) << " --clock \"" << kDemoClock
                  << "\" --port sim\n";
        return 0;
    };
}

// A new subcommand needs a row here and its Declare function; main takes the rest from the row.
// The order is also the order in which they are added to the parser.
const Subcommand kSubcommands[] = {
    {"build", "Build every data file of a station set-up (TOML) into a directory", DeclareBuild},
    {"import-tle", "Import TLE element sets into RADAT.SAT", DeclareImportTle},
    {"update", "Replace the element sets of a RADAT.SAT's satellites by newer ones", DeclareUpdate},
    {"dump", "Dump a data file or a whole directory back to its readable form", DeclareDump},
    {"check", "Check the data files of a working directory", DeclareCheck},
    {"tables", "Make tracking tables (.LOC) for the F9 browser in a directory", DeclareTables},
    {"passes", "List the passes of a directory's satellites over a window, with sky plots", DeclarePasses},
    {"demo", "Write the demo station's data files, from the installed demo, into a directory", DeclareDemo},
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"kiertola-data: the data files of a kiertola station.", "kiertola-data"};
    app.set_version_flag("--version", "kiertola-data " KIERTOLA_VERSION, "Print the version and exit");
    app.require_subcommand(1);
    // Holds the runs, and through them the Options that the parser writes into, so it must be
    // filled before app.parse and stay alive past it. The App pointers belong to app.
    std::vector<std::pair<const CLI::App*, Run>> runs;
    for (const Subcommand& s : kSubcommands) {
        CLI::App* command = app.add_subcommand(s.name, s.description);
        runs.emplace_back(command, s.declare(*command));
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp is itself a ParseError, so it has to be caught first. exit() prints the help
        // and gives 0.
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Some ParseErrors are not faults: --version also ends the parse by an exception, with
        // code 0, and exit() prints its text. Real faults go to Usage, which returns 2 in place of
        // CLI11's own error codes.
        if (e.get_exit_code() == 0) return app.exit(e);
        return Usage(app, e);
    }

    // require_subcommand(1) lets one subcommand through, so the first one marked as parsed is the
    // one to run, and its code becomes the program's.
    for (const auto& [command, run] : runs)
        if (command->parsed()) return run();
    return kExitUsage;  // require_subcommand(1) leaves no other way out of the parse
}
