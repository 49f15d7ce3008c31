// Two-line element sets in the three-line form of the amateur lists: a name
// line (a leading "0 " and surrounding blanks are dropped), then line 1 and
// line 2 of 69 columns each, ending in a checksum. Files may use CR LF or LF.
// Parsing keeps every field of both lines; a fault names the file, the line
// and what is wrong, and a set with a fault is not returned.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orbit/elements_file.h"
#include "platform/fault.h"

namespace kiertola {

struct TwoLineElements {
    std::string Name;   // CP437
    int NameLine = 0;   // line number of the name line in its file, from 1
    std::string Line1;  // the element lines as read, without line ends
    std::string Line2;

    // line 1
    int CatalogueNumber = 0;
    char Classification = 'U';
    std::string Designator;       // international designator, blanks dropped: "98067A"
    int EpochYear = 0;            // two digits
    double EpochDay = 0;          // 1 January 00:00 UTC = 1.0
    double FirstDerivative = 0;   // columns 34-43: half the first derivative of mean motion, rev/day²
    double SecondDerivative = 0;  // a sixth of the second derivative, rev/day³
    double BStar = 0;             // drag term, 1/earth radii
    int EphemerisType = 0;
    int ElementNumber = 0;
    // line 2
    double Inclination = 0;  // degrees
    double Node = 0;         // degrees
    double Eccentricity = 0;
    double Perigee = 0;      // degrees
    double MeanAnomaly = 0;  // degrees
    double MeanMotion = 0;   // rev/day
    int RevolutionNumber = 0;
};

struct TleParse {
    std::vector<TwoLineElements> sets;
    std::vector<SourceFault> faults;  // "amateur.txt:14: line 1 checksum is 7, ..."
};
// fileName only labels the faults.
TleParse ParseTle(std::string_view text, std::string_view fileName);

// One set from its two element lines, line1 at line `lineNumber` of the file
// fileName (for the faults), line 2 the next; the name is left to the caller.
// Nothing, and the faults, for lines with a fault.
std::optional<TwoLineElements> ParseElementLines(std::string_view line1, std::string_view line2,
                                                 int lineNumber, std::string_view fileName,
                                                 std::vector<SourceFault>& faults);

// The sum of the digits of columns 1-68, '-' counting 1, mod 10.
int TleChecksum(std::string_view line);

struct TleLines {
    std::string line1, line2;
};
// Writes both lines from the fields, with checksums; nothing when a value
// does not fit its columns (negative where the columns have no sign, too many
// digits, an exponent beyond one digit).
std::optional<TleLines> FormatTleLines(const TwoLineElements& set);

// The slot for a set: the name cut to the catalogue's 13 characters (and the
// blanks the cut leaves at its end), Decay the
// value of line 1 columns 34-43 as written, EpochOrbit the revolution number,
// SemiMajorAxis 0 (completed from MeanMotion by the tracker).
ElementsRecord ToElementsRecord(const TwoLineElements& set);

}  // namespace kiertola
