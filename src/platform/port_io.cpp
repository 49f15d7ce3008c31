/*
 * Maps I/O addresses to printer-port registers, imitates a port without a card, and traces the
 * accesses to another backend. TracePort passes each access to the inner port first and then
 * records it, either in memory or as a line of a file.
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
    // Both ports start at a multiple of 4, so the low two bits are the offset: 0x37A & 3 is 2.
    return PortSlot(address) == 2 ? -1 : address & 3;
}

uint8_t NonePort::In(uint16_t address) {
    const int slot = PortSlot(address);
    // Addresses outside both ports share the single cell [2][0], which keeps the index within the
    // array.
    const int offset = slot == 2 ? 0 : address & 3;
    if (offset == 1) return kFloatingStatus;
    return registers_[slot][offset];
}

void NonePort::Out(uint16_t address, uint8_t value) {
    const int slot = PortSlot(address);
    const int offset = slot == 2 ? 0 : address & 3;
    if (offset != 1) registers_[slot][offset] = value;
}

namespace {
// "12.345678": seconds with their microseconds.
std::string SecondsText(int64_t micros) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld.%06lld", static_cast<long long>(micros / 1000000),
                  static_cast<long long>(micros % 1000000));
    return buf;
}
}  // namespace

std::string FormatPortAccess(const PortAccess& a) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %s 0x%03X 0x%02X", SecondsText(a.micros).c_str(),
                  a.write ? "out" : "in ", a.address, a.value);
    return a.note.empty() ? std::string(buf) : std::string(buf) + " " + a.note;
}

Result<TraceLog> OpenTraceLog(const std::string& path) {
    TraceLog log(std::fopen(path.c_str(), "w"));
    if (!log) return Fault("cannot write " + path);
    return log;
}

TracePort::TracePort(PortIo& inner, std::function<int64_t()> now, TraceLog log, uint64_t logLimit)
    : inner_(inner), now_(std::move(now)), log_(std::move(log)), logLimit_(logLimit) {}

void TracePort::Record(const PortAccess& a) {
    // Must precede the test of log_: once the limit has closed the file, an empty log_ would
    // otherwise start filling memory.
    if (logStopped_) return;
    if (!log_) {
        accesses_.push_back(a);
        return;
    }
    const std::string line = FormatPortAccess(a) + "\n";
    // A line that ends exactly at the limit is still written. The closing notice is not counted
    // and comes on top.
    if (logged_ + line.size() > logLimit_) {
        std::fprintf(
            log_.get(),
            "port trace stopped at %s s: the next access would take it past its limit of %llu bytes\n",
            SecondsText(a.micros).c_str(), static_cast<unsigned long long>(logLimit_));
        log_.reset();
        logStopped_ = true;
        return;
    }
    std::fputs(line.c_str(), log_.get());
    logged_ += line.size();
}

uint8_t TracePort::In(uint16_t address) {
    const uint8_t v = inner_.In(address);
    // The note is taken after the access it describes, and taking it clears it. Without a clock
    // the time is 0.
    Record({now_ ? now_() : 0, false, address, v, inner_.TakeNote()});
    return v;
}

void TracePort::Out(uint16_t address, uint8_t value) {
    inner_.Out(address, value);
    Record({now_ ? now_() : 0, true, address, value, inner_.TakeNote()});
}

}  // namespace kiertola
