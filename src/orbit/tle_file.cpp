/*
 * Turns the text lines of RADAT.TLE into entries by slot and back, and decides from an entry and
 * the slot's record whether SGP4 can follow the satellite. Sgp4ForSlot hands one entry to
 * CompareSlotLines, which parses it, converts it to a record and compares that with the stored one
 * in encoded form. Only the outcome Same goes on to build a model; the others become a reason,
 * which Sgp4UnavailableText puts into words. A slot's number is both its index among the entries
 * and the base of the line numbers in faults, so the entries must stay in slot order.
 */
#include "orbit/tle_file.h"

#include "platform/cp437.h"
#include "platform/files.h"

namespace kiertola {

namespace {

SourceFault EntryFault(int line, std::string message) {
    SourceFault f;
    f.file = kTleFile;
    f.line = line;
    f.message = std::move(message);
    return f;
}

}  // namespace

std::vector<TleFileEntry> EmptyTleEntries() {
    return std::vector<TleFileEntry>(kElementsSlots);
}

std::vector<TleFileEntry> TleFileEntries(const std::vector<std::string>& lines) {
    std::vector<TleFileEntry> entries = EmptyTleEntries();
    auto line = [&](std::size_t k) { return k < lines.size() ? lines[k] : std::string(); };
    for (std::size_t slot = 0; slot < kElementsSlots; ++slot) {
        const std::size_t first = kTleEntryLines * slot;
        entries[slot] = {line(first), line(first + 1), line(first + 2)};
    }
    return entries;
}

// Writes just the entries it is given and pads nothing. Empty ones must be passed too, since their
// three blank lines keep the later slots in place.
std::string TleFileText(const std::vector<TleFileEntry>& entries) {
    std::vector<std::string> lines;
    for (const TleFileEntry& e : entries) {
        lines.push_back(e.Name);
        lines.push_back(e.Line1);
        lines.push_back(e.Line2);
    }
    return JoinTextLines(lines);
}

TleFileEntry TleEntryOf(std::string_view storedName, std::string_view line1, std::string_view line2) {
    return {Cp437ToUtf8(storedName, true), std::string(line1), std::string(line2)};
}

// The tests run from coarse to fine, and the first that fails settles the agreement: missing
// lines, name, parse, satellite, whole record, epoch.
SlotLines CompareSlotLines(const ElementsRecord& record, const TleFileEntry& entry, int slot) {
    SlotLines out;
    if (entry.Empty()) return out;
    // For slot 4 this is 3 * 4 + 1 = 13, with the element lines at 14 and 15.
    const int nameLine = static_cast<int>(kTleEntryLines) * slot + 1;
    // Hands back a copy of out, so that a failed test can record its fault and leave in one
    // statement.
    auto faulty = [&](int line, std::string message) {
        out.agreement = TleAgreement::Faulty;
        out.faults.push_back(EntryFault(line, std::move(message)));
        return out;
    };
    if (entry.Line1.empty() || entry.Line2.empty())
        return faulty(
            nameLine + (entry.Line1.empty() ? 1 : 2),
            "slot " + std::to_string(slot) + "'s entry lacks its line " + (entry.Line1.empty() ? "1" : "2"));
    const auto name = Utf8ToCp437(entry.Name);
    if (!name) return faulty(nameLine, "the name line holds a character outside code page 437");
    if (name->size() < 2)
        return faulty(nameLine, "slot " + std::to_string(slot) + "'s entry has element lines but no name");
    // The parser puts its faults straight into out.faults, numbered from the line after the name.
    out.set = ParseElementLines(entry.Line1, entry.Line2, nameLine + 1, kTleFile, out.faults);
    if (!out.set) {
        out.agreement = TleAgreement::Faulty;
        return out;
    }
    // The parser leaves the name to its caller. It is filled in before the comparisons, so that a
    // set found to be another satellite's still carries its own name.
    out.set->Name = *name;
    out.set->NameLine = nameLine;
    if (*name != record.Name) {
        out.agreement = TleAgreement::OtherSatellite;
        return out;
    }
    ElementsRecord fromLines = ToElementsRecord(*out.set);
    // ToElementsRecord may have cut the name. The full names are already known to be equal, so the
    // record's own is put back and only the values can differ below.
    fromLines.Name = record.Name;
    // Compared as encoded bytes, because the values parsed from text can have digits that the
    // stored form does not keep. A record that cannot be encoded is never Same.
    const EncodedRecord mine = EncodeElementsRecord(fromLines), stored = EncodeElementsRecord(record);
    if (mine && stored && *mine == *stored) {
        out.agreement = TleAgreement::Same;
        return out;
    }
    // The epoch as the record keeps it: the same bytes of year and day.
    ElementsRecord epochOnly = record;
    // Only the epoch of the lines goes into a copy of the record. If its bytes still equal the
    // stored ones, the epochs agree and the difference lies in other values.
    epochOnly.EpochYear = fromLines.EpochYear;
    epochOnly.EpochDay = fromLines.EpochDay;
    const EncodedRecord withEpoch = EncodeElementsRecord(epochOnly);
    out.agreement =
        withEpoch && stored && *withEpoch == *stored ? TleAgreement::OtherSet : TleAgreement::OtherEpoch;
    return out;
}

std::string Sgp4UnavailableText(Sgp4Unavailable why, Sgp4Error error) {
    switch (why) {
        case Sgp4Unavailable::None:
            return "SGP4 follows it";
        case Sgp4Unavailable::NoTleFile:
            return "there is no RADAT.TLE";
        case Sgp4Unavailable::NoLines:
            return "RADAT.TLE holds no lines for its slot";
        case Sgp4Unavailable::FaultyLines:
            return "RADAT.TLE's lines for its slot are faulty";
        case Sgp4Unavailable::OtherSatellite:
            return "RADAT.TLE's lines for its slot are another satellite's";
        case Sgp4Unavailable::OtherEpoch:
            return "RADAT.TLE's lines for its slot are of another epoch";
        case Sgp4Unavailable::OtherSet:
            return "RADAT.TLE's lines for its slot are not the set RADAT.SAT holds";
        case Sgp4Unavailable::ModelError:
            return "SGP4 gives error " + std::to_string(static_cast<int>(error)) + ", " +
                   std::string(Sgp4ErrorText(error));
    }
    // Reached only with a value outside the enumeration, as each case above returns.
    return {};
}

Sgp4Choice Sgp4ForSlot(const ElementsRecord& record, const std::optional<std::vector<TleFileEntry>>& entries,
                       int slot) {
    Sgp4Choice choice;
    // A slot outside the entries gets the same reason as a file that is not there.
    if (!entries || slot < 0 || static_cast<std::size_t>(slot) >= entries->size()) {
        choice.why = Sgp4Unavailable::NoTleFile;
        return choice;
    }
    const SlotLines lines = CompareSlotLines(record, (*entries)[static_cast<std::size_t>(slot)], slot);
    switch (lines.agreement) {
        case TleAgreement::Same:
            break;
        case TleAgreement::NoLines:
            choice.why = Sgp4Unavailable::NoLines;
            return choice;
        case TleAgreement::Faulty:
            choice.why = Sgp4Unavailable::FaultyLines;
            return choice;
        case TleAgreement::OtherSatellite:
            choice.why = Sgp4Unavailable::OtherSatellite;
            return choice;
        case TleAgreement::OtherEpoch:
            choice.why = Sgp4Unavailable::OtherEpoch;
            return choice;
        case TleAgreement::OtherSet:
            choice.why = Sgp4Unavailable::OtherSet;
            return choice;
    }
    // Same is given only after the parse has succeeded, so lines.set holds a value here.
    Sgp4Model model = Sgp4Init(Sgp4ElementsFrom(*lines.set));
    if (model.Error != Sgp4Error::None) {
        // The model is left out of the choice on an error, so that choice.model is filled only
        // when why is None.
        choice.why = Sgp4Unavailable::ModelError;
        choice.error = model.Error;
        return choice;
    }
    choice.model = std::move(model);
    return choice;
}

}  // namespace kiertola
