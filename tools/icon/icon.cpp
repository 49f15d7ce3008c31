// kiertola-icon: the program's icon, drawn by the tracker's own map code: the
// land runs of the demo on the map turned to the demo station's meridian,
// the station, and a satellite with its footprint, cut to a square of map
// pixels around them and scaled up, each map pixel a square block.
//
// Usage: kiertola-icon LAND-RUNS.txt OUT.png [SIZE]   (SIZE 128, 256 or 512; default 256)
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "map/base_map.h"
#include "map/map_file.h"
#include "map/map_runs.h"
#include "map/overlays.h"
#include "orbit/geometry.h"
#include "platform/png.h"
#include "platform/screen.h"

using namespace kiertola;

namespace {

// The demo's first station, Helsinki, and a satellite in a low orbit south-west of it.
constexpr double kStationLatitude = 60.1699, kStationLongitude = 24.9384;
constexpr double kSatelliteLatitude = 50.0, kSatelliteLongitude = 14.0;
constexpr double kSatelliteRadius = 6378.16 + 420;  // km from the Earth's centre
constexpr double kRadiansPerDegree = 1 / 57.295779;
// The square cut from the map: 128 map pixels, from the map's top row.
constexpr int kCut = 128;

Vec3 EarthFixed(double latitudeDeg, double longitudeDeg, double r) {
    const double lat = latitudeDeg * kRadiansPerDegree, lon = longitudeDeg * kRadiansPerDegree;
    return {r * std::cos(lat) * std::cos(lon), r * std::cos(lat) * std::sin(lon), r * std::sin(lat)};
}

}  // namespace

int main(int argc, char** argv) {
    const int size = argc == 4 ? std::atoi(argv[3]) : 256;
    if ((argc != 3 && argc != 4) || size % kCut != 0 || size < kCut || size > 4 * kCut) {
        std::cerr << "usage: kiertola-icon LAND-RUNS.txt OUT.png [SIZE: 128, 256 or 512]\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const LandRuns land = ParseLandRuns(text);
    if (!in || land.runs.empty() || !land.errors.empty()) {
        std::cerr << "kiertola-icon: " << argv[1] << ": not a land-runs text with runs\n";
        return 1;
    }

    MapState map;
    SetMapGeometry(map, kStationLongitude);
    map.runs = ShiftAndSplitRuns(land.runs, map.shift).runs;
    map.loaded = true;
    Screen screen;
    screen.EnterGraphics();
    PaintBaseMap(map, screen);
    OverlayState overlays;
    DrawStationMarker(overlays, map, screen, MakeStationGeometry(kStationLatitude, kStationLongitude, 0));
    DrawMarkerAndFootprint(overlays, map, screen,
                           EarthFixed(kSatelliteLatitude, kSatelliteLongitude, kSatelliteRadius),
                           kSatelliteRadius, kSatelliteRadius, true);
    RedrawStationDisc(overlays, screen);

    std::vector<uint32_t> frame;
    screen.Render(frame, true);
    // The station stands on the centre column of the map turned to it.
    const int left = overlays.stationX - kCut / 2 - 4, top = kMapInteriorTop + 2;
    const int scale = size / kCut;
    std::vector<uint32_t> icon;
    icon.reserve(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            icon.push_back(
                frame[static_cast<std::size_t>((top + y / scale) * kGraphicsWidth + left + x / scale)]);
    if (!WritePng(argv[2], size, size, icon)) {
        std::cerr << "kiertola-icon: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
