/*
 * Times the movements of both antenna axes against an allowance and sounds an alarm while an axis
 * is overdue or stopped. All state lives in the caller's SupervisionState; Record picks out one
 * axis's fields, so the same code serves both axes. StartMovement clears the long-way flag, so a
 * SetLongWay meant for the movement being started has to follow it. SuperviseAntennas then
 * compares elapsed time with the allowance on each pass.
 */
#include "antenna/supervision.h"

#include <cmath>
#include <initializer_list>

#include "core/text_out.h"
#include "platform/cp437.h"

namespace kiertola {

namespace {

// One axis's part of the movement records.
struct AxisRecord {
    // These references point into the caller's SupervisionState: writing through a record changes
    // the state itself, and a record must not outlive it.
    int& state;
    double& moveStart;
    bool& longWay;
    double& allowance;
    double& fullTravel;
    double supervisedDegrees;  // the turn the axis's supervision time is given for
};

// An axis number other than 1 is taken as the azimuth.
AxisRecord Record(SupervisionState& s, int axis) {
    if (axis == 1) return {s.ElState, s.ElMoveStart, s.ElLongWay, s.ElAllowance, s.ElFullTravel, 90};
    return {s.AzState, s.AzMoveStart, s.AzLongWay, s.AzAllowance, s.AzFullTravel, 360};
}

void SuperviseAxis(AxisRecord r, double supervisionTime, double nowHours, std::initializer_list<int> alarm,
                   Platform& p) {
    // A time of zero or below, or NaN, switches supervision off: the state stays as it is and no
    // alarm sounds.
    if (!(supervisionTime > 0)) return;
    // The time is scaled to the axis's whole range: an elevation travel of 180 degrees gets 180 /
    // 90 = 2 supervision times. This runs for an idle axis too, and the value stays after
    // StartMovement clears the flag, until SetAllowance replaces it.
    if (r.longWay) r.allowance = supervisionTime * (r.fullTravel / r.supervisedDegrees);
    if (r.state == kMoving && HoursSince(r.moveStart, nowHours) > r.allowance) r.state = kOverdue;
    // Relies on the numeric order of the states: idle and moving are silent, overdue and stopped
    // sound. A movement marked overdue just above sounds in the same pass.
    if (r.state <= kMoving) return;
    for (int hertz : alarm) {
        p.sound().Tone(hertz);
        p.Wait(300);
    }
    p.sound().NoTone();
}

}  // namespace

// One correction by 24 is enough for differences of up to 24 hours either way: hour 1 with a
// difference of 3 gives -2, then 22.
double PcUtcHours(const LocalDateTime& local, int timeDifference) {
    int hour = local.hour - timeDifference;
    if (hour < 0) hour += 24;
    if (hour > 23) hour -= 24;
    return hour + local.minute / 60.0 + local.second / 3600.0;
}

// fmod keeps the sign of its first argument, hence the correction: from 23.9 to 0.1 gives -23.8,
// then 0.2 hours. Whole days are lost, so 25 hours count as 1.
double HoursSince(double startHours, double nowHours) {
    double d = std::fmod(nowHours - startHours, 24.0);
    if (d < 0) d += 24.0;
    return d;
}

void SetAllowance(SupervisionState& s, const Configuration& c, int axis, double changeDeg) {
    if (axis == 1)
        s.ElAllowance = changeDeg * c.ElSupervisionTime / 90 + 0.002;
    else
        s.AzAllowance = changeDeg * c.AzSupervisionTime / 360 + 0.002;
}

void StartMovement(SupervisionState& s, int axis, double nowHours) {
    AxisRecord r = Record(s, axis);
    r.state = kMoving;
    r.longWay = false;
    r.moveStart = nowHours;
    if (axis != 1) s.AzStopCount = 0;
}

void EndMovement(SupervisionState& s, int axis) {
    Record(s, axis).state = kIdle;
}

void SetLongWay(SupervisionState& s, int axis, double fullTravelDeg) {
    AxisRecord r = Record(s, axis);
    r.longWay = true;
    r.fullTravel = fullTravelDeg;
}

void AxisStopped(SupervisionState& s, int axis) {
    Record(s, axis).state = kStopped;
    if (axis == 1) return;
    // The first stop after the count was cleared overrides the kStopped set above; from the second
    // on the azimuth stays stopped and keeps its alarm.
    if (++s.AzStopCount == 1) s.AzState = kIdle;
}

bool ReleaseAxis(SupervisionState& s, int axis) {
    AxisRecord r = Record(s, axis);
    if (r.state < kOverdue) return false;
    r.state = kIdle;
    return true;
}

void ResetSupervision(SupervisionState& s, double azFullTravelDeg, double elFullTravelDeg) {
    SetLongWay(s, 0, azFullTravelDeg);
    SetLongWay(s, 1, elFullTravelDeg);
    s.AzState = s.ElState = kIdle;
    s.AzStopCount = 0;
}

void SuperviseAntennas(SupervisionState& s, const Configuration& c, Platform& p) {
    // Read once for both axes, so the time spent on the azimuth's alarm does not count against the
    // elevation in this pass.
    const double now = PcUtcHours(p.clock().Now(), c.TimeDifference);
    SuperviseAxis(Record(s, 0), c.AzSupervisionTime, now, {300, 600, 300, 600}, p);
    SuperviseAxis(Record(s, 1), c.ElSupervisionTime, now, {800, 1200, 800, 1200}, p);
}

void ShowSupervisionLine(Screen& s, const Configuration& c) {
    const double az = c.AzSupervisionTime, el = c.ElSupervisionTime;
    s.TextColor(kLightRed);
    if (az > 0 && el > 0) {
        if (c.AzLock && c.ElLock)
            WriteAt(s, 9, 13, cp437("AZ- ja EL-ohjausvalvonta. AZ- ja EL-ohjauslukitus, poisto <F8>"));
        else if (c.AzLock)
            WriteAt(s, 12, 13, cp437("AZ- ja EL-ohjausvalvonta.  AZ-ohjauslukitus, poisto <F8>"));
        else if (c.ElLock)
            WriteAt(s, 12, 13, cp437("AZ- ja EL-ohjausvalvonta.  EL-ohjauslukitus, poisto <F8>"));
        else
            WriteAt(s, 18, 13, cp437("AZ- ja EL-ohjausvalvonta. Ei ohjauslukitusta"));
    } else if (az > 0 && el == 0) {
        if (c.AzLock)
            WriteAt(s, 16, 13, cp437("AZ-ohjausvalvonta. AZ-ohjauslukitus, poisto <F8>"));
        else
            WriteAt(s, 24, 13, cp437("AZ-ohjausvalvonta, ei lukitusta"));
    } else if (az == 0 && el > 0) {
        if (c.ElLock)
            WriteAt(s, 16, 13, cp437("EL-ohjausvalvonta. EL-ohjauslukitus, poisto <F8>"));
        else
            WriteAt(s, 24, 13, cp437("EL-ohjausvalvonta, ei lukitusta"));
    } else if (az == 0 && el == 0) {
        WriteAt(s, 26, 13, cp437("Ei antennien ohjausvalvontaa"));
    }
}

bool KeyBarHasF8(bool antennaControlOn, const Configuration& c) {
    return antennaControlOn && (c.AzSupervisionTime > 0 || c.ElSupervisionTime > 0);
}

}  // namespace kiertola
