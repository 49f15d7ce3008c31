/*
 * Checks a --port text and builds the backend it names, handing over a bundle that owns the port
 * and whatever the port depends on.
 */
#include "platform/port_backends.h"

namespace kiertola {

namespace {
constexpr std::string_view kPpdevPrefix = "ppdev:";
}

bool IsPortBackendName(std::string_view spec) {
    // "ppdev:" with no path after it is not a name.
    return spec == "none" || spec == "sim" ||
           (spec.starts_with(kPpdevPrefix) && spec.size() > kPpdevPrefix.size());
}

Result<PortBackend> MakePortBackend(std::string_view spec, std::function<int64_t()> now,
                                    const std::vector<SimCommand>& simCommands) {
    PortBackend backend;
    if (spec == "sim") {
        auto sim = std::make_unique<SimCard>(std::move(now), simCommands);
        // Taken before the move; the card itself stays where it is, so the pointer remains valid
        // as long as backend.port lives.
        backend.sim = sim.get();
        backend.port = std::move(sim);
    } else if (spec.starts_with(kPpdevPrefix) && spec.size() > kPpdevPrefix.size()) {
        backend.system = std::make_unique<LinuxPpdev>();
        // The port uses *backend.system, which sits on the heap and so keeps its address when the
        // bundle is returned.
        auto port =
            std::make_unique<PpdevPort>(*backend.system, std::string(spec.substr(kPpdevPrefix.size())));
        if (const Result<void> opened = port->Open(); !opened) return opened.fault();
        backend.port = std::move(port);
    } else if (spec == "none") {
        backend.port = std::make_unique<NonePort>();
    } else {
        return Fault("unknown interface-card backend \"" + std::string(spec) + "\"");
    }
    return backend;
}

}  // namespace kiertola
