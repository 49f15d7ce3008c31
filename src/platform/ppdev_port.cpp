/*
 * Drives a real printer port through Linux's ppdev device. Open must succeed before In or Out is
 * used; the system calls go through system_, which returns failures as negative errno values.
 */
#include "platform/ppdev_port.h"

#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/platform.h"

namespace kiertola {

int LinuxPpdev::Open(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    return fd < 0 ? -errno : fd;
}

int LinuxPpdev::Ioctl(int fd, unsigned long request, unsigned char* argument) {
    return ::ioctl(fd, request, argument) < 0 ? -errno : 0;
}

void LinuxPpdev::Close(int fd) {
    ::close(fd);
}

Result<void> PpdevPort::Open() {
    const int fd = system_.Open(path_);
    if (fd < 0) return Fault("cannot open the printer port " + path_ + ": " + std::strerror(-fd));
    fd_ = fd;
    // The port has to be claimed before its registers can be used. On failure fd_ goes back to -1,
    // so that the destructor does not close it a second time.
    if (const int r = system_.Ioctl(fd_, PPCLAIM, nullptr); r < 0) {
        system_.Close(fd_);
        fd_ = -1;
        return Fault("cannot claim the printer port " + path_ + ": " + std::strerror(-r));
    }
    claimed_ = true;
    return {};
}

// Released before closing, as the release needs the open descriptor; a port that was never claimed
// skips it.
PpdevPort::~PpdevPort() {
    if (claimed_) system_.Ioctl(fd_, PPRELEASE, nullptr);
    if (fd_ >= 0) system_.Close(fd_);
}

uint8_t PpdevPort::In(uint16_t address) {
    const int reg = PrinterPortRegister(address);
    // An address outside the printer ports reads as all ones and does not reach the device.
    if (reg < 0) return 0xFF;
    const unsigned long request = reg == 0 ? PPRDATA : reg == 1 ? PPRSTATUS : PPRCONTROL;
    unsigned char value = 0;
    if (system_.Ioctl(fd_, request, &value) < 0)
        throw RuntimeError{kRuntimeDeviceReadFault, "reading the printer port " + path_};
    return value;
}

void PpdevPort::Out(uint16_t address, uint8_t value) {
    const int reg = PrinterPortRegister(address);
    if (reg != 0 && reg != 2) return;  // the status register cannot be written
    unsigned char byte = value;
    if (system_.Ioctl(fd_, reg == 0 ? PPWDATA : PPWCONTROL, &byte) < 0)
        throw RuntimeError{kRuntimeDeviceWriteFault, "writing the printer port " + path_};
}

}  // namespace kiertola
