// The map side of the receiver control: the area under its lines, put back
// from the base map's saved image.
#pragma once

#include "map/base_map.h"
#include "radio/doppler.h"

namespace kiertola {

class BaseMapReceiverMap : public ReceiverMap {
public:
    BaseMapReceiverMap(const MapState& map, Screen& screen) : map_(map), screen_(screen) {}
    void RestoreLinesArea() override { RestoreMapArea(map_, screen_, MapArea::Doppler); }

private:
    const MapState& map_;
    Screen& screen_;
};

}  // namespace kiertola
