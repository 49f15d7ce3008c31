// The text of the tracking display: the fixed lines (written when
// RedrawStatus is set), the lines of every pass, the elevation trend arrow,
// the banner line, the key bar in the graphics font and the UTC time. All of
// it is yellow on black, the key bar light red.
#pragma once

#include <functional>
#include <string>

#include "program/program.h"

namespace kiertola {

inline constexpr char kHeaderText[] = "El       Az                              Vaihe    /256  Kierros";
inline constexpr char kAttitudeLabel[] = "Antennikulma     astetta";
inline constexpr int kKeyBarX = 70, kKeyBarY = 212;

// The status display of a pass: the fixed lines when RedrawStatus is set
// (and the flag cleared), then the lines of every pass, from the satellite
// section's time, position and look angles and the last search's results. transponderModeLine writes the
// mode line of row 1; it is called above the horizon, before the
// sub-satellite point, and may be empty.
void WriteStatus(Program& program, Platform& p, const std::function<void()>& transponderModeLine);

// The elevation trend arrow's reference and the way it points.
struct TrendArrow {
    double Elevation = 0;
    bool Down = false;
};
// Character 25 (down) at column 4, row 3 while the elevation is below the
// reference, 24 (up) while it is above; at the reference itself (the loop
// runs many passes within one clock second) the arrow points as before.
// The reference follows the elevation once it has moved more than 0.5
// degrees away.
TrendArrow WriteTrendArrow(Screen& s, double elevationDeg, TrendArrow trend);

// "TEST" in test mode, and the program's name and version, on row 13.
void BannerLine(Screen& s, int testStep);
// UtcTimeText at column 36, row 12.
void WriteUtcTime(Screen& s, const std::string& utcTimeText);
// The fixed lines written again on the next pass: after a satellite change,
// at the start of a search and on the return from the tracking tables.
void SetRedrawStatus(StatusState& status);
// At every satellite change: the other satellite's lines are made anew.
void EmptyOtherSatelliteTexts(StatusState& status);

// The distance line of row 2: kilometres up to 99999 km from the station,
// thousands of kilometres beyond.
std::string DistanceLine(double heightKm, double rangeKm);

// The function keys that work, by whether the antenna is controlled, a
// supervision time is configured and a third start parameter was given.
std::string KeyBarText(bool antennaControlOn, bool supervision, bool pairParameter);

}  // namespace kiertola
