// Byte access to I/O addresses: the printer-port registers of the interface card.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/fault.h"

namespace kiertola {

class PortIo {
public:
    virtual ~PortIo() = default;
    virtual uint8_t In(uint16_t address) = 0;
    virtual void Out(uint16_t address, uint8_t value) = 0;
    // What the hardware behind the port did at the last access, for traces
    // ("rx=0x80" when a latch took its data), or empty; taking it clears it.
    virtual std::string TakeNote() { return {}; }
};

// The register an address names at either printer port, 0x378.. or 0x278..:
// 0 data, 1 status, 2 control; -1 for any other address.
int PrinterPortRegister(uint16_t address);

// No card on the port: the data and control registers read back what was
// written; the status register reads as lines floating high with nothing
// attached (0x7F: BUSY reads inverted as 0, the other inputs as 1), so the
// status bits never change.
class NonePort : public PortIo {
public:
    static constexpr uint8_t kFloatingStatus = 0x7F;
    uint8_t In(uint16_t address) override;
    void Out(uint16_t address, uint8_t value) override;

private:
    uint8_t registers_[3][3] = {};  // [port 0x378 / 0x278 / other][offset]
};

struct PortAccess {
    int64_t micros = 0;  // virtual or real time of the access, from the port's clock
    bool write = false;
    uint16_t address = 0;
    uint8_t value = 0;
    std::string note;  // what the hardware did, from PortIo::TakeNote
    bool operator==(const PortAccess&) const = default;
};
// "12.345678 out 0x37A 0x08", followed by " " and the note when there is one.
std::string FormatPortAccess(const PortAccess& a);

// The most bytes a trace file takes. A virtual day of tracking on the
// simulated card logs some 400 MB; a fault that keeps the program at the card
// (a comparator that never answers) logs gigabytes a day, until the disc is full.
inline constexpr uint64_t kPortTraceLimit = uint64_t{1} << 30;  // 1 GiB

// A trace's log file, open for writing; closed when it is let go.
struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using TraceLog = std::unique_ptr<std::FILE, CloseFile>;

// Opens (makes or empties) a trace's log file, or says that it cannot be written.
Result<TraceLog> OpenTraceLog(const std::string& path);

// Wraps another backend and records every access with the backend's note:
// in memory, or, given a log file, as a line of the file instead (a day of
// tracking makes millions of accesses). The file stops before an access
// would take it past `logLimit` bytes, with one line that says so.
class TracePort : public PortIo {
public:
    TracePort(PortIo& inner, std::function<int64_t()> now, TraceLog log = {},
              uint64_t logLimit = kPortTraceLimit);
    uint8_t In(uint16_t address) override;
    void Out(uint16_t address, uint8_t value) override;
    const std::vector<PortAccess>& Accesses() const { return accesses_; }  // empty with a log file

private:
    void Record(const PortAccess& a);
    PortIo& inner_;
    std::function<int64_t()> now_;
    std::vector<PortAccess> accesses_;
    TraceLog log_;
    uint64_t logLimit_ = kPortTraceLimit, logged_ = 0;
    bool logStopped_ = false;
};

}  // namespace kiertola
