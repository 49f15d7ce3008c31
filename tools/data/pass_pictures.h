// The pictures of kiertola-data passes, drawn on the tracker's own screen
// model in graphics mode (640 x 480, its 16 colours and its 8 x 8 and
// 8 x 16 CP437 fonts) and written as PNG:
// - a sky plot of one pass: the sky seen from the station as a polar plot,
//   north up and east to the right, the horizon and the 30° and 60° rings,
//   the rotator's range end, the track with a tick every minute (a longer
//   interval for long passes), AOS and LOS, and the pass's times beside it;
// - a day chart of 24 hours from a start: a row per satellite, a bar per
//   pass from AOS to LOS whose height is its highest elevation.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/passes_command.h"
#include "platform/screen.h"

namespace kiertola::data {

// Draws on a screen that is in graphics mode.
void DrawSkyPlot(Screen& s, const PassList& list, const ListedPass& pass);
void DrawDayChart(Screen& s, const PassList& list, int64_t fromUtc);

// "003-ISS-20261125-1612.png": the pass's number in the list (from 1), its
// satellite and its AOS (UTC); "day-20261125-1400.png": a day chart's start.
std::string SkyPlotName(const PassList& list, std::size_t index);
std::string DayChartName(int64_t fromUtc);

struct PicturesResult {
    std::vector<std::pair<std::string, std::size_t>> written;  // path, bytes
    Faults errors, warnings;
};

// --plot: a name ending in .png is the sky plot of the list's first pass,
// with the day charts beside it as NAME-day-....png; anything else is a
// directory (made if missing) for a sky plot of every pass and a day chart
// of every 24 hours of the window.
PicturesResult WritePassPictures(const PassList& list, const std::string& plot);

}  // namespace kiertola::data
