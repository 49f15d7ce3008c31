// kiertola-data passes: every pass of a station's satellites over a window
// of time, in time order, computed as the tracker computes them (the pass
// search of its loop and its orbit model, pass_list.h), with what an
// operator plans the hours by: where each pass rises, culminates and sets,
// its length, whether the rotator has to turn through the end of its range
// for it (SUUNTINA.DTA), the transponder mode at its highest point
// (LIIKENNE.DTA), which passes overlap and, for a stored pair of
// PARIVAL.DTA, which one the two-satellite alternation follows.
//
//   kiertola-data passes DIR [--hours H] [--from "YYYY-MM-DD HH:MM"]
//                            [--min-el DEG] [--select NAME ...] [--station K]
//                            [--pair N] [--csv] [--plot FILE.png|DIR]
//
// The window's start is UTC, as every time of the CSV; the text list gives
// the PC time beside it (UTC plus ASETUS.DTA's time difference).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "antenna/calibration.h"
#include "config/station.h"
#include "core/pair_file.h"
#include "data/kinds.h"
#include "data/pass_list.h"
#include "orbit/pass_following.h"
#include "platform/clock.h"
#include "platform/orbit_model.h"

namespace kiertola::data {

inline constexpr int kMostPassHours = 720;
inline constexpr int kDefaultPassHours = 24;

struct PassesOptions {
    std::filesystem::path dir = ".";
    int hours = kDefaultPassHours;
    std::optional<LocalDateTime> from;  // UTC; nothing: now
    double minElevation = 0;            // degrees: passes at least this high
    std::vector<std::string> select;    // stored names, any case; empty: every satellite
    int station = 1;                    // the slot of ZAD.DTA, 1..6
    int pair = 0;                       // the record of PARIVAL.DTA, 1..25; 0: none
    // --orbit: the model of the list; none: the directory's RATAMALL.TXT,
    // else the built-in model, as the tracker takes it.
    std::optional<OrbitModel> orbit;
};

struct ListedPass : FoundPass {
    std::size_t satellite = 0;                    // of PassList::satellites
    int64_t aosUtc = 0, peakUtc = 0, losUtc = 0;  // microseconds since 1970
    std::optional<bool> crossesRangeEnd;          // nothing without a calibration
    std::string mode;                             // CP437: the mode or the period's mark; empty: none
    std::vector<std::size_t> overlaps;            // of PassList::passes
    int pairSlot = -1;                            // 0 or 1: a pass of the pair's satellite of that slot
    std::vector<DaySpan> followed;                // the pair's pass: the parts followed, days since 1970
};

struct PassList {
    Station station;
    int timeDifference = 0;  // hours
    int64_t fromUtc = 0, toUtc = 0;
    double minElevation = 0;
    std::vector<ListedSatellite> satellites;
    std::vector<std::string> satelliteNotes;  // UTF-8: a satellite without passes, and why
    std::vector<ListedPass> passes;           // in time order
    std::optional<CalibrationTables> calibration;
    int pairNumber = 0;
    PairRecord pair;
    Faults errors, warnings;
    bool ok() const { return errors.empty(); }
};

// Reads DIR's ASETUS.DTA, ZAD.DTA and RADAT.SAT (and LIIKENNE.DTA,
// SUUNTINA.DTA, SUUNTINE.DTA and, with a pair, PARIVAL.DTA when there) and
// makes the list. nowUtc is the start when the options give none.
PassList MakePassList(const PassesOptions& options, const LocalDateTime& nowUtc);

// The list as UTF-8 text for a terminal, and as CSV (a header row; times
// "YYYY-MM-DD HH:MM:SS" UTC).
std::string PassListText(const PassList& list);
std::string PassListCsv(const PassList& list);

// "YYYY-MM-DD HH:MM:SS" of an instant rounded to the second.
std::string UtcText(int64_t micros);

}  // namespace kiertola::data
