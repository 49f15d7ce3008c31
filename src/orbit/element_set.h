// The current satellite's Keplerian elements as the orbit model uses them,
// and the pure steps that turn a stored elements slot into them: the orbit
// size by Kepler's third law, the Earth rotation angle of the epoch year's
// reference instant, and the epoch's calendar date for the epoch line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/constants.h"
#include "orbit/elements_file.h"

namespace kiertola {

// The Earth's gravitational parameter in km³/day² divided by 4π²: a³ = K / n²
// with a in km and n in revolutions per day.
inline constexpr double kKeplerConstant = 75369793000100.0;

struct ElementSet {
    double EpochYear = 0;    // two digits, as a real
    double EpochDay = 0;     // day-number scale: 1 January 00:00 UTC = 1.0
    double Inclination = 0;  // radians
    double Node = 0;         // radians
    double Perigee = 0;      // radians
    double Eccentricity = 0;
    double Decay = 0;               // rev/day²
    double EpochOrbit = 0;          // revolution number at the epoch
    double MeanAnomalyAtEpoch = 0;  // degrees
    double MeanMotion = 0;          // rev/day
    double SemiMajorAxis = 0;       // km
    double EpochYearDays = 365;     // 366 in a leap epoch year
    int EpochYearFull = 2000;       // the four-digit epoch year
    double YearStartAngle = 0;  // Earth rotation angle at 0 January 00:00 UTC of EpochYearFull, revolutions
};

// Two-digit years 57..99 are 1957..1999, 00..56 are 2000..2056.
int FourDigitYear(int twoDigitYear);

// The Earth rotation angle, in revolutions, at 0 January (31 December of the
// year before) 00:00 UTC of the four-digit year: the instant from which the
// day-number scale counts, so that EarthAngle(D) takes D as it is.
double YearStartAngle(int year);

// Completes MeanMotion and SemiMajorAxis from each other (a value of
// MeanMotion below 0.1 or of SemiMajorAxis below 1000 asks for it). A slot
// that gives both keeps both. False when neither value is usable, so nothing
// can be completed (MeanMotion not above 0 and SemiMajorAxis below 1000).
bool CompleteOrbitSize(ElementSet& set);

// The set for a stored slot: angles to radians, EpochYearDays, the four-digit
// year and its YearStartAngle, the orbit size completed.
ElementSet ElementSetFromRecord(const ElementsRecord& record);

// No satellite goes round more than this many times a day (one skimming the
// ground makes some 17); a faster set would make the pass search's steps,
// a hundredth of a period, vanish beside the day number.
inline constexpr double kMostRevolutionsPerDay = 20;

// Whether the model can run on the set: 0 <= e < 1 (Kepler's equation has
// an ellipse to solve), a positive, finite orbit size, and a positive mean
// motion of at most kMostRevolutionsPerDay.
bool OrbitUsable(const ElementSet& set);

// The epoch's month (1..12) and day of month, as the epoch line shows them.
struct EpochCalendarDate {
    double month = 1;
    double day = 1;
};
EpochCalendarDate EpochDate(double epochYear, double epochDay);

// The epoch line's text (CP437): the name, "  Ratatiedot " and DD.MM.YY.
std::string EpochLineText(std::string_view name, const ElementSet& set);

// The set's epoch as a UTC instant: microseconds since 1970-01-01 00:00.
int64_t EpochUtcMicros(const ElementSet& set);
// The set's age at a UTC instant (microseconds as above): the whole days
// completed since its epoch, negative before it.
int ElementAgeDays(const ElementSet& set, int64_t utcMicros);
// What the epoch line adds for a set older than maxAgeDays whole days
// (CP437, "  40 vrk vanhat !"); empty for a younger one.
std::string ElementAgeText(int ageDays, int maxAgeDays);

}  // namespace kiertola
