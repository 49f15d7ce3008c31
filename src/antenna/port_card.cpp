/*
 * Drives the converters through three neighbouring port registers: data at the base address,
 * status at base + 1, control at base + 2. The converters share the data register, so each write
 * puts the value there and then pulses control bits to pass it on. Control bit 3 selects the axis,
 * and the other writes take care to leave it as it was.
 */
#include "antenna/port_card.h"

namespace kiertola {

namespace {
uint16_t Data(const PortCard& c) {
    return c.PortBase;
}
uint16_t Status(const PortCard& c) {
    return static_cast<uint16_t>(c.PortBase + 1);
}
uint16_t Control(const PortCard& c) {
    return static_cast<uint16_t>(c.PortBase + 2);
}
// Keeps the low eight bits: 256 becomes 0 and -1 becomes 255, so callers must limit the value
// themselves.
uint8_t Byte(int v) {
    return static_cast<uint8_t>(v & 0xFF);
}
}  // namespace

uint16_t PortBaseFor(int portNumber) {
    return portNumber == 1 ? 0x378 : 0x278;
}

void InitPortCard(PortCard& card, Platform& p, int portNumber) {
    card.PortBase = PortBaseFor(portNumber);
    WriteReceiverConverter(card, p, 0);
}

void SelectAxis(PortCard& card, Platform& p, int axis) {
    uint8_t c = p.port.In(Control(card));
    // Bit 3 clear means elevation, set means azimuth; reading the register first keeps the other
    // control bits.
    c = axis == kElevationAxis ? static_cast<uint8_t>(c & ~0x08) : static_cast<uint8_t>(c | 0x08);
    p.port.Out(Control(card), c);
    card.SelectedAxis = axis;
}

void WriteAxisConverter(PortCard& card, Platform& p, int axis, int value) {
    SelectAxis(card, p, axis);
    card.AxisValue[axis == kElevationAxis ? 1 : 0] = Byte(value);
    p.port.Out(Data(card), Byte(value));
    const uint8_t c = p.port.In(Control(card));
    // The value must already stand on the data lines when bit 0 rises, and the bit is held for the
    // wait before it drops.
    p.port.Out(Control(card), static_cast<uint8_t>(c | 0x01));
    p.Wait(1);
    p.port.Out(Control(card), static_cast<uint8_t>(c & ~0x01));
}

bool AxisConnected(PortCard& card, Platform& p) {
    return (p.port.In(Status(card)) & 0x80) != 0;
}
bool AxisAtValue(PortCard& card, Platform& p) {
    return (p.port.In(Status(card)) & 0x10) != 0;
}
bool AxisManual(PortCard& card, Platform& p) {
    return (p.port.In(Status(card)) & 0x08) != 0;
}

// Sweeps the converter upwards until the comparator answers, so the axis must be selected
// beforehand. On success the converter is left at the value found, otherwise at 255. The sweep
// overwrites AxisValue, so a caller that wants the earlier value must copy it first. A manual axis
// returns at once with nothing written.
Measurement MeasureAxis(PortCard& card, Platform& p) {
    if (AxisManual(card, p)) return {};
    const int axis = card.SelectedAxis;
    for (int v = 0; v <= 255; ++v) {
        WriteAxisConverter(card, p, axis, v);
        p.Wait(1);
        if (AxisAtValue(card, p)) return {true, v};
    }
    return {false, 255};
}

void WriteReceiverConverter(PortCard& card, Platform& p, int value) {
    uint8_t c = p.port.In(Control(card));
    p.port.Out(Control(card), static_cast<uint8_t>(c & ~0x06));
    p.port.Out(Data(card), Byte(value));
    c = p.port.In(Control(card));
    p.port.Out(Control(card), static_cast<uint8_t>(c | 0x04));
    p.Wait(1);
    p.port.Out(Control(card), static_cast<uint8_t>(c & ~0x05));
}

void WriteTransmitterConverter(PortCard& card, Platform& p, int value) {
    // The writes below replace the whole control register, axis selection included, so it is saved
    // here and put back last.
    const uint8_t saved = p.port.In(Control(card));
    p.port.Out(Control(card), 0x02);
    p.port.Out(Data(card), Byte(value));
    p.Wait(5);
    p.port.Out(Control(card), 0x00);
    p.port.Out(Control(card), saved);
}

}  // namespace kiertola
