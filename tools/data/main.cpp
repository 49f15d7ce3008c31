// kiertola-data: builds a station's data files from readable sources, dumps
// data files back to them, and checks a working directory.
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>

#include "data/tables_command.h"
#include "data/tool.h"

using namespace kiertola::data;

namespace {

// Warnings and errors go to standard error, so standard output stays free for the list of written
// files. Warnings alone leave the result at 0; the callers stop before Write on 1, which is what
// makes the closing line true.
int ReportBuild(const BuildResult& result) {
    for (const auto& w : result.warnings) std::cerr << "warning: " << w << "\n";
    for (const auto& e : result.errors) std::cerr << FormatDiagnostic(e) << "\n";
    if (!result.ok()) std::cerr << "nothing was written\n";
    return result.ok() ? 0 : 1;
}

// The paths are listed only after WriteFileSet has succeeded for the whole set, so a failed run
// prints no file as written.
int Write(const std::filesystem::path& dir, const FileSet& files) {
    std::string error;
    if (!WriteFileSet(dir, files, error)) {
        std::cerr << error << "\nnothing was written\n";
        return 1;
    }
    for (const auto& [name, bytes] : files)
        std::cout << (dir / name).string() << " (" << bytes.size() << " bytes)\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"kiertola-data: the data files of a kiertola station.", "kiertola-data"};
    // Exactly one subcommand must be given. That lets the code after the last subcommand test run
    // check without asking for it.
    app.require_subcommand(1);

    // CLI11 stores into these variables during parse, so they have to live until then and hold the
    // defaults beforehand.
    std::string setupPath, outDir = ".";
    auto* build =
        app.add_subcommand("build", "Build every data file of a station set-up (TOML) into a directory");
    build->add_option("setup", setupPath, "The set-up file, e.g. demo/station.toml")->required();
    build->add_option("--out,-o", outDir, "Directory to write to (default: the current one)");

    std::vector<std::string> tles, select;
    std::string importOut = ".";
    auto* import = app.add_subcommand("import-tle", "Import TLE element sets into RADAT.SAT");
    import->add_option("tle", tles, "TLE files (name line, line 1, line 2)")->required();
    import->add_option("--select,-s", select,
                       "A satellite by name or catalogue number (repeat; default: all)");
    import->add_option("--out,-o", importOut, "Directory to write RADAT.SAT to (default: the current one)");

    std::string dumpPath, dumpOut;
    auto* dump =
        app.add_subcommand("dump", "Dump a data file or a whole directory back to its readable form");
    dump->add_option("path", dumpPath, "A data file or a directory")->required();
    dump->add_option("--out,-o", dumpOut, "Write setup.toml and its side files (TLE, land runs) here");

    std::string checkDir = ".";
    auto* check = app.add_subcommand("check", "Check the data files of a working directory");
    check->add_option("dir", checkDir, "The working directory (default: the current one)");

    TablesCommand tables;
    AddTablesCommand(app, tables);

    try {
        // A request for help also arrives as a ParseError; exit prints the text and returns the
        // code for it, 0 for help.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }

    if (*tables.app) return RunTablesCommand(tables);

    if (*build) {
        const BuildResult result = BuildFromSetupFile(setupPath);
        if (ReportBuild(result) != 0) return 1;
        return Write(outDir, result.files);
    }

    if (*import) {
        toml::table elements;
        // The options are turned into an [elements] table like that of a set-up file, with the
        // keys tle and satellites, so that a section build can take them.
        toml::array files, chosen;
        for (const auto& t : tles) files.push_back(std::filesystem::absolute(t).string());
        for (const auto& s : select) {
            // Digits alone mean a catalogue number and become a TOML integer, so "07530" is stored
            // as 7530; "AO-7" stays a string, as does an empty argument.
            const bool number = !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
            if (number)
                chosen.push_back(std::stoll(s));
            else
                chosen.push_back(s);
        }
        elements.insert("tle", files);
        if (!select.empty()) elements.insert("satellites", chosen);
        toml::table setup;
        setup.insert("elements", elements);
        // This path gives faults a file name to show and makes the current directory the folder
        // for relative source names.
        const BuildResult result =
            BuildSection(setup, std::filesystem::absolute("(command line)"), "elements");
        if (ReportBuild(result) != 0) return 1;
        return Write(importOut, result.files);
    }

    if (*dump) {
        DumpResult result;
        if (std::filesystem::is_directory(dumpPath)) {
            result = DumpDirectory(dumpPath);
        } else if (!DumpFile(dumpPath, result)) {
            std::cerr << dumpPath << ": not a readable data file of a known name\n";
            return 1;
        }
        // Without --out nothing is written to disk: the set-up text comes first and the side files
        // follow under heading lines.
        if (dumpOut.empty()) {
            std::cout << result.setup;
            for (const auto& [name, text] : result.sideFiles)
                std::cout << "\n# ---- " << name << " (written with --out) ----\n" << text;
            return 0;
        }
        FileSet out = result.sideFiles;
        out["setup.toml"] = result.setup;
        return Write(dumpOut, out);
    }

    // Only check is left here. Notes do not affect the exit code; a single problem makes it 1, so
    // scripts can test for it.
    const CheckResult result = CheckDirectory(checkDir);
    for (const auto& n : result.notes) std::cout << n << "\n";
    for (const auto& p : result.problems) std::cout << FormatProblem(p) << "\n";
    if (result.problems.empty()) {
        std::cout << checkDir << ": no problems found\n";
        return 0;
    }
    std::cout << result.problems.size() << " problem(s) found\n";
    return 1;
}
