// RADAT.SAT, the elements file: 49 slots of 78-byte records, one Keplerian
// element set each, in degrees and the units the record keeps. A slot whose
// name has fewer than 2 characters is empty. The catalogue lists names cut to
// 13 characters, and LoadElements finds a slot by its whole stored name.
// The tracker reads the file and kiertola-data writes it, both through the
// one field listing below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/record_layout.h"

namespace kiertola {

inline constexpr char kElementsFile[] = "RADAT.SAT";
inline constexpr std::size_t kElementsRecordSize = 78;
inline constexpr std::size_t kElementsSlots = 49;
inline constexpr std::size_t kElementsNameCapacity = 15;  // CountedString(15)
inline constexpr std::size_t kCatalogueNameLength = 13;   // what the catalogue lists

// One slot as stored: angles in degrees; MeanMotion below 0.1 and
// SemiMajorAxis below 1000 mean "complete it from the other".
struct ElementsRecord {
    std::string Name;        // CP437, up to 15 characters
    int16_t EpochYear = 0;   // two digits
    double EpochDay = 0;     // 1 January 00:00 UTC = 1.0
    double Inclination = 0;  // degrees
    double Node = 0;         // right ascension of the ascending node, degrees
    double Eccentricity = 0;
    double Perigee = 0;             // argument of perigee, degrees
    double MeanAnomalyAtEpoch = 0;  // degrees
    double MeanMotion = 0;          // revolutions per day
    double Decay = 0;               // revolutions per day per day
    double EpochOrbit = 0;          // revolution number at the epoch
    double SemiMajorAxis = 0;       // km

    bool operator==(const ElementsRecord&) const = default;
};

template <class Io, class Rec>
void ElementsFields(Io& io, Rec& r) {
    io.Str(r.Name, kElementsNameCapacity);
    io.I16(r.EpochYear);
    io.F48(r.EpochDay);
    io.F48(r.Inclination);
    io.F48(r.Node);
    io.F48(r.Eccentricity);
    io.F48(r.Perigee);
    io.F48(r.MeanAnomalyAtEpoch);
    io.F48(r.MeanMotion);
    io.F48(r.Decay);
    io.F48(r.EpochOrbit);
    io.F48(r.SemiMajorAxis);
}

// A short span (the end of a file cut short) reads as zeros beyond its end.
ElementsRecord DecodeElementsRecord(std::span<const uint8_t> bytes);
// Fails when a value does not fit its field (a name of 16 characters, say).
EncodedRecord EncodeElementsRecord(const ElementsRecord& record);

// The tracker neither lists nor loads a slot whose name is shorter than 2 characters.
inline bool IsEmptySlot(const ElementsRecord& record) {
    return record.Name.size() < 2;
}

}  // namespace kiertola
