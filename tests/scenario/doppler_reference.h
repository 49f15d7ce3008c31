// The range rate of the demo ISS pass from Skyfield's SGP4
// (tools/reference/make_doppler_reference.py writes it), every 10 s from AOS
// to LOS.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kiertola {

struct RateRow {
    double day = 0;        // on the epoch year's scale
    double range = 0;      // km
    double rangeRate = 0;  // km/s
};

inline std::vector<RateRow> ReadRates() {
    std::ifstream in(std::string(KIERTOLA_SOURCE_DIR) + "/tests/data/reference/doppler_iss_pass.csv");
    EXPECT_TRUE(in.good());
    std::vector<RateRow> rows;
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        std::stringstream fields(line);
        RateRow r;
        double hours = 0, elevation = 0;
        char comma = 0;
        fields >> r.day >> comma >> hours >> comma >> elevation >> comma >> r.range >> comma >> r.rangeRate;
        rows.push_back(r);
    }
    return rows;
}

// The range rate of the reference at any instant of the pass, linear between its rows.
inline double ReferenceRate(const std::vector<RateRow>& rows, double day) {
    const auto next =
        std::lower_bound(rows.begin(), rows.end(), day, [](const RateRow& r, double d) { return r.day < d; });
    if (next == rows.begin()) return rows.front().rangeRate;
    if (next == rows.end()) return rows.back().rangeRate;
    const RateRow& a = *(next - 1);
    const RateRow& b = *next;
    return a.rangeRate + (day - a.day) / (b.day - a.day) * (b.rangeRate - a.rangeRate);
}

}  // namespace kiertola
