/*
 * Checks that a port without a card echoes its data and control registers but not its status, and
 * that the tracing wrapper stamps and formats each access it passes on.
 */
#include "platform/port_io.h"

#include <gtest/gtest.h>

namespace kiertola {
namespace {

TEST(PortIo, NoCardReadsBackRegistersAndAFloatingStatus) {
    NonePort port;
    port.Out(0x378, 0x5A);
    port.Out(0x37A, 0x08);
    port.Out(0x379, 0x00);  // the status register cannot be written
    EXPECT_EQ(port.In(0x378), 0x5A);
    EXPECT_EQ(port.In(0x37A), 0x08);
    EXPECT_EQ(port.In(0x379), NonePort::kFloatingStatus);
    EXPECT_EQ(port.In(0x27A), 0x00);  // the second port is separate
}

TEST(PortIo, TraceRecordsEveryAccessInOrder) {
    NonePort none;
    int64_t now = 1500;
    // The clock is called at each access, so changing now in between gives the two records
    // different times; 2500001 microseconds print as 2.500001.
    TracePort trace(none, [&] { return now; });
    trace.Out(0x37A, 0x0C);
    now = 2500001;
    const uint8_t status = trace.In(0x379);
    ASSERT_EQ(trace.Accesses().size(), 2u);
    EXPECT_EQ(trace.Accesses()[0], (PortAccess{1500, true, 0x37A, 0x0C, {}}));
    EXPECT_EQ(trace.Accesses()[1], (PortAccess{2500001, false, 0x379, status, {}}));
    EXPECT_EQ(FormatPortAccess(trace.Accesses()[0]), "0.001500 out 0x37A 0x0C");
    EXPECT_EQ(FormatPortAccess(trace.Accesses()[1]), "2.500001 in  0x379 0x7F");
}

}  // namespace
}  // namespace kiertola
