/*
 * Checks that start frequencies are looked up by satellite name in a sparsely filled list, with
 * one result for each of the two slots asked for.
 */
#include "program/selection.h"

#include <gtest/gtest.h>

namespace kiertola {
namespace {

TEST(SlotStartFrequencies, TheLastEntryOfEachSlotsNameGivesItsTuningFrequency) {
    FrequencyList list;
    list.entries[1].SatelliteName = "AO-7";
    list.entries[1].InitialTuning = 145.9;
    list.entries[4].SatelliteName = "ISS";
    list.entries[4].InitialTuning = 145.8;
    list.entries[9].SatelliteName = "AO-7";
    list.entries[9].InitialTuning = 29.5;
    EXPECT_EQ(SlotStartFrequencies(list, {"AO-7", "ISS"}), (std::array<double, 2>{29.5, 145.8}));
    // FO-29 has no entry, so its slot gets 0.
    EXPECT_EQ(SlotStartFrequencies(list, {"ISS", "FO-29"}), (std::array<double, 2>{145.8, 0}));
}

}  // namespace
}  // namespace kiertola
