// kiertola-data: builds a station's data files from readable sources, dumps
// data files back to them, and checks a working directory.
//
// Exit codes: 0 done (warnings may have been printed); 1 a source or a data
// file is faulty, or a file could not be written (nothing was written); 2 the
// command line is wrong (the usage is printed).
#include <CLI/CLI.hpp>
#include <iostream>

#include "data/tables_command.h"
#include "data/tool.h"

using namespace kiertola;
using namespace kiertola::data;

namespace {

constexpr int kExitFaults = 1;
constexpr int kExitUsage = 2;

void PrintWarnings(const Faults& warnings) {
    for (const auto& w : warnings) std::cerr << "warning: " << FormatFault(w) << "\n";
}

int ReportBuild(const BuildResult& result) {
    PrintWarnings(result.warnings);
    for (const auto& e : result.errors) std::cerr << FormatFault(e) << "\n";
    if (!result.ok()) std::cerr << "nothing was written\n";
    return result.ok() ? 0 : kExitFaults;
}

int Write(const std::filesystem::path& dir, const FileSet& files) {
    if (const Result<void> written = WriteFileSet(dir, files); !written) {
        std::cerr << FormatFault(written.fault()) << "\nnothing was written\n";
        return kExitFaults;
    }
    for (const auto& [name, bytes] : files)
        std::cout << EscapeControls((dir / name).string()) << " (" << bytes.size() << " bytes)\n";
    return 0;
}

// A usage fault: the message and the usage of the command it concerns.
int Usage(const CLI::App& app, const CLI::ParseError& e) {
    const CLI::App* command = &app;
    for (const CLI::App* sub : app.get_subcommands()) command = sub;
    std::cerr << "kiertola-data: " << e.what() << "\n\n" << command->help();
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"kiertola-data: the data files of a kiertola station.", "kiertola-data"};
    app.require_subcommand(1);

    std::string setupPath, outDir = ".";
    auto* build =
        app.add_subcommand("build", "Build every data file of a station set-up (TOML) into a directory");
    build->add_option("setup", setupPath, "The set-up file, e.g. demo/station.toml")->required();
    build->add_option("--out,-o", outDir, "Directory to write to (default: the current one)");

    // A selection that cannot be read is a wrong command line; one that can
    // is kept as read.
    std::vector<std::string> tles, typed;
    std::vector<Selection> select;
    const CLI::Validator readSelection(
        [&select](std::string& text) {
            auto selection = ParseSelection(text);
            if (!selection) return "\"" + text + "\": " + selection.fault().message;
            select.push_back(std::move(selection).value());
            return std::string();
        },
        "SAT[=NAME]");
    std::string importOut = ".";
    auto* import = app.add_subcommand("import-tle", "Import TLE element sets into RADAT.SAT");
    import->add_option("tle", tles, "TLE files (name line, line 1, line 2)")->required();
    import
        ->add_option("--select,-s", typed,
                     "A satellite by name or catalogue number, NAME=STORED to store it under another name "
                     "(repeat; default: all)")
        ->check(readSelection);
    import->add_option("--out,-o", importOut, "Directory to write RADAT.SAT to (default: the current one)");

    std::string dumpPath, dumpOut;
    auto* dump =
        app.add_subcommand("dump", "Dump a data file or a whole directory back to its readable form");
    dump->add_option("path", dumpPath, "A data file or a directory")->required();
    dump->add_option("--out,-o", dumpOut,
                     "Write setup.toml and its side files (TLE, land runs) here (default: print them)");

    std::string checkDir = ".";
    auto* check = app.add_subcommand("check", "Check the data files of a working directory");
    check->add_option("dir", checkDir, "The working directory (default: the current one)");

    TablesCommand tables;
    AddTablesCommand(app, tables);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);
        return Usage(app, e);
    }

    if (*tables.app) return RunTablesCommand(tables);

    if (*build) {
        const BuildResult result = BuildFromSetupFile(setupPath);
        if (ReportBuild(result) != 0) return kExitFaults;
        return Write(outDir, result.files);
    }

    if (*import) {
        const BuildResult result = ImportTle(tles, select);
        if (ReportBuild(result) != 0) return kExitFaults;
        return Write(importOut, result.files);
    }

    if (*dump) {
        DumpResult result;
        std::error_code ec;
        if (std::filesystem::is_directory(dumpPath, ec)) {
            result = DumpDirectory(dumpPath);
        } else if (auto one = DumpFile(dumpPath)) {
            result = std::move(one).value();
        } else {
            std::cerr << FormatFault(one.fault()) << "\n";
            return kExitFaults;
        }
        for (const auto& f : result.faults) std::cerr << FormatFault(f) << "\n";
        if (dumpOut.empty()) {
            std::cout << result.setup;
            for (const auto& [name, text] : result.sideFiles)
                std::cout << "\n# ---- " << name << " (written with --out) ----\n" << text;
        } else {
            FileSet out = result.sideFiles;
            out["setup.toml"] = result.setup;
            if (Write(dumpOut, out) != 0) return kExitFaults;
        }
        return result.faults.empty() ? 0 : kExitFaults;
    }

    const CheckResult result = CheckDirectory(checkDir);
    for (const auto& n : result.notes) std::cout << n << "\n";
    for (const auto& w : result.warnings) std::cout << "warning: " << FormatFault(w) << "\n";
    for (const auto& p : result.problems) std::cout << FormatFault(p) << "\n";
    if (result.problems.empty()) {
        std::cout << EscapeControls(checkDir) << ": no problems found\n";
        return 0;
    }
    std::cout << result.problems.size() << " problem(s) found\n";
    return kExitFaults;
}
