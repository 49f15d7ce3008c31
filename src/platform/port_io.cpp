/*
 * Stands in for an empty interface card and records traffic to any port backend. NonePort turns an
 * address into a slot and register offset and answers from a small byte table, while TracePort
 * passes each access on to the backend it wraps and then stores or logs it. TracePort holds its
 * backend by reference, so that backend must outlive it.
 */
#include "platform/port_io.h"

#include <cstdio>

namespace kiertola {

namespace {
int PortSlot(uint16_t address) {
    if (address >= 0x378 && address <= 0x37A) return 0;
    if (address >= 0x278 && address <= 0x27A) return 1;
    return 2;
}
}  // namespace

int PrinterPortRegister(uint16_t address) {
    // Both ports start at a multiple of four, so the low two bits are the register: 0x37A & 3 = 2,
    // control.
    return PortSlot(address) == 2 ? -1 : address & 3;
}

uint8_t NonePort::In(uint16_t address) {
    const int slot = PortSlot(address);
    const int offset = slot == 2 ? 0 : address & 3;
    if (offset == 1) return kFloatingStatus;
    return registers_[slot][offset];
}

void NonePort::Out(uint16_t address, uint8_t value) {
    const int slot = PortSlot(address);
    const int offset = slot == 2 ? 0 : address & 3;
    if (offset != 1) registers_[slot][offset] = value;
}

std::string FormatPortAccess(const PortAccess& a) {
    char buf[64];
    // The remainder is padded to six digits: 5000042 microseconds print as 5.000042, not 5.42.
    std::snprintf(buf, sizeof buf, "%lld.%06lld %s 0x%03X 0x%02X", static_cast<long long>(a.micros / 1000000),
                  static_cast<long long>(a.micros % 1000000), a.write ? "out" : "in ", a.address, a.value);
    return a.note.empty() ? std::string(buf) : std::string(buf) + " " + a.note;
}

TracePort::TracePort(PortIo& inner, std::function<int64_t()> now, std::string logPath)
    : inner_(inner), now_(std::move(now)) {
    if (!logPath.empty()) log_ = std::fopen(logPath.c_str(), "w");
}

TracePort::~TracePort() {
    if (log_) std::fclose(log_);
}

void TracePort::Record(const PortAccess& a) {
    if (log_)
        std::fprintf(log_, "%s\n", FormatPortAccess(a).c_str());
    else
        accesses_.push_back(a);
}

uint8_t TracePort::In(uint16_t address) {
    const uint8_t v = inner_.In(address);
    // TakeNote tells of the last access, so it must follow In; taken earlier it would give the
    // previous note.
    Record({now_ ? now_() : 0, false, address, v, inner_.TakeNote()});
    return v;
}

void TracePort::Out(uint16_t address, uint8_t value) {
    inner_.Out(address, value);
    Record({now_ ? now_() : 0, true, address, value, inner_.TakeNote()});
}

}  // namespace kiertola
