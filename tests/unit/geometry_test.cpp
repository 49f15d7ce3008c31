/*
 * Checks the path from a station's latitude, longitude and height to the angles at which a
 * satellite is seen from it. Most cases place the satellite by hand in Earth-fixed coordinates, so
 * the expected angles are known without an orbit; the last test runs the whole chain from orbital
 * elements through propagation to the squint angle. The look angles need both the satellite's
 * position and the station vector in the constants, so each test fills these in before it asks for
 * them.
 */
#include "orbit/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "orbit/propagation.h"

namespace kiertola {
namespace {

constexpr double kPi = std::numbers::pi;

TEST(StationVector, OnTheEllipsoidAtSixtyNorth) {
    const StationGeometry s = MakeStationGeometry(60, 25, 0);
    // The radius shrinks with the squared sine of the latitude: sin² 60° is 0.75, which takes
    // about 16.04 km off the equatorial 6378.16.
    EXPECT_NEAR(StationRadius(s), 6378.16 * (1 - 0.75 / 298.25), 1e-6);
    EXPECT_NEAR(StationRadius(s), 6362.12, 0.01);
    EXPECT_NEAR(GeocentricLatitude(s) * 57.295779, 59.833, 0.001);
    const Vec3 v = StationVector(s);
    EXPECT_NEAR(Length(v), 6362.12, 0.01);
    EXPECT_NEAR(std::atan2(v.y, v.x) * 57.295779, 25, 1e-9);
    EXPECT_NEAR(std::asin(v.z / Length(v)) * 57.295779, 59.833, 0.001);

    // The height adds to the radius; the poles and the equator have their own radii.
    EXPECT_NEAR(StationRadius(MakeStationGeometry(60, 25, 0.030)), 6362.15, 0.01);
    EXPECT_NEAR(Length(StationVector(MakeStationGeometry(0, 0, 0))), 6378.16, 1e-9);
    const Vec3 pole = StationVector(MakeStationGeometry(90, 0, 0));
    // 2 / 596.5 equals 1 / 298.25, the full flattening, since the squared sine is 1 at the pole.
    EXPECT_NEAR(pole.z, 6378.16 * (1 - 2 / 596.5), 1e-6);
}

TEST(FullCircleAngle, Quadrants) {
    struct Case {
        double north, east, azimuth;
    };
    // With north at zero the result is a constant of seven decimals. The tolerance of 1e-8 is
    // tight enough to tell 1.5707963 from π/2, which lies about 2.7e-8 higher, so the other rows
    // use kPi and these do not.
    const Case cases[] = {
        {1, 0, 0},         {1, 1, kPi / 4},       {0, 1, 1.5707963},  {-1, 1, 3 * kPi / 4},
        {-1, 0, kPi},      {-1, -1, 5 * kPi / 4}, {0, -1, 4.7123889}, {1, -1, 7 * kPi / 4},
        {0, 0, 1.5707963},  // no quotient formed
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(FullCircleAngle(c.north, c.east), c.azimuth, 1e-8) << c.north << " " << c.east;
    }
    // Just west of north stays below 2π.
    const double az = FullCircleAngle(1, -1e-12);
    EXPECT_LT(az, 2 * kPi);
    EXPECT_GT(az, 6.28318);
}

// A satellite placed at a given azimuth, elevation and range from the station.
SatelliteState Seen(const StationGeometry& s, double azDeg, double elDeg, double range,
                    SatelliteConstants& constants) {
    // Also an output: the caller must hand the same constants to LookAngles, or the line of sight
    // would start from another point.
    constants.StationVector = StationVector(s);
    const double az = azDeg / 57.295779, el = elDeg / 57.295779;
    const Vec3 north = {-s.SinLat * s.CosLon, -s.SinLat * s.SinLon, s.CosLat};
    const Vec3 east = {-s.SinLon, s.CosLon, 0};
    const Vec3 up = {s.CosLat * s.CosLon, s.CosLat * s.SinLon, s.SinLat};
    SatelliteState state;
    // The weights of the three perpendicular unit vectors have squares that sum to 1, so the
    // satellite lies exactly `range` from the station, up to rounding.
    state.SatEarthFixed =
        constants.StationVector + range * (std::cos(el) * std::cos(az) * north +
                                           std::cos(el) * std::sin(az) * east + std::sin(el) * up);
    return state;
}

TEST(LookAngles, AzimuthElevationRangeAndWholeDegrees) {
    struct Case {
        double az, el;
        double azimuthWhole, elevationWhole;
    };
    // Azimuth goes to the nearest whole degree and is not wrapped, so 359.6 gives 360 and not 0.
    // Elevations above the horizon round the same way, but those below it come out one higher than
    // the nearest degree: -1.4 gives 0 and -1.5001 gives -1.
    const Case cases[] = {
        {0.3, 45, 0, 45},           {30, 10, 30, 10},        {120, 5, 120, 5},     {180, 0.2, 180, 0},
        {210, 60, 210, 60},         {300, 20, 300, 20},      {359.6, 10, 360, 10}, {359.4, 10, 359, 10},
        {45.5001, 0.5001, 46, 1},   {90, -0.7, 90, 0},       {270, -1.4, 270, 0},  {270, -1.5001, 270, -1},
        {200.4999, 0.4999, 200, 0}, {123, 89.5001, 123, 90},
    };
    const StationGeometry station = MakeStationGeometry(60.1699, 24.9384, 0.030);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.az << " " << c.el);
        SatelliteConstants constants;
        SatelliteState s = Seen(station, c.az, c.el, 1500, constants);
        // Assigns only the look-angle part of the state; SatEarthFixed, which the call reads,
        // stays as it was placed.
        static_cast<LookAngleSet&>(s) = LookAngles(s, constants, station);
        EXPECT_NEAR(s.Range, 1500, 1e-9);
        EXPECT_NEAR(s.Azimuth * 57.295779, c.az, 1e-6);  // 6.2831853 for 2π
        EXPECT_NEAR(s.Elevation, c.el, 1e-7);
        EXPECT_EQ(s.AzimuthWhole, c.azimuthWhole);
        EXPECT_EQ(s.ElevationWhole, c.elevationWhole);
        EXPECT_NEAR(Length(s.LineOfSight), s.Range, 1e-9);
    }
}

TEST(LookAngles, ExactlyNorthSouthEastWestOnTheHorizon) {
    // On the equator at longitude 0 north, east and up are exactly z, y and x.
    const StationGeometry station = MakeStationGeometry(0, 0, 0);
    SatelliteConstants constants;
    constants.StationVector = StationVector(station);
    struct Case {
        Vec3 lineOfSight;
        double azimuth, azimuthWhole;
    };
    // None of these has an x part, so the station's x is added and taken away again without
    // rounding, and the elevation can be compared exactly with 0.
    const Case cases[] = {
        {{0, 0, 1000}, 0, 0},
        {{0, 0, -1000}, kPi, 180},
        {{0, 1000, 0}, 1.5707963, 90},
        {{0, -1000, 0}, 4.7123889, 270},
    };
    for (const Case& c : cases) {
        SatelliteState s;
        s.SatEarthFixed = constants.StationVector + c.lineOfSight;
        static_cast<LookAngleSet&>(s) = LookAngles(s, constants, station);
        EXPECT_NEAR(s.Azimuth, c.azimuth, 1e-9) << c.azimuthWhole;
        EXPECT_EQ(s.AzimuthWhole, c.azimuthWhole);
        EXPECT_EQ(s.Elevation, 0);
        EXPECT_EQ(s.ElevationWhole, 0);
    }
}

TEST(LookAngles, StraightUpAndStraightDown) {
    // On the equator at longitude 0 north, east and up are exactly z, y and x.
    const StationGeometry station = MakeStationGeometry(0, 0, 0);
    SatelliteConstants constants;
    constants.StationVector = StationVector(station);
    SatelliteState s;
    s.SatEarthFixed = {7000, 0, 0};
    static_cast<LookAngleSet&>(s) = LookAngles(s, constants, station);
    // With no horizontal part there is no direction to take an azimuth from; the 0, 0 case of
    // FullCircleAngle then supplies 90 degrees.
    EXPECT_EQ(s.North, 0);
    EXPECT_EQ(s.East, 0);
    EXPECT_EQ(s.Elevation, 90);
    EXPECT_EQ(s.AzimuthWhole, 90);
    EXPECT_NEAR(s.Range, 7000 - 6378.16, 1e-9);
    // Through the Earth: the elevation keeps its sign.
    s.SatEarthFixed = {-7000, 0, 0};
    static_cast<LookAngleSet&>(s) = LookAngles(s, constants, station);
    EXPECT_EQ(s.Elevation, -90);
    // The same step as for the smaller negative elevations: -90 becomes -89.
    EXPECT_EQ(s.ElevationWhole, -89);
}

TEST(Squint, AngleWhoseCosineIsGiven) {
    struct Case {
        double c, degrees;
    };
    // Cosines of 1, -1 and 0 are all expected to give 90. Between them the result is the arc
    // cosine in degrees, and a negative cosine gives an obtuse angle: -0.5 gives 120.
    const Case cases[] = {{1, 90}, {-1, 90}, {0, 90}, {0.5, 60}, {-0.5, 120}, {std::cos(10 / 57.295779), 10}};
    for (const Case& c : cases) EXPECT_NEAR(SquintFromCosine(c.c), c.degrees, 1e-5) << c.c;
}

TEST(Squint, NearZeroUnderTheApogee) {
    ElementsRecord r;
    r.Name = "AO-10";
    r.EpochYear = 26;
    r.EpochDay = 328.07876512;
    r.Inclination = 26.0103;
    r.Node = 193.6298;
    r.Eccentricity = 0.5964937;
    r.Perigee = 159.2832;
    r.MeanMotion = 2.05871;
    const ElementSet set = ElementSetFromRecord(r);
    AttitudeState attitude;
    attitude.AttitudeMode = true;  // E: Alon 180, Alat 0

    // The steps build on each other: the constants feed the orientation, both feed the
    // propagation, and the look angles need the position it leaves in the state. The station
    // enters at the start and again at the end, so everything is computed afresh for each place.
    auto squintFrom = [&](double latitude, double longitude) {
        const StationGeometry station = MakeStationGeometry(latitude, longitude, 0);
        const SatelliteConstants k = PrepareSatellite(set, set.EpochDay, station, attitude);
        OrbitOrientation o;
        OrientOrbit(o, set, k, 0.5, set.EpochDay);
        SatelliteState s;
        s.OrbitCount = 0.5;  // apogee
        static_cast<SatellitePosition&>(s) = Propagate(set, k, o, s.OrbitCount, set.EpochDay);
        static_cast<LookAngleSet&>(s) = LookAngles(s, k, station);
        return std::pair{s, k};
    };
    // The sub-satellite point at apogee.
    const auto [atApogee, constants] = squintFrom(0, 0);
    const Vec3& f = atApogee.SatEarthFixed;
    EXPECT_NEAR(Length(atApogee.AimEarthFixed), 1, 1e-12);
    const double latitude = std::asin(f.z / Length(f)) * 57.295779;
    const double longitude = std::atan2(f.y, f.x) * 57.295779;
    // The latitude found here is geocentric, while the station takes a geodetic one. They differ
    // by less than 0.2 degrees, which shifts the angle seen from apogee far less than the limit
    // allows.
    EXPECT_LT(squintFrom(latitude, longitude).first.SquintAngle, 0.5);
    // Apogee is about 41,700 km from the Earth's centre. A station 40 degrees round from the point
    // below it appears roughly 6 degrees off the centre as seen from there, which falls between
    // the two limits.
    const double aside = squintFrom(latitude, longitude + 40).first.SquintAngle;
    EXPECT_GT(aside, 3);
    EXPECT_LT(aside, 10);
}

}  // namespace
}  // namespace kiertola
