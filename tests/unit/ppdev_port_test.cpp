/*
 * Runs the ppdev printer port without a device: a fake of the open, ioctl and close calls logs
 * each one as text and keeps the registers in memory. The card routines on top turn an axis write
 * or a measurement into port accesses, and the log is compared literally, so both the order and
 * the number of calls are fixed. Failures are injected as negative errno values; they must come
 * out as a message while opening and as a RuntimeError afterwards.
 */
#include "platform/ppdev_port.h"

#include <gtest/gtest.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>

#include <cerrno>

#include "antenna/port_card.h"
#include "platform/headless/headless.h"

namespace kiertola {
namespace {

// Records the calls; its registers answer as a port with the status lines a test sets.
struct RecordingPpdev : PpdevSystem {
    std::vector<std::string> calls;
    // A result of zero or more from Open is the descriptor, which the log then shows in each later
    // call; a negative one is an errno.
    int openResult = 7, claimResult = 0;
    // The one request that answers -EIO. 0 matches none of the requests used here.
    unsigned long failRequest = 0;
    unsigned char data = 0, control = 0, status = 0;

    static std::string Name(unsigned long request) {
        switch (request) {
            case PPCLAIM:
                return "PPCLAIM";
            case PPRELEASE:
                return "PPRELEASE";
            case PPWDATA:
                return "PPWDATA";
            case PPRDATA:
                return "PPRDATA";
            case PPWCONTROL:
                return "PPWCONTROL";
            case PPRCONTROL:
                return "PPRCONTROL";
            case PPRSTATUS:
                return "PPRSTATUS";
            default:
                return "?";
        }
    }
    int Open(const std::string& path) override {
        calls.push_back("open " + path);
        return openResult;
    }
    int Ioctl(int fd, unsigned long request, unsigned char* argument) override {
        // Stays empty without an argument, so PPCLAIM and PPRELEASE are logged by name alone.
        char value[8] = "";
        if (argument) {
            if (request == PPWDATA) data = *argument;
            if (request == PPWCONTROL) control = *argument & 0x0F;  // ppdev keeps bits 4..7
            if (request == PPRDATA) *argument = data;
            if (request == PPRCONTROL) *argument = control;
            if (request == PPRSTATUS) *argument = status;
            // Formatted after the registers have been served, so a read logs the value it hands
            // back. A control write logs the whole byte, not the masked one.
            std::snprintf(value, sizeof value, " 0x%02X", *argument);
        }
        calls.push_back("ioctl " + std::to_string(fd) + " " + Name(request) + value);
        // A failing call is still logged, and a failing write has already changed the register.
        if (request == failRequest) return -EIO;
        return request == PPCLAIM ? claimResult : 0;
    }
    void Close(int fd) override { calls.push_back("close " + std::to_string(fd)); }
};

// Holds what a Platform needs apart from the port. Each test makes the port itself, so that it can
// also end its life and look at the calls that causes. The front end refers to the screen, which
// must therefore be declared before it.
struct PpdevTest : ::testing::Test {
    RecordingPpdev system;
    Screen screen;
    HeadlessFrontEnd front{screen, {}};
    Files files{"."};
    PortCard card;
};

TEST_F(PpdevTest, AnAxisWriteAndAMeasurementStepAreOneIoctlPerAccess) {
    {
        PpdevPort port(system, "/dev/parport0");
        ASSERT_TRUE(port.Open());
        Platform p{screen, front, files, port};
        // Bit 3 of the control register is set for the azimuth, the data byte is put out, and bit
        // 0 is then pulsed: 0x08, 0x09, 0x08. The pulse starts from the control value read back,
        // so the fake has to remember what was written.
        WriteAxisConverter(card, p, kAzimuthAxis, 0x64);
        EXPECT_EQ(system.calls,
                  (std::vector<std::string>{"open /dev/parport0", "ioctl 7 PPCLAIM",
                                            "ioctl 7 PPRCONTROL 0x00", "ioctl 7 PPWCONTROL 0x08",
                                            "ioctl 7 PPWDATA 0x64", "ioctl 7 PPRCONTROL 0x08",
                                            "ioctl 7 PPWCONTROL 0x09", "ioctl 7 PPWCONTROL 0x08"}));
        // One step of a measurement of the elevation whose comparator answers
        // at once (the status as the PC's register holds it: BUSY, the
        // connected line, as bit 7, SELECT as bit 4).
        system.calls.clear();
        system.status = 0x90;
        // For the elevation bit 3 is cleared, 0x08 to 0x00. The measurement puts out 0, pulses bit
        // 0 and reads the status; as the comparator answers at that first step, the value is 0 and
        // no second byte follows.
        SelectAxis(card, p, kElevationAxis);
        const Measurement m = MeasureAxis(card, p);
        EXPECT_TRUE(m.responded);
        EXPECT_EQ(m.value, 0);
        EXPECT_EQ(system.calls,
                  (std::vector<std::string>{"ioctl 7 PPRCONTROL 0x08", "ioctl 7 PPWCONTROL 0x00",
                                            "ioctl 7 PPRSTATUS 0x90", "ioctl 7 PPRCONTROL 0x00",
                                            "ioctl 7 PPWCONTROL 0x00", "ioctl 7 PPWDATA 0x00",
                                            "ioctl 7 PPRCONTROL 0x00", "ioctl 7 PPWCONTROL 0x01",
                                            "ioctl 7 PPWCONTROL 0x00", "ioctl 7 PPRSTATUS 0x90"}));
        EXPECT_TRUE(AxisConnected(card, p));
        system.calls.clear();
        port.Out(0x379, 0xFF);            // the status register cannot be written
        EXPECT_EQ(port.In(0x123), 0xFF);  // nor is anything else the port
        // Neither access reached the driver: the write was dropped and the read answered by
        // itself.
        EXPECT_TRUE(system.calls.empty());
    }
    // The destructor gives up the claim before it closes the descriptor.
    EXPECT_EQ(system.calls, (std::vector<std::string>{"ioctl 7 PPRELEASE", "close 7"}));
}

TEST_F(PpdevTest, OpeningOrClaimingFailuresAreExplained) {
    system.openResult = -EACCES;
    {
        PpdevPort port(system, "/dev/parport1");
        EXPECT_EQ(port.Open().fault().message,
                  "cannot open the printer port /dev/parport1: Permission denied");
    }
    // Without a descriptor there is nothing to release or close, also when the port is destroyed.
    EXPECT_EQ(system.calls, (std::vector<std::string>{"open /dev/parport1"}));

    system.calls.clear();
    system.openResult = 4;
    system.claimResult = -EBUSY;
    {
        PpdevPort port(system, "/dev/parport0");
        EXPECT_EQ(port.Open().fault().message,
                  "cannot claim the printer port /dev/parport0: Device or resource busy");
    }
    // A refused claim still closes the descriptor, but sends no release for a claim that was not
    // held.
    EXPECT_EQ(system.calls, (std::vector<std::string>{"open /dev/parport0", "ioctl 4 PPCLAIM", "close 4"}));
}

TEST_F(PpdevTest, APortThatFailsLaterIsARunTimeError) {
    PpdevPort port(system, "/dev/parport0");
    ASSERT_TRUE(port.Open());
    // Set after Open, so that the claim succeeds and the status read is the first call to fail.
    system.failRequest = PPRSTATUS;
    try {
        port.In(0x379);
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number, kRuntimeDeviceReadFault);
    }
    system.failRequest = PPWDATA;
    try {
        // The second base address, 0x278, also leads to PPWDATA; if it were ignored as 0x123 is,
        // nothing would be thrown.
        port.Out(0x278, 1);
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number, kRuntimeDeviceWriteFault);
    }
}

}  // namespace
}  // namespace kiertola
