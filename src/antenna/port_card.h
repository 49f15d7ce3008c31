// The interface card on the printer port: two axis converters with their
// comparators and status lines, and the receiver and transmitter latch
// converters. The only code that touches the port registers.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace kiertola {

struct PortCard {
    uint16_t PortBase = 0x378;
    int SelectedAxis = 0;  // 0 azimuth, 1 elevation
    // The value each axis converter was last written, -1 before the first
    // write; what a stop puts back when its measurement finds nothing.
    int AxisValue[2] = {-1, -1};
};

inline constexpr int kAzimuthAxis = 0;
inline constexpr int kElevationAxis = 1;

uint16_t PortBaseFor(int portNumber);  // 0x378 for port 1, 0x278 for any other number

void InitPortCard(PortCard& card, Platform& p, int portNumber);
void SelectAxis(PortCard& card, Platform& p, int axis);
void WriteAxisConverter(PortCard& card, Platform& p, int axis, int value);
bool AxisConnected(PortCard& card, Platform& p);
bool AxisAtValue(PortCard& card, Platform& p);
bool AxisManual(PortCard& card, Platform& p);

struct Measurement {
    bool responded = false;
    int value = 0;  // the converter value reached
};
Measurement MeasureAxis(PortCard& card, Platform& p);

void WriteReceiverConverter(PortCard& card, Platform& p, int value);
void WriteTransmitterConverter(PortCard& card, Platform& p, int value);

}  // namespace kiertola
