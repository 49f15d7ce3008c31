// A real printer port through Linux's ppdev (--port ppdev:/dev/parportN): the
// port is opened and claimed at the start and released at the end; each
// register access is one ioctl. The register values pass as the PC's
// registers hold them (ppdev keeps control bits 4..7 to itself: they read as 0
// and are not written). The system calls go through PpdevSystem, so tests can
// record them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/fault.h"
#include "platform/port_io.h"

namespace kiertola {

class PpdevSystem {
public:
    virtual ~PpdevSystem() = default;
    // Each gives its result, or -errno when it fails.
    virtual int Open(const std::string& path) = 0;  // read and write
    virtual int Ioctl(int fd, unsigned long request, unsigned char* argument) = 0;
    virtual void Close(int fd) = 0;
};

// The calls of the running system.
class LinuxPpdev : public PpdevSystem {
public:
    int Open(const std::string& path) override;
    int Ioctl(int fd, unsigned long request, unsigned char* argument) override;
    void Close(int fd) override;
};

// Run-time error numbers of a port that fails after it was claimed.
inline constexpr int kRuntimeDeviceWriteFault = 160;
inline constexpr int kRuntimeDeviceReadFault = 161;

class PpdevPort : public PortIo {
public:
    PpdevPort(PpdevSystem& system, std::string path) : system_(system), path_(std::move(path)) {}
    ~PpdevPort() override;
    PpdevPort(const PpdevPort&) = delete;
    PpdevPort& operator=(const PpdevPort&) = delete;

    // Opens and claims the port, or says what went wrong.
    Result<void> Open();

    // Both printer-port addresses, 0x378.. and 0x278.., reach the device. A
    // failing access is a run-time error (160 writing, 161 reading).
    uint8_t In(uint16_t address) override;
    void Out(uint16_t address, uint8_t value) override;

private:
    PpdevSystem& system_;
    std::string path_;
    int fd_ = -1;
    bool claimed_ = false;
};

}  // namespace kiertola
