/*
 * Checks the port used when there is no card, and the tracing wrapper that passes accesses on to a
 * port and logs them. The clock of the trace is a variable the test moves, so the logged times are
 * exact.
 */
#include "platform/port_io.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
    TracePort trace(none, [&] { return now; });
    trace.Out(0x37A, 0x0C);
    now = 2500001;
    const uint8_t status = trace.In(0x379);
    ASSERT_EQ(trace.Accesses().size(), 2u);
    EXPECT_EQ(trace.Accesses()[0], (PortAccess{1500, true, 0x37A, 0x0C, {}}));
    EXPECT_EQ(trace.Accesses()[1], (PortAccess{2500001, false, 0x379, status, {}}));
    // Times are microseconds, printed as seconds with six decimals: 1500 becomes 0.001500.
    EXPECT_EQ(FormatPortAccess(trace.Accesses()[0]), "0.001500 out 0x37A 0x0C");
    EXPECT_EQ(FormatPortAccess(trace.Accesses()[1]), "2.500001 in  0x379 0x7F");
}

// A trace file stops at its size limit with one line that says so; the port
// itself goes on working.
TEST(PortIo, ATraceFileStopsAtItsLimitWithOneLineSayingSo) {
    // The process id keeps test runs in parallel from sharing a file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("kiertola-trace-" + std::to_string(::getpid()) + ".txt");
    NonePort none;
    int64_t now = 0;
    constexpr std::size_t kLine = sizeof "0.000000 out 0x378 0x00";  // with its line end
    {
        // A line is 24 bytes, so the limit is 3 * 24 + 5 = 77: three lines take 72, and a fourth
        // would make 96.
        TracePort trace(
            none, [&] { return now; }, OpenTraceLog(path.string()).value(), 3 * kLine + 5);
        for (int k = 0; k < 10; ++k, now += 1000000) trace.Out(0x378, static_cast<uint8_t>(k));
        // All ten writes reached the port, also the seven after the log had stopped.
        EXPECT_EQ(trace.In(0x378), 9);
    }
    // Read only after the trace port is destroyed, since lines could still be buffered before
    // that.
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::filesystem::remove(path);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], "2.000000 out 0x378 0x02");
    EXPECT_EQ(lines[3], "port trace stopped at 3.000000 s: the next access would take it past its limit of " +
                            std::to_string(3 * kLine + 5) + " bytes");
}

}  // namespace
}  // namespace kiertola
