// The interface-card backend chosen with --port: "none" (no card), "sim"
// (the simulated card) or "ppdev:/dev/parportN" (a real port). --port-trace
// wraps whichever it is.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fault.h"
#include "platform/ppdev_port.h"
#include "platform/sim_card.h"
#include "platform/station_links.h"

namespace kiertola {

// Exit code when the port of ppdev:DEVICE cannot be opened or claimed.
inline constexpr int kExitPortUnavailable = 6;

struct PortBackend {
    std::unique_ptr<PpdevSystem> system;  // ppdev: declared first, so that it outlives the port
    std::unique_ptr<PortIo> port;
    SimCard* sim = nullptr;  // the simulated card, when it is the backend
    // The card with a Hamlib rotator behind it (--rotator), when it is the backend.
    const DeviceLink* rotator = nullptr;
};

// Whether the text names a backend (ppdev: with a device path).
bool IsPortBackendName(std::string_view spec);

// Makes the backend; the sim card runs on the clock `now` (microseconds) and
// takes the sim commands of the command line. The fault says what went wrong
// when a ppdev port cannot be opened or claimed.
Result<PortBackend> MakePortBackend(std::string_view spec, std::function<int64_t()> now,
                                    const std::vector<SimCommand>& simCommands = {});

}  // namespace kiertola
