/*
 * Lets a Hamlib rotator be worked through the registers of a printer-port card. Register reads and
 * writes go to card_, while Drive keeps the latest converter value of each axis and Lines gives
 * the position back in converter units. Settle joins the two sides: it turns values that have
 * stood long enough, or whose axis was deselected, into one azimuth and elevation command. No
 * timer runs here, so a waiting value goes out only when Lines is called or the selected axis
 * changes.
 */
#include "platform/hamlib_card.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace kiertola {

double AzimuthWithinLimits(double azimuth, const RotatorLimits& limits, std::optional<double> standing) {
    const auto within = [&](double a) { return a >= limits.minAzimuth && a <= limits.maxAzimuth; };
    // An azimuth already within the limits is kept, even if another turn of it lies nearer to
    // where the rotator stands.
    if (within(azimuth)) return azimuth;
    std::optional<double> best;
    // Hamlib's rotators turn at most a little over a turn: two turns either way reach every range.
    for (const int turns : {1, -1, 2, -2}) {
        const double turned = azimuth + 360.0 * turns;
        if (!within(turned)) continue;
        // Of several turns that fit, the one nearest the standing azimuth wins; with no reading
        // the first found stays. With limits -180..180, 270 becomes -90.
        if (!best || (standing && std::fabs(turned - *standing) < std::fabs(*best - *standing)))
            best = turned;
    }
    // When no turn fits, the azimuth goes back unchanged.
    return best.value_or(azimuth);
}

Result<std::unique_ptr<HamlibCard>> HamlibCard::Open(const HamlibDevice& device, RotatorScales scales,
                                                     std::function<int64_t()> now, const HamlibTiming& timing,
                                                     int64_t settleMicros) {
    auto rotator = HamlibRotator::Open(device, timing);
    if (!rotator) return rotator.fault();
    return std::unique_ptr<HamlibCard>(new HamlibCard(std::move(rotator).value(), device.device,
                                                      std::move(scales), std::move(now), settleMicros));
}

HamlibCard::HamlibCard(std::unique_ptr<HamlibRotator> rotator, std::string device, RotatorScales scales,
                       std::function<int64_t()> now, int64_t settleMicros)
    : rotator_(std::move(rotator)),
      device_(std::move(device)),
      scales_(std::move(scales)),
      now_(std::move(now)),
      settleMicros_(settleMicros),
      card_(*this) {}

uint8_t HamlibCard::In(uint16_t address) {
    return card_.In(address);
}

void HamlibCard::Out(uint16_t address, uint8_t value) {
    // The card handles the write first, so a value latched during it is in place before its axis
    // is marked as left.
    card_.Out(address, value);
    if (PrinterPortRegister(address) != 2) return;
    const int selected = (value & kControlSelectAzimuth) ? 0 : 1;
    const int before = selected_;
    selected_ = selected;
    // The first control write only records the selection, as no axis has been left yet.
    if (before < 0 || before == selected) return;
    // Leaving an axis makes its value final: Settle sends it without waiting for the settle time.
    axes_[before].left = true;
    Settle();
}

std::string HamlibCard::TakeNote() {
    std::string note = card_.TakeNote();
    // note_ holds just the latest command and is handed out once.
    if (!note_.empty()) note += (note.empty() ? "" : " ") + note_;
    note_.clear();
    return note;
}

std::string HamlibCard::Where() const {
    std::string where;
    for (const char c : device_)
        if (c >= 0x20 && c < 0x7F) where += c;
    if (where.empty()) where = rotator_->ModelName();
    return where.empty() ? "rotator" : where;
}

LinkState HamlibCard::Link() const {
    const RotatorReport report = rotator_->Report();
    return {report.connected, report.reconnects};
}

void HamlibCard::Drive(int axis, int converterValue) {
    Axis& a = axes_[axis == 0 ? 0 : 1];
    // Writing the same value again does not restart the settle time, so a value repeated at every
    // pass still becomes due. A new value restarts it and withdraws the mark of a left axis.
    if (a.latched != converterValue) {
        a.latched = converterValue;
        a.since = now_();
        a.left = false;
    }
}

AxisLines HamlibCard::Lines(int axis) {
    // Polling the lines is what sends a value whose settle time has run out.
    Settle();
    const RotatorReport report = rotator_->Report();
    AxisLines lines;
    lines.connected = report.connected;
    lines.manual = false;
    // Before the first reading the position is not known: a value that no
    // comparator matches.
    lines.position = std::numeric_limits<double>::quiet_NaN();
    if (report.position) {
        const double degrees = axis == 0 ? report.position->azimuth : report.position->elevation;
        lines.position = Scale(axis).toConverter(degrees);
    }
    return lines;
}

void HamlibCard::Settle() {
    const auto pending = [](const Axis& a) { return a.latched && a.latched != a.sent; };
    if (!pending(axes_[0]) && !pending(axes_[1])) return;
    std::optional<int64_t> now;
    std::array<bool, 2> due{};
    for (int i = 0; i < 2; ++i) {
        const Axis& a = axes_[i];
        if (!pending(a)) continue;
        if (!a.left && !now) now = now_();
        // The clock is read at most once, and only for a pending axis that was not left; the test
        // of left must come first, since now may be empty otherwise. With a settle time of 500000,
        // a value latched at 1000000 is due from 1500000.
        due[i] = a.left || *now - a.since >= settleMicros_;
    }
    if (!due[0] && !due[1]) return;
    const RotatorReport report = rotator_->Report();
    std::array<double, 2> degrees{};
    for (int i = 0; i < 2; ++i) {
        const Axis& a = axes_[i];
        std::optional<double> standing;
        if (report.position) standing = i == 0 ? report.position->azimuth : report.position->elevation;
        // A command carries both axes, so the axis that is not due needs a value that does not
        // move it.
        if (!due[i]) {
            if (a.sent)
                degrees[i] = a.sentDegrees;  // the command it has
            else if (standing)
                degrees[i] = *standing;  // none yet: where it stands
            else
                return;  // not known yet: sent after the first reading
        } else if (standing && std::fabs(*a.latched - Scale(i).toConverter(*standing)) <= card_.Window()) {
            degrees[i] = *standing;  // a value the comparator finds reached holds it where it stands
        } else {
            degrees[i] = Scale(i).toDegrees(*a.latched);
        }
    }
    std::optional<double> standing;
    if (report.position) standing = report.position->azimuth;
    // The command an axis already has passes through here again too; elevation is not fitted to
    // the limits.
    degrees[0] = AzimuthWithinLimits(degrees[0], report.limits, standing);
    const AzEl wanted{degrees[0], degrees[1]};
    rotator_->SetWanted(wanted);
    for (int i = 0; i < 2; ++i) {
        // An axis that is not due keeps its pending value for a later call. A due one counts as
        // sent even when it was held where it stands, so the same value is not sent again.
        if (!due[i]) continue;
        axes_[i].sent = axes_[i].latched;
        axes_[i].sentDegrees = degrees[i];
    }
    char note[48];
    std::snprintf(note, sizeof note, "rotator %.1f %.1f", wanted.azimuth, wanted.elevation);
    note_ = note;
}

}  // namespace kiertola
