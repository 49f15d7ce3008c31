/*
 * Turns a finished pass list into PNG pictures. WritePassPictures settles where they go, puts one
 * screen into graphics mode and reuses it: a draw function clears it and paints a whole picture,
 * then the write step renders it to a file. DrawSkyPlot maps look angles to pixels through
 * SkyPoint and lays the grid down first, since its rings are filled discs, then the track, ticks
 * and text. DrawDayChart maps UTC instants to pixel columns instead. Instants are microseconds
 * UTC, and PC times come from adding the station's time difference just before formatting.
 */
#include "data/pass_pictures.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/constants.h"
#include "core/number_format.h"
#include "data/station_directory.h"
#include "orbit/pass_prediction.h"
#include "platform/cp437.h"
#include "platform/png.h"

namespace kiertola::data {

namespace {

namespace fs = std::filesystem;

// Whole-number factors, so tick and hour positions are worked out exactly in microseconds.
constexpr int64_t kMicrosPerMinute = 60 * 1000000LL;
constexpr int64_t kMicrosPerHour = 60 * kMicrosPerMinute;
constexpr int64_t kMicrosPerDay = 24 * kMicrosPerHour;

// The sky plot: the horizon's circle left of the text column.
constexpr int kCentreX = 240, kCentreY = 240, kHorizonRadius = 220;
// The text grid counts from 1 in cells 8 pixels wide, so column 61 starts at x = 480, clear of the
// horizon's rim at 460 and of the E beside it.
constexpr int kPanelColumn = 61;  // text column of the times beside it
// The day chart: names left of 24 hours of 22 pixels.
constexpr int kChartLeft = 112, kHourWidth = 22, kChartTop = 48, kChartBottom = 448;
// Up to ten satellites get this height, as the chart has 400 pixels for its rows; with 16
// satellites the rows shrink to 25.
constexpr int kTallestRow = 40;

constexpr int kTrackColour = kYellow, kAosColour = kLightGreen, kLosColour = kLightRed;
constexpr int kRingColour = kDarkGray, kHorizonColour = kLightGray, kEndColour = kLightMagenta;
constexpr int kTickColour = kWhite, kLabelColour = kLightGray;

struct Point {
    int x = 0, y = 0;
};

// The distance from the centre falls evenly with elevation: 90 degrees is the centre, 0 the rim,
// and anything below the horizon is held on the rim. Azimuth runs clockwise from north, hence sine
// for x and cosine for y, which is subtracted because screen rows count downwards. Azimuth 90 at
// elevation 30 has r = 146.67 and lands at (387, 240).
Point SkyPoint(double azimuthDeg, double elevationDeg) {
    const double r = kHorizonRadius * (90 - std::clamp(elevationDeg, 0.0, 90.0)) / 90;
    const double a = azimuthDeg / kDegreesPerRadian;
    return {kCentreX + static_cast<int>(std::lround(r * std::sin(a))),
            kCentreY - static_cast<int>(std::lround(r * std::cos(a)))};
}

void LineIn(Screen& s, int colour, Point a, Point b) {
    s.SetColor(colour);
    s.Line(a.x, a.y, b.x, b.y);
}

void Disc(Screen& s, int colour, Point p, int radius) {
    s.SetColor(colour);
    s.SetFillColor(colour);
    s.FillDisc(p.x, p.y, radius);
}

void Label(Screen& s, int colour, int x, int y, const std::string& cp437Text) {
    s.SetColor(colour);
    s.OutTextXY(x, y, cp437Text);
}

// Text in 8 x 16 cells at a column and row of the text grid.
void TextAt(Screen& s, int column, int row, int colour, const std::string& cp437Text) {
    s.GotoXY(column, row);
    s.TextColor(colour);
    // Cut at the right edge: the substring holds as many characters as there are cells from the
    // column to the end of the row.
    s.Write(cp437Text.substr(0, static_cast<std::size_t>(kTextColumns - column + 1)));
}

std::string Cp437(const std::string& utf8) {
    return Utf8ToCp437(utf8).value_or(utf8);
}

// Relies on UtcText's fixed layout, with the time from character 11 on. UtcText has already
// rounded to the second; leaving the seconds off then just cuts, so 14:05:59 shows as 14:05.
std::string Clock(int64_t micros, bool seconds = true) {
    const std::string t = UtcText(micros);
    return t.substr(11, seconds ? 8 : 5);
}

std::string DegreesText(double value) {
    return FormatWhole(value, 1) + "\xF8";  // CP437's degree sign
}

// The point of the track at an instant, between the two steps around it.
Point TrackAt(const ListedPass& p, int64_t utc) {
    const std::vector<TrackPoint>& t = p.track;
    // Track steps carry day numbers of the element set's scale, not UTC, so the instant is carried
    // over by its distance from AOS, which is known in both.
    const double day = p.aosDay + static_cast<double>(utc - p.aosUtc) / kMicrosPerDay;
    auto after =
        std::upper_bound(t.begin(), t.end(), day, [](double d, const TrackPoint& q) { return d < q.day; });
    // An instant before the first step, or from the last one on, takes that end's point, since
    // there is no pair to interpolate between.
    if (after == t.begin()) return SkyPoint(t.front().azimuth, t.front().elevation);
    if (after == t.end()) return SkyPoint(t.back().azimuth, t.back().elevation);
    const TrackPoint& a = *std::prev(after);
    const TrackPoint& b = *after;
    // Here a.day <= day < b.day holds, so the divisor is above zero.
    const double f = (day - a.day) / (b.day - a.day);
    const Point pa = SkyPoint(a.azimuth, a.elevation), pb = SkyPoint(b.azimuth, b.elevation);
    // Interpolated between pixels, not angles: the point stays on the straight line that
    // DrawSkyPlot draws between the two steps, and a pair such as azimuths 359 and 1 needs no
    // special care at north.
    return {pa.x + static_cast<int>(std::lround(f * (pb.x - pa.x))),
            pa.y + static_cast<int>(std::lround(f * (pb.y - pa.y)))};
}

// Minutes between ticks: one a minute, fewer for a long pass.
int64_t TickMinutes(int64_t length) {
    // The division drops the remainder, so a length of 30 min 59 s still counts as 30 and keeps
    // one-minute ticks. A pass of 45 minutes is too long for 1 (45 ticks) but fits 2 (22), and one
    // of 62 hours or more falls through to 240.
    for (int64_t m : {1, 2, 5, 10, 15, 30, 60, 120})
        if (length / (m * kMicrosPerMinute) <= 30) return m;
    return 240;
}

// A circle: the rim of a disc of the background, drawn before what lies inside it.
void Ring(Screen& s, int colour, int radius) {
    s.SetColor(colour);
    s.SetFillColor(kBlack);
    s.FillDisc(kCentreX, kCentreY, radius);
}

void SkyGrid(Screen& s, const PassList& list) {
    // Largest first: a ring fills its whole inside with black, so a larger one drawn later would
    // blot out the smaller. The inner radii, 146 and 73, are where SkyPoint puts elevations 30 and
    // 60.
    Ring(s, kHorizonColour, kHorizonRadius);
    Ring(s, kRingColour, kHorizonRadius * 2 / 3);
    Ring(s, kRingColour, kHorizonRadius / 3);
    LineIn(s, kRingColour, SkyPoint(0, 0), SkyPoint(180, 0));
    LineIn(s, kRingColour, SkyPoint(90, 0), SkyPoint(270, 0));
    // The rings' elevations on the east axis, out of the way of the range end in the north.
    Label(s, kRingColour, kCentreX + kHorizonRadius * 2 / 3 + 3, kCentreY + 4, "30\xF8");
    Label(s, kRingColour, kCentreX + kHorizonRadius / 3 + 3, kCentreY + 4, "60\xF8");
    Label(s, kLabelColour, kCentreX - 4, kCentreY - kHorizonRadius - 14, "N");
    Label(s, kLabelColour, kCentreX - 4, kCentreY + kHorizonRadius + 6, "S");
    Label(s, kLabelColour, kCentreX + kHorizonRadius + 6, kCentreY - 4, "E");
    Label(s, kLabelColour, kCentreX - kHorizonRadius - 14, kCentreY - 4, "W");
    if (!list.calibration) return;
    // The rotator's range ends (one direction when the range is a whole turn).
    for (double value : {list.calibration->Azimuth.AzLow, list.calibration->Azimuth.AzHigh}) {
        const double azimuth = NormalDegrees(ConverterToAzimuth(*list.calibration, value));
        const Point end = SkyPoint(azimuth, 0);
        LineIn(s, kEndColour, {kCentreX, kCentreY}, end);
        // The label sits five eighths of the way out along the line: for an end due north, at
        // (240, 20), that is x = 244 and y = 102.
        Label(s, kEndColour, (kCentreX * 3 + end.x * 5) / 8 + 4, (kCentreY * 3 + end.y * 5) / 8, "END");
    }
}

}  // namespace

// The order of drawing matters: grid, track, ticks, then the AOS, LOS and highest-point marks, so
// that later items lie over earlier ones. The pass must belong to the given list, as its satellite
// is an index into that list's satellites.
void DrawSkyPlot(Screen& s, const PassList& list, const ListedPass& p) {
    s.SetBkColor(kBlack);
    s.ClearDevice();
    SkyGrid(s, list);
    // The track, with its ticks and ends.
    s.SetColor(kTrackColour);
    // Starts at the second step, so a track of a single step draws no line.
    for (std::size_t k = 1; k < p.track.size(); ++k) {
        const Point a = SkyPoint(p.track[k - 1].azimuth, p.track[k - 1].elevation);
        const Point b = SkyPoint(p.track[k].azimuth, p.track[k].elevation);
        s.Line(a.x, a.y, b.x, b.y);
    }
    // For a pass that does not set within the limit, LOS is the search limit, which can lie far
    // past the window; its ticks stop at the window's end.
    const int64_t end = p.setBeyondLimit ? std::min(p.losUtc, list.toUtc) : p.losUtc;
    const int64_t tick = TickMinutes(end - p.aosUtc) * kMicrosPerMinute;
    // Ticks fall on round UTC times, not at whole minutes after AOS: an AOS at 16:12:30 has its
    // first one-minute tick at 16:13, or its first five-minute tick at 16:15. An AOS exactly on a
    // multiple starts one tick later, where the AOS mark does not cover it.
    const int64_t firstTick = (p.aosUtc / tick + 1) * tick;
    int ticks = 0;
    for (int64_t t = firstTick; t < end; t += tick, ++ticks) {
        const Point at = TrackAt(p, t);
        Disc(s, kTickColour, at, 1);
        // Beginning with the first tick, one in five gets its time written, which keeps the texts
        // apart.
        if (ticks % 5 == 0) Label(s, kTickColour, at.x + 5, at.y - 10, Clock(t, false));
    }
    const Point aos = TrackAt(p, p.aosUtc), los = TrackAt(p, end);
    Disc(s, kAosColour, aos, 4);
    Label(s, kAosColour, aos.x + 7, aos.y + 3, "AOS");
    // Without a set there is no LOS to mark: the end is then the search limit or the window's end.
    if (!p.setBeyondLimit) {
        Disc(s, kLosColour, los, 4);
        Label(s, kLosColour, los.x + 7, los.y + 3, "LOS");
    }
    // The azimuth of the highest point is held in whole degrees, so this mark can lie a pixel or
    // two off the line.
    Disc(s, kTrackColour, SkyPoint(p.track.empty() ? 0 : p.peakAzimuth, p.peakElevation), 2);

    // The times beside it.
    const int64_t pc = list.timeDifference * kMicrosPerHour;
    const int c = kPanelColumn;
    TextAt(s, c, 2, kYellow, list.satellites[p.satellite].name);
    TextAt(s, c, 3, kLightGray, UtcText(p.aosUtc).substr(0, 10) + " UTC");
    TextAt(s, c, 4, kLightGray, Cp437(list.station.StationName));
    TextAt(s, c, 6, kAosColour, "AOS " + Clock(p.aosUtc));
    TextAt(s, c, 7, kLightGray, "PC  " + Clock(p.aosUtc + pc) + " " + DegreesText(p.aosAzimuth));
    TextAt(s, c, 9, kYellow, "Max " + Clock(p.peakUtc));
    TextAt(s, c, 10, kLightGray, "El " + DegreesText(p.peakElevation) + "  Az " + DegreesText(p.peakAzimuth));
    if (p.setBeyondLimit) {
        TextAt(s, c, 12, kLosColour, "LOS beyond");
        TextAt(s, c, 13, kLightGray, FormatWhole(kSearchLimitDays, 0) + " days");
    } else {
        TextAt(s, c, 12, kLosColour, "LOS " + Clock(p.losUtc));
        TextAt(s, c, 13, kLightGray, "PC  " + Clock(p.losUtc + pc) + " " + DegreesText(p.losAzimuth));
        TextAt(s, c, 15, kLightGray,
               FormatWhole(static_cast<double>(p.losUtc - p.aosUtc) / 60e6, 1) + " min");
    }
    // Three states: no value, as without a calibration, writes nothing; the other two say whether
    // the rotator meets the end of its range.
    if (p.crossesRangeEnd)
        TextAt(s, c, 17, kEndColour, *p.crossesRangeEnd ? "Through END" : "END not crossed");
    if (!p.mode.empty()) TextAt(s, c, 18, kLightCyan, "Mode " + p.mode);
    TextAt(s, c, 24, kDarkGray,
           "UTC, PC " + std::string(list.timeDifference < 0 ? "-" : "+") +
               std::to_string(std::abs(list.timeDifference)) + " h");
    TextAt(s, c, 25, kDarkGray, "tick " + std::to_string(tick / kMicrosPerMinute) + " min");
}

// Covers 24 hours from the given instant even when the window ends sooner. A pass that runs over
// the boundary between two charts appears on both, cut at their edges.
void DrawDayChart(Screen& s, const PassList& list, int64_t fromUtc) {
    s.SetBkColor(kBlack);
    s.ClearDevice();
    const int64_t toUtc = fromUtc + kMicrosPerDay;
    TextAt(s, 1, 1, kYellow, Cp437(list.station.StationName));
    TextAt(s, 16, 1, kLightGray,
           UtcText(fromUtc).substr(0, 16) + " - " + UtcText(toUtc).substr(0, 16) + " UTC");
    const int width = 24 * kHourWidth;
    const int right = kChartLeft + width;
    // An empty list still gets one row, which keeps the next line from dividing by zero.
    const std::size_t n = std::max<std::size_t>(list.satellites.size(), 1);
    const int rowHeight = std::min(kTallestRow, (kChartBottom - kChartTop) / static_cast<int>(n));
    const int bottom = kChartTop + rowHeight * static_cast<int>(n);
    // The hours, UTC above and PC below.
    const int64_t pc = list.timeDifference * kMicrosPerHour;
    // Rounded up to the next full hour unless the start is on one: 14:20 gives 15:00.
    const int64_t firstHour = (fromUtc + kMicrosPerHour - 1) / kMicrosPerHour * kMicrosPerHour;
    auto xOf = [&](int64_t utc) {
        // Clamping stops bars at the chart's edges. The product comes before the division so that
        // whole numbers lose less: 90 minutes after the start gives 33 pixels, x = 145.
        return kChartLeft +
               static_cast<int>((std::clamp(utc, fromUtc, toUtc) - fromUtc) * width / kMicrosPerDay);
    };
    // The end is included, so a chart that starts on the hour has a line at its right edge too.
    for (int64_t h = firstHour; h <= toUtc; h += kMicrosPerHour) {
        const int x = xOf(h);
        LineIn(s, kRingColour, {x, kChartTop - 4}, {x, bottom});
        const int hour = FromMicros(h).hour;
        if (hour % 3 == 0) {
            Label(s, kLabelColour, x - 8, kChartTop - 14, Clock(h, false).substr(0, 2));
            // The PC clock's hour at the same line, which need not be a multiple of three: with a
            // difference of +2, the 12 above stands over a 14.
            Label(s, kLabelColour, x - 8, bottom + 6, Clock(h + pc, false).substr(0, 2));
        }
    }
    Label(s, kLabelColour, 8, kChartTop - 14, "UTC");
    Label(s, kLabelColour, 8, bottom + 6, "PC");
    for (std::size_t k = 0; k < list.satellites.size(); ++k) {
        const int top = kChartTop + rowHeight * static_cast<int>(k);
        const int base = top + rowHeight - 1;
        Label(s, kLabelColour, 8, top + rowHeight / 2 - 4, list.satellites[k].name);
        LineIn(s, kRingColour, {kChartLeft, base}, {right, base});
        for (const ListedPass& p : list.passes) {
            // A satellite's row has the same index that its passes carry. Passes that end by the
            // start of the chart, or begin at its end or later, have no part in it.
            if (p.satellite != k || p.losUtc <= fromUtc || p.aosUtc >= toUtc) continue;
            // Scaled so that 90 degrees fills the row but for three pixels: in a row of 40,
            // elevation 90 gives 37 and 30 gives 12. The floor of 1 keeps a pass along the horizon
            // visible.
            const int height =
                std::max(1, static_cast<int>(std::lround((rowHeight - 3) * p.peakElevation / 90)));
            const int colour = p.peakElevation >= 60   ? kYellow
                               : p.peakElevation >= 30 ? kLightGreen
                                                       : kLightCyan;
            // A pixel stands for about 2.7 minutes, so a short pass can begin and end on the same
            // one; the bar's ends are kept at least one pixel apart.
            const int x1 = xOf(p.aosUtc), x2 = std::max(xOf(p.aosUtc) + 1, xOf(p.losUtc));
            for (int y = base - height; y < base; ++y) LineIn(s, colour, {x1, y}, {x2, y});
        }
    }
    Label(s, kLightCyan, kChartLeft, 470, "below 30\xF8");
    Label(s, kLightGreen, kChartLeft + 112, 470, "30-60\xF8");
    Label(s, kYellow, kChartLeft + 192, 470, "60\xF8 and up");
    Label(s, kLabelColour, kChartLeft + 304, 470, "a full row is 90\xF8");
}

std::string SkyPlotName(const PassList& list, std::size_t index) {
    const ListedPass& p = list.passes[index];
    std::string name;
    for (char c : Cp437ToUtf8(list.satellites[p.satellite].name)) {
        const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Letters, digits, hyphen and underscore survive, so "Oscar 10" becomes OSCAR10. Spaces
        // and the bytes of non-ASCII characters are dropped, which can leave nothing, hence the
        // fallback below.
        if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_') name.push_back(u);
    }
    if (name.empty()) name = "SAT";
    std::string number = std::to_string(index + 1);
    // Padded to three digits so that names sort in list order up to 999 passes; a longer number
    // stays as it is. The number also keeps two passes with the same name and minute from sharing
    // a file.
    number.insert(0, number.size() < 3 ? 3 - number.size() : 0, '0');
    const std::string t = UtcText(p.aosUtc);  // YYYY-MM-DD HH:MM:SS
    return number + "-" + name + "-" + t.substr(0, 4) + t.substr(5, 2) + t.substr(8, 2) + "-" +
           t.substr(11, 2) + t.substr(14, 2) + ".png";
}

std::string DayChartName(int64_t fromUtc) {
    const std::string t = UtcText(fromUtc);
    return "day-" + t.substr(0, 4) + t.substr(5, 2) + t.substr(8, 2) + "-" + t.substr(11, 2) +
           t.substr(14, 2) + ".png";
}

PicturesResult WritePassPictures(const PassList& list, const std::string& plot) {
    PicturesResult result;
    std::string lower = plot;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // The ending is compared in lower case, so .PNG counts too. A bare .png with nothing before it
    // is taken as a directory name.
    const bool oneFile = lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".png") == 0;
    // For NAME.png the charts go to that picture's own directory with the prefix NAME-. A name
    // without a directory leaves the folder empty, meaning the current one, which needs no making.
    const fs::path folder = oneFile ? fs::path(plot).parent_path() : fs::path(plot);
    const std::string prefix = oneFile ? fs::path(plot).stem().string() + "-" : std::string();
    std::error_code ec;
    if (!folder.empty() && !fs::is_directory(folder, ec) && !fs::create_directories(folder, ec)) {
        result.errors.push_back(FileFault(
            folder, "cannot be made as a folder for the pictures" + (ec ? ": " + ec.message() : "")));
        return result;
    }
    Screen screen;
    screen.EnterGraphics();
    std::vector<uint32_t> pixels;
    // Saves what the screen shows at this moment, so it must follow a draw call. A failure is
    // recorded, and the loops below stop at the first one.
    auto write = [&](const fs::path& path) {
        screen.Render(pixels, true);
        if (!WritePng(path.string(), screen.RenderWidth(), screen.RenderHeight(), pixels)) {
            result.errors.push_back(FileFault(path, "cannot be written"));
            return;
        }
        result.written.emplace_back(path.string(), static_cast<std::size_t>(fs::file_size(path, ec)));
    };
    if (oneFile) {
        if (list.passes.empty()) {
            // A warning and not an error, so that the day charts are still drawn.
            result.warnings.push_back(FileFault(plot, "not written: there is no pass in the list to plot"));
        } else {
            DrawSkyPlot(screen, list, list.passes.front());
            write(plot);
        }
    } else {
        for (std::size_t k = 0; k < list.passes.size() && result.errors.empty(); ++k) {
            DrawSkyPlot(screen, list, list.passes[k]);
            write(folder / SkyPlotName(list, k));
        }
    }
    // Steps of 24 hours from the window's start, not from midnight. A window of 30 hours gives two
    // charts, the second running 18 hours past the window's end.
    for (int64_t from = list.fromUtc; from < list.toUtc && result.errors.empty(); from += kMicrosPerDay) {
        DrawDayChart(screen, list, from);
        write(folder / (prefix + DayChartName(from)));
    }
    return result;
}

}  // namespace kiertola::data
