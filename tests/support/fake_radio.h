// A radio of the station that keeps what it is told: for the one case no
// radio of Hamlib shows here without hardware, a radio without a second VFO.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/station_links.h"

namespace kiertola::testing {

struct SingleVfoRadio : RadioLink {
    struct Tuned {
        double receiveHz = 0;
        std::optional<double> transmitHz;
    };
    std::vector<Tuned> tuned;

    void Tune(double receiveHz, std::optional<double> transmitHz) override {
        tuned.push_back({receiveHz, transmitHz});
    }
    // The dial where it was last tuned, as a radio reads it back.
    RadioReading Read() const override {
        RadioReading r;
        if (!tuned.empty()) r.dialHz = r.dialSetHz = tuned.back().receiveHz;
        return r;
    }
    std::string Where() const override { return "/dev/ttyUSB0"; }
    LinkState Link() const override { return {true, 0}; }
};

}  // namespace kiertola::testing
