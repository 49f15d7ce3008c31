// The map side of the antenna control: its direction line and elevation
// markers, drawn with the map's overlays.
#pragma once

#include <string_view>

#include "antenna/antenna_control.h"
#include "map/overlays.h"

namespace kiertola {

class OverlayAntennaMap : public AntennaMap {
public:
    OverlayAntennaMap(OverlayState& overlay, const MapState& map, Screen& screen,
                      const StationGeometry& station, std::string_view startMode)
        : overlay_(overlay), map_(map), screen_(screen), station_(station), startMode_(startMode) {}
    void DirectionLine(double azimuthDeg) override {
        UpdateDirectionLine(overlay_, map_, screen_, station_, startMode_, azimuthDeg);
    }
    void ElevationMarkers(double antennaElevationDeg, double satelliteElevationDeg) override {
        ShowElevationMarkers(overlay_, map_, screen_, antennaElevationDeg, satelliteElevationDeg);
    }

private:
    OverlayState& overlay_;
    const MapState& map_;
    Screen& screen_;
    const StationGeometry& station_;
    std::string_view startMode_;
};

}  // namespace kiertola
