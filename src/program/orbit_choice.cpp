/*
 * Decides whether SGP4 can follow a satellite and words the line that explains why the built-in
 * model does so instead. The run's request is held in an OrbitModelState, which
 * ChooseSatelliteModel consults at a set-up together with the lines of RADAT.TLE. A failure while
 * running goes through FallBackOnSgp4Error, which drops the model and records slot, element set
 * and text in the same state. A later set-up with that set finds the record and repeats the text
 * without trying SGP4 again.
 */
#include "program/orbit_choice.h"

#include <algorithm>

#include "core/text_out.h"
#include "orbit/orbit_model_file.h"
#include "platform/cp437.h"

namespace kiertola {

namespace {

constexpr int kTextColumn = 3;
constexpr int kFallbackWaitMs = 3000;

// The reason must already be in CP437, since only the suffix is converted here.
std::string FollowedByBuiltIn(std::string_view reason) {
    return std::string(reason) + std::string(cp437(" - seuranta sisäisellä ratamallilla"));
}

// The model's error codes in the screen's words.
std::string ErrorText(Sgp4Error error) {
    switch (error) {
        case Sgp4Error::Eccentricity:
            return cp437("eksentrisyys ei 0..1").str();
        case Sgp4Error::MeanMotion:
            return cp437("keskiliike ei > 0").str();
        case Sgp4Error::PerturbedEccentricity:
            return cp437("häiritty eksentrisyys ei 0..1").str();
        case Sgp4Error::SemiLatusRectum:
            return cp437("puoliparametri < 0").str();
        case Sgp4Error::SubOrbital:
            return cp437("rata maan sisällä").str();
        case Sgp4Error::Decayed:
            return cp437("satelliitti pudonnut").str();
        case Sgp4Error::None:
            break;
    }
    return {};
}

// The line in its colour at column 3 of the row, over the rest of the row.
void WriteLine(Screen& s, int row, int colour, const std::string& text) {
    ClearMessageRow(s, row);
    // The colour in force is put back after the text, so a message does not change the colour of
    // what is written next.
    const int saved = s.TextAttrForeground();
    s.TextColor(colour);
    WriteNameAt(s, kTextColumn, row, text);
    s.TextColor(saved);
}

}  // namespace

std::string Sgp4FallbackText(Sgp4Unavailable why, Sgp4Error error) {
    std::string reason;
    switch (why) {
        case Sgp4Unavailable::NoTleFile:
            reason = cp437("RADAT.TLE puuttuu").str();
            break;
        case Sgp4Unavailable::NoLines:
            reason = cp437("ei TLE-rivejä RADAT.TLE:ssä").str();
            break;
        case Sgp4Unavailable::FaultyLines:
            reason = cp437("TLE-rivit virheelliset").str();
            break;
        case Sgp4Unavailable::OtherSatellite:
            reason = cp437("TLE-rivit toisen satelliitin").str();
            break;
        case Sgp4Unavailable::OtherEpoch:
            reason = cp437("TLE-rivit toiselta epookilta").str();
            break;
        case Sgp4Unavailable::OtherSet:
            reason = cp437("TLE-rivit eivät vastaa RADAT.SAT:ia").str();
            break;
        case Sgp4Unavailable::ModelError:
            reason =
                cp437("virhe ").str() + std::to_string(static_cast<int>(error)) + ", " + ErrorText(error);
            break;
        case Sgp4Unavailable::None:
            return {};
    }
    return FollowedByBuiltIn("SGP4: " + reason);
}

OrbitModelState ReadOrbitModelChoice(Platform& p) {
    // With p.orbitModel set the station file is not read at all, so its contents cannot affect the
    // choice.
    const OrbitModelChoice choice =
        ChooseOrbitModel(p.orbitModel, p.orbitModel ? std::nullopt : p.files.ReadTextLines(kOrbitModelFile));
    OrbitModelState orbit;
    orbit.asked = choice.model;
    if (choice.stationFileFault)
        orbit.stationFileFault = FollowedByBuiltIn(cp437("RATAMALL.TXT: tuntematon ratamalli").str());
    return orbit;
}

SatelliteModel ChooseSatelliteModel(OrbitModelState& orbit, Platform& p, const ElementsState& elements) {
    // The order of these tests matters: a faulty station file gives its line before the model
    // asked for is even looked at, and a run that did not ask for SGP4 returns neither model nor
    // line, so ShowModelLine stays silent.
    if (!orbit.stationFileFault.empty()) return {std::nullopt, orbit.stationFileFault};
    if (orbit.asked != OrbitModel::Sgp4) return {};
    const int slot = elements.rememberedSlot;
    // Slot and record must both match, so the same set in the other slot still gets its own
    // attempt.
    const auto failed = std::find_if(orbit.failures.begin(), orbit.failures.end(), [&](const auto& f) {
        return f.slot == slot && f.record == elements.record;
    });
    if (failed != orbit.failures.end()) return {std::nullopt, failed->text};
    // Stays nullopt when there are no lines to read, which keeps a missing file distinct from a
    // file that yields no entries. The file is read at each call that gets this far, so a replaced
    // RADAT.TLE counts from the next set-up.
    std::optional<std::vector<TleFileEntry>> entries;
    if (const auto lines = p.files.ReadTextLines(kTleFile)) entries = TleFileEntries(*lines);
    Sgp4Choice choice = Sgp4ForSlot(elements.record, entries, slot);
    if (!choice.model) return {std::nullopt, Sgp4FallbackText(choice.why, choice.error)};
    return {std::move(choice.model), {}};
}

std::string EpochLineModelNote(const SatelliteModel& model) {
    return model.sgp4 ? "  SGP4" : "";
}

void ShowModelLine(Platform& p, const MessageRows& rows, const SatelliteModel& model) {
    if (model.line.empty()) return;
    WriteLine(p.screen, rows.row1, kLightRed, model.line);
    p.Wait(kFallbackWaitMs);
    ClearMessageRow(p.screen, rows.row1);
}

bool FallBackOnSgp4Error(OrbitModelState& orbit, Platform& p, const MessageRows& rows,
                         const ElementsState& elements, std::optional<Sgp4Model>& model, Sgp4Error fault) {
    // An empty model means the built-in one is already in charge, so a fault reported again adds
    // no second record and no second wait.
    if (!model || fault == Sgp4Error::None) return false;
    model.reset();
    const std::string text = Sgp4FallbackText(Sgp4Unavailable::ModelError, fault);
    orbit.failures.push_back({elements.rememberedSlot, elements.record, text});
    Screen& s = p.screen;
    WriteLine(s, rows.row2, kLightRed, text);
    p.Wait(kFallbackWaitMs);
    ClearMessageRow(s, rows.row2);
    return true;
}

}  // namespace kiertola
