/*
 * Keeps a typed-in attitude for each of the two pair slots and makes the one of the current
 * satellite current. AttitudeCheck decides from the eccentricity whether an attitude is needed,
 * and turns to AskAttitude only when the slot holds no answer for this name. AskAttitude uses
 * three message rows and reads its numbers through ReadDegrees. Degrees exist only in the
 * dialogue; the stored angles are in radians.
 */
#include "orbit/attitude.h"

#include <string>

#include "core/text_out.h"
#include "platform/cp437.h"

namespace kiertola {

namespace {

// With clearRow false a retry wipes only from the column onwards, so an answer standing further
// left on the same row stays visible.
double ReadDegrees(Platform& platform, int column, int row, std::string_view prompt, bool clearRow) {
    Screen& s = platform.screen;
    for (bool first = true;; first = false) {
        if (clearRow) {
            ClearMessageRow(s, row);
            s.GotoXY(column, row);
        } else {
            s.GotoXY(column, row);
            if (!first) s.ClrEol();  // the rejected answer
        }
        s.Write(prompt);
        const NumberRead r = ReadReal(platform.keyboard(), s);
        if (r.isNumber) return r.value;
    }
}

}  // namespace

Attitude AskAttitude(Platform& platform, const MessageRows& rows, std::string_view name) {
    Screen& s = platform.screen;
    Keyboard& keyboard = platform.keyboard();
    char answer = 0;
    while (answer != 'K' && answer != 'E') {
        ClearMessageRow(s, rows[1]);
        s.WriteGlyphs(cp437("   ").str() + std::string(name) +
                      cp437(" asentotiedot (ohjelmaselostus) annetaan k/e ? ").str());
        // An extended key's scan code is no answer (Left arrow's is the code of "K").
        answer = ReadUpperKey(keyboard);
    }

    Attitude attitude;
    if (answer == 'E') {
        ClearMessageRow(s, rows[2]);
        s.Write(cp437("   Antennit suunnattu apogeessa maapallon keskipisteeseen."));
        platform.Wait(2000);
        ClearMessageRow(s, rows[2]);
        ClearMessageRow(s, rows[1]);
        return attitude;
    }

    ClearMessageRow(s, rows[1]);
    s.Write(cp437("   Kun antennit ovat apogeessa suunnattuina maapallon keskipis-"));
    ClearMessageRow(s, rows[2]);
    s.Write(cp437("   teeseen, Alon = 180 astetta ja Alat = 0 astetta."));
    const double alon = ReadDegrees(platform, 1, rows[3], cp437("   Alon asteissa ? "), true);
    const double alat = ReadDegrees(platform, 30, rows[3], cp437("Alat asteissa ? "), false);
    // Alon is stored as the offset from 180 degrees: 180 gives 0, and 270 gives a quarter turn,
    // about 1.571 radians.
    attitude.Alon = (alon - 180) / kDegreesPerRadian;
    attitude.Alat = alat / kDegreesPerRadian;
    ClearMessageRow(s, rows[2]);
    ClearMessageRow(s, rows[3]);
    ClearMessageRow(s, rows[1]);
    return attitude;
}

void AttitudeCheck(AttitudeState& attitude, Platform& platform, const MessageRows& rows,
                   const ElementSet& elements, std::string_view currentName, std::string_view slot1Name,
                   std::string_view slot2Name) {
    attitude.AttitudeMode = AttitudeModeFor(elements.Eccentricity);
    // At an eccentricity of 0.2 or less Current keeps its former value, so AttitudeMode tells
    // whether Current applies.
    if (!attitude.AttitudeMode) return;
    const std::string_view slotNames[2] = {slot1Name, slot2Name};
    // A satellite standing in both slots passes through both, and the second slot's attitude
    // remains in Current.
    for (int i = 0; i < 2; ++i) {
        if (currentName != slotNames[i]) continue;
        AttitudeSlot& slot = attitude.Slots[i];
        if (currentName != slot.Name) {
            slot.Name = std::string(currentName);
            slot.Entered = AskAttitude(platform, rows, currentName);
        }
        attitude.Current = slot.Entered;
    }
}

}  // namespace kiertola
