// The two-satellite alternation: which satellite of a pair the tracking
// loop follows. Whichever rises first is followed, and of two heard at the
// same time slot 1 has priority. The rules rest on the rise days and clock
// values the pass search finds for each slot, and every change goes through
// ChangeSatellite.
//
// In a pass of the loop:
//   EqualPairNames                 after the position
//   AlternationAfterSearch         rules 1 and 2, after the search control
//   AlternationDuringTracking      rules 3 to 6, after the receiver control
// A satellite change ends the pass; the loop continues with the satellite
// set-up (which arms the rise switch unless the change was marked Switched).
#pragma once

#include "orbit/pass_following.h"
#include "platform/platform.h"
#include "program/program.h"

namespace kiertola {

enum class SatelliteChange {
    None,
    Changed,  // another satellite (or the same one, searched again) is current: run the set-up
};

// Makes the satellite of the slot (0 or 1) current: its name, the satellite
// change reset, its elements, and the day scale of their epoch year.
SatelliteChange ChangeSatellite(Program& program, Platform& p, int slot);

// Rule 0, every pass: equal slot names become "1-" and "2-" + the name (the
// current name keeps its text until the next change); the rise guard opens.
void EqualPairNames(Program& program);

// Armed by a satellite set-up that follows a change not marked Switched.
void ArmRiseSwitch(AlternationState& alternation);

// Rule 1: back to slot 1 after its search was cut short in r mode; rule 2:
// to slot 2 likewise, or for its first search. A slot cut short counts as
// rising only once CurrentDay has reached the instant at which its search
// stopped, so that two satellites do not take turns every few seconds.
SatelliteChange AlternationAfterSearch(Program& program, Platform& p);

// Rule 3: slot 1 taken over 0.0014 day before its rise; rule 4: the rise
// switch armed at the current satellite's rise; rule 5: the guard closed
// while slot 1 is about to rise; rule 6: at the set, the earlier riser. A
// slot cut short rises no earlier than where its search stopped: rule 6
// counts it from there (with the r option only once that instant has come)
// and keeps the switch armed for the riser its search finds.
SatelliteChange AlternationDuringTracking(Program& program, Platform& p);

}  // namespace kiertola
