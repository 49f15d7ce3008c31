// Rotator supervision: every movement of an antenna axis gets a time allowance
// from the angle to travel and the rotator's speed; an axis that takes longer
// is overdue, sounds its alarm on every pass and, with the axis lock on, is
// stopped by the antenna control. This module keeps the movement records of
// both axes; the antenna control starts, ends and stops movements through it.
// Also the supervision line of the start-up screen and the choice of key line.
//
// Times are UTC times of day in hours from the PC clock, without the test
// offset, for the start of a movement and for its supervision alike; the
// elapsed time is counted across 00:00 UTC.
#pragma once

#include "config/configuration.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/screen.h"

namespace kiertola {

// Movement states of an axis.
inline constexpr int kIdle = 0, kMoving = 1, kOverdue = 2, kStopped = 3;

struct SupervisionState {
    int AzState = kIdle, ElState = kIdle;
    double AzMoveStart = 0, ElMoveStart = 0;    // hours
    bool AzLongWay = false, ElLongWay = false;  // the movement gets the full supervision time
    double AzAllowance = 0, ElAllowance = 0;    // hours
    int AzStopCount = 0;                        // stops of the azimuth since its movement began
    // Degrees of each axis's whole range: a movement the long way gets their time.
    double AzFullTravel = 360, ElFullTravel = 90;
};

// The UTC time of day in hours of a PC clock reading: the hour less the time
// difference, brought into 0..23, with the minutes and seconds.
double PcUtcHours(const LocalDateTime& local, int timeDifference);
// Hours from start to now, two times of day, across midnight.
double HoursSince(double startHours, double nowHours);

// The allowance of a new command from idle over changeDeg degrees: the time
// the rotator's speed needs for it, and 0.002 hours (7.2 s) more.
void SetAllowance(SupervisionState& s, const Configuration& c, int axis, double changeDeg);
// Idle to moving: the start time recorded, the long-way flag cleared (and
// the azimuth's stop count).
void StartMovement(SupervisionState& s, int axis, double nowHours);
// The comparator reports the axis at its value, or the axis is in manual mode.
void EndMovement(SupervisionState& s, int axis);
// A command that makes the rotator take the long way round, over at most
// fullTravelDeg degrees: the time of these it gets.
void SetLongWay(SupervisionState& s, int axis, double fullTravelDeg);
// The lock has stopped the axis: the azimuth goes back to idle at its first
// stop of the movement, the elevation stays stopped.
void AxisStopped(SupervisionState& s, int axis);
// F8: an overdue or stopped axis back to idle; true when it was one.
bool ReleaseAxis(SupervisionState& s, int axis);
// The satellite change: both axes idle, their next movements with the time
// of their whole travel, in degrees.
void ResetSupervision(SupervisionState& s, double azFullTravelDeg, double elFullTravelDeg);

// Once per pass after the clock reading: marks movements overdue and sounds
// the alarm of each overdue or stopped axis (1.2 s each).
void SuperviseAntennas(SupervisionState& s, const Configuration& c, Platform& p);

// Row 13 of the start-up screen, in light red; a negative supervision time writes nothing.
void ShowSupervisionLine(Screen& s, const Configuration& c);

// The key line with F8: antenna control in use and a supervision time above 0.
bool KeyBarHasF8(bool antennaControlOn, const Configuration& c);

}  // namespace kiertola
