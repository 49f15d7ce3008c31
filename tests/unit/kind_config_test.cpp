// kiertola-data's configuration kinds: configuration record, stations,
// transponder modes, pairs and frequency list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/configuration_record.h"
#include "config/station_file.h"
#include "core/pair_file.h"
#include "data/kinds.h"
#include "kind_build.h"
#include "orbit/transponder_file.h"
#include "radio/frequency_list.h"

namespace kiertola::data {
namespace {

// Encodes the records in order and joins the bytes with no header or padding, so record k starts
// at k times the record size, which is the layout Record below counts on. A record that fails to
// encode is reported as a test failure with the encoder's message.
template <class Rec>
std::string File(const std::vector<Rec>& records, EncodedRecord (*encode)(const Rec&)) {
    std::string bytes;
    for (const Rec& r : records) {
        const EncodedRecord e = encode(r);
        EXPECT_TRUE(e.ok()) << e.fault().message;
        bytes.append(e.value().begin(), e.value().end());
    }
    return bytes;
}

// Returns a view of record k, counted from 0, without copying. The file string must outlive the
// view, and nothing is checked against its length: size has to be the record size of that kind,
// such as 34 for stations, and k must be a record the file holds.
std::span<const uint8_t> Record(const std::string& file, std::size_t size, std::size_t k) {
    return {reinterpret_cast<const uint8_t*>(file.data()) + k * size, size};
}

// One section per kind; together a station set-up that uses every key.
const char kConfiguration[] = R"([configuration]
map_colour = 2
port = 1
control_pulse_ms = 50
pulse_step = 10
time_difference_hours = -3
antenna_threshold_degrees = 2.6
rit_beep = 2
az_supervision_seconds = 90
el_supervision_seconds = 30.5
az_lock = true
unused_18 = 0.1
)";

// The entries without a slot take the first free ones, 1 and 2, and the third asks for slot 4, so
// slot 3 stays empty in the built file. Oulu leaves out its height, which is stored as 0. The
// first name carries a non-ASCII letter and quotation marks, to test both the character conversion
// and the escaping in the dump.
const char kStations[] = R"([[station]]
name = "Jyväskylä \"Q\""
latitude = 62.2
longitude = 25.7333
height_metres = 90

[[station]]
name = "Oulu"
latitude = 65.0
longitude = -0.5

[[station]]
slot = 4
name = "Helsinki-Vantaa"
latitude = -60.317
longitude = 180
height_metres = 55.5
)";

// The third AO-10 mode runs from 240 to 30, past the top of the 0..255 phase scale, and must be
// accepted. The FO-20 periods mix the ways to give a limit: a date without a year, a date with
// one, and a plain day number. Each date after February has its year, because one without would
// raise a warning and the first round trip allows none. The phase_count of 2 differs from the
// three modes listed and must survive as given.
const char kTransponder[] = R"([transponder]
start_station_automatically = true

[[transponder.satellite]]
name = "AO-10"
kind = "phase"
modes = [
    { name = "B", start = 0, end = 100 },
    { name = "L", start = 101, end = 130 },
    { name = "B", start = 240, end = 30 },
]

[[transponder.satellite]]
slot = 7
name = "FO-20"
kind = "time"
periods = [
    { start = "01-01 12:00", end = "2025-12-02 12:00", mark = "*" },
    { start = "2024-12-02 12:00", end_day = 337.623456789 },
    { start_day = 60.25, end = "2024-02-29 06:00" },
]
modes = [{ name = "X", start = 1, end = 2 }, { name = "Y", start = 3, end = 4 }, { name = "Z", start = 5, end = 6 }]
phase_count = 2
unused_0 = 7
unused_2 = 3
unused_69 = ["ab", "", "wxyz"]
)";

// Entries without a record number are placed from record 1 upwards, never in record 0. The first
// goes to record 1, the second asks for 5, and the third takes 2, the lowest one still free. The
// stored pair number follows the record when the entry gives none.
const char kPairs[] = R"([[pair]]
first = "AO-10"
second = "FO-20"

[[pair]]
record = 5
first = "AO-13"
second = "RS-10/11"

[[pair]]
first = "UO-11"
second = "UO-14"
)";

// Slot 21 is the last of the list, record 20 when counted from 0. It leaves out the up-link, the
// tuning and the correction, so it also tests what absent keys are stored as.
const char kFrequencies[] = R"([[frequency]]
name = "AO-10"
uplink_mhz = 435.175
downlink_mhz = 145.975
tuning_mhz = 145.9
correction_khz = -1.2

[[frequency]]
slot = 21
name = "UO-14"
fsk = true
downlink_mhz = 435.07
unused_0 = [1, 255]
)";

// Ties one kind to the file name its build must produce, the exact size of that file and a set-up
// text. The kind is held by reference, so its address still identifies it, and the empty-slot test
// compares that address to pick out the configuration.
struct Kind {
    const char* file;
    std::size_t size;
    const FileKind& fileKind;
    const char* toml;
};

// Sizes are the record count times the record length: 6 stations of 34 bytes make 204, and 26
// pairs of 30 make 780. The configuration is a single record of 39. The loops over this table give
// a kind added here the same round-trip tests.
const Kind kKinds[] = {
    {"ASETUS.DTA", 39, kConfigurationKind, kConfiguration},      {"ZAD.DTA", 6 * 34, kStationKind, kStations},
    {"LIIKENNE.DTA", 7 * 789, kTransponderKind, kTransponder},   {"PARIVAL.DTA", 26 * 30, kPairKind, kPairs},
    {"AALTOLUE.DTA", 21 * 41, kFrequencyListKind, kFrequencies},
};

// ---- build -> dump -> build ---------------------------------------------------------

TEST(ConfigKinds, BuildDumpBuildGivesTheSameBytesAndCheckFindsNothing) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.file);
        // The set-ups must build without warnings as well as without errors, so a new entry in one
        // of them has to avoid the soft faults listed further down.
        const Built first = BuildKind(kind.fileKind, kind.toml);
        ASSERT_TRUE(first.errors.empty()) << first.AllErrors();
        EXPECT_TRUE(first.warnings.empty()) << first.AllWarnings();
        // These are ASSERTs because the next line looks the file up by name, and at() throws when
        // the build has produced nothing.
        ASSERT_EQ(first.files.size(), 1u);
        const std::string& bytes = first.files.at(kind.file);
        EXPECT_EQ(bytes.size(), kind.size);

        const auto problems = Check(kind.fileKind, bytes);
        EXPECT_TRUE(problems.empty()) << Listed(problems);

        // The second build starts from the dump alone, so a field that the dump leaves out or
        // rounds too far shows up as a difference in the bytes. Its warnings are not tested: the
        // dump writes dates without a year, and those after February are warned of.
        const std::string dumped = Dump(kind.fileKind, bytes);
        const Built second = BuildKind(kind.fileKind, dumped);
        ASSERT_TRUE(second.errors.empty()) << dumped << second.AllErrors();
        ASSERT_EQ(second.files.count(kind.file), 1u) << dumped;
        EXPECT_EQ(second.files.at(kind.file), bytes) << dumped;
    }
}

// A file of zero bytes must dump to a text that still names the section, since a set-up without
// the section makes no file at all. The rebuilt file has to be the same zeros at full length.
TEST(ConfigKinds, FilesOfEmptySlotsDumpToASetUpThatMakesThemAgain) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.file);
        if (&kind.fileKind == &kConfigurationKind) continue;  // a record of zeros is no configuration: below
        const std::string zeros(kind.size, '\0');
        const std::string dumped = Dump(kind.fileKind, zeros);
        const Built again = BuildKind(kind.fileKind, dumped);
        ASSERT_TRUE(again.errors.empty()) << dumped << again.AllErrors();
        ASSERT_EQ(again.files.count(kind.file), 1u) << dumped;
        EXPECT_EQ(again.files.at(kind.file), zeros) << dumped;
    }
    // Port 0 and a pulse step of 0: check reports them, and build refuses the dump for the same reasons.
    const std::string zeros(39, '\0');
    // The record number passed here is 0, the only one in the file, and the field is named by its
    // key in the set-up. Build puts the section name in front, as in configuration.port below.
    EXPECT_TRUE(Has(Check(kConfigurationKind, zeros), 0, "port", "0 is outside 1..3"))
        << Listed(Check(kConfigurationKind, zeros));
    const Built again = BuildKind(kConfigurationKind, Dump(kConfigurationKind, zeros));
    EXPECT_NE(again.AllErrors().find("configuration.port: 0 is outside 1..3"), std::string::npos)
        << again.AllErrors();
    // Both faults are looked for in the joined text of one build, so build must go on after the
    // first bad value and report the next one too.
    EXPECT_NE(again.AllErrors().find("configuration.pulse_step: 0 is outside 1..297"), std::string::npos);
}

// The dumps of all the kinds are joined, and each expected text may stand anywhere in the result.
// A text that could occur in more than one kind therefore does not prove which kind wrote it.
TEST(ConfigKinds, TheDumpShowsStoredValuesAsTheSetUpWritesThem) {
    std::string all;
    for (const Kind& kind : kKinds)
        all += Dump(kind.fileKind, BuildKind(kind.fileKind, kind.toml).files.at(kind.file));
    // The space after a number is part of the test. Without it, "latitude = 62.2" would also match
    // the start of 62.20000000000073, and a dump with too many digits would pass.
    const char* expected[] = {
        "latitude = 62.2 ",  // the shortest text of the same Float48, not 62.20000000000073
        "antenna_threshold_degrees = 2.6 ",
        "unused_18 = 0.1 ",
        "rit_beep = 2 ",  // a flag byte other than 0 and 1 is kept as the byte
        "az_lock = true ",
        "el_lock = false ",
        "name = \"Jyväskylä \\\"Q\\\"\" ",
        "start_station_automatically = true\n",
        "{ start = \"01-01 12:00\", end = \"12-02 12:00\", mark = \"*\" }",
        // 2 December of a leap year is day 337: 3 December as a common year counts it, and the
        // date written comes back as the leap year's reading
        "{ start = \"12-03 12:00\", end_day = 337.623456789, mark = \"-\" },  # as in a common year; "
        "in a leap year start 12-02 12:00\n",
        "phase_count = 2\n",
        "unused_69 = [\"ab\", \"\", \"wxyz\"]\n",
        "unused_0 = [1, 255] ",
    };
    // A miss prints the wanted text and then the whole dump, so that the line that came out
    // differently can be found.
    for (const char* text : expected) EXPECT_NE(all.find(text), std::string::npos) << text << "\n" << all;
}

// ---- what a build writes -----------------------------------------------------------

TEST(ConfigKinds, TheBuildPlacesEntriesAndConvertsDatesToDayNumbers) {
    // Placement is tested by decoding single records from the built bytes, which also finds an
    // entry that was converted correctly but put in the wrong slot.
    const Built zad = BuildKind(kStationKind, kStations);
    ASSERT_TRUE(zad.errors.empty()) << zad.AllErrors();
    const std::string& stations = zad.files.at("ZAD.DTA");
    // The byte 84 hex is the letter ä in code page 437. A hex escape in C++ takes in as many hex
    // digits as follow it, which works here because "s" and the space are not hex digits. In a
    // name where a digit or a letter from a to f comes next, the literal would have to be split.
    const char* names[] = {"Jyv\x84skyl\x84 \"Q\"", "Oulu", "",
                           "Helsinki-Vantaa",       "",     ""};  // slot 3 left empty
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_EQ(DecodeStationRecord(Record(stations, 34, k)).Name, names[k]);
    EXPECT_EQ(DecodeStationRecord(Record(stations, 34, 1)).Height, 0.0);
    // The skipped slot must equal a default record in each field, not just have an empty name.
    EXPECT_EQ(DecodeStationRecord(Record(stations, 34, 2)), StationRecord{});

    const Built liikenne = BuildKind(kTransponderKind, kTransponder);
    ASSERT_TRUE(liikenne.errors.empty()) << liikenne.AllErrors();
    const std::string& schedules = liikenne.files.at("LIIKENNE.DTA");
    // Byte 2 of the file lies in record 0, where start_station_automatically is stored. The same
    // byte of a later record is reached with the key unused_2 instead, which is why FO-20 decodes
    // with a StartCommand of 3 below.
    EXPECT_EQ(schedules[2], 1);  // the start-up command
    const ScheduleRecord ao10 = DecodeScheduleRecord(Record(schedules, 789, 0));
    EXPECT_EQ(ao10.SatelliteName, "AO-10");
    // AO-10 gives no phase_count, so the count comes from the length of its modes list.
    EXPECT_EQ(ao10.PhaseCount, 3);
    EXPECT_EQ(ao10.PhaseStart[2], 240);
    // The limits of the wrapping mode are stored as written. The end is neither raised by 256 nor
    // exchanged with the start.
    EXPECT_EQ(ao10.PhaseEnd[2], 30);
    // Slot 7 in the set-up is record 6: slots count from 1 and records from 0.
    const ScheduleRecord fo20 = DecodeScheduleRecord(Record(schedules, 789, 6));
    EXPECT_EQ(fo20.SatelliteName, "FO-20");
    EXPECT_EQ(fo20.StartCommand, 3);
    EXPECT_EQ(fo20.PeriodCount, 3);
    // Day numbers begin at 1 and not 0, so midnight at the start of 1 January is 1.0 and noon is
    // 1.5.
    EXPECT_EQ(fo20.PeriodStart[0], 1.5);  // 1 January 12:00 UTC
    // November ends with day 334 in a common year, so 2 December is 336, and noon adds 0.5. The
    // same date in 2024, a leap year, is one day higher and gives the 337.5 below.
    EXPECT_EQ(fo20.PeriodEnd[0], 336.5);  // 2 December of a common year
    EXPECT_EQ(fo20.PeriodStart[1], 337.5);
    // This fraction has no exact binary form, so it is compared with a tolerance. The halves and
    // quarters around it are exact and can use EXPECT_EQ.
    EXPECT_NEAR(fo20.PeriodEnd[1], 337.623456789, 1e-9);
    // January has 31 days and 29 February makes 60; six hours add a quarter of a day. The period
    // thus starts and ends at the same moment, which raises no warning.
    EXPECT_EQ(fo20.PeriodEnd[2], 60.25);  // 29 February 06:00
    // The second period gives no mark, and "-" is what is stored for it.
    EXPECT_EQ(fo20.PeriodMark[1], "-");
    // The slots between the two satellites must stay at their defaults, so a build that spread an
    // entry over its neighbours would fail here.
    for (std::size_t k = 1; k < 6; ++k)
        EXPECT_EQ(DecodeScheduleRecord(Record(schedules, 789, k)), ScheduleRecord{});

    const Built parival = BuildKind(kPairKind, kPairs);
    ASSERT_TRUE(parival.errors.empty()) << parival.AllErrors();
    const std::string& pairs = parival.files.at("PARIVAL.DTA");
    // Record 0 stays empty although the first entry names no record, since automatic placement
    // begins at 1.
    EXPECT_EQ(DecodePairRecord(Record(pairs, 30, 0)), PairRecord{});
    EXPECT_EQ(DecodePairRecord(Record(pairs, 30, 1)), (PairRecord{1, "AO-10", "FO-20"}));
    EXPECT_EQ(DecodePairRecord(Record(pairs, 30, 2)), (PairRecord{2, "UO-11", "UO-14"}));
    EXPECT_EQ(DecodePairRecord(Record(pairs, 30, 5)), (PairRecord{5, "AO-13", "RS-10/11"}));

    const Built aaltolue = BuildKind(kFrequencyListKind, kFrequencies);
    ASSERT_TRUE(aaltolue.errors.empty()) << aaltolue.AllErrors();
    // The record size of 41 and index 20 reach the last slot, the one the set-up calls 21.
    const FrequencyRecord uo14 = DecodeFrequencyRecord(Record(aaltolue.files.at("AALTOLUE.DTA"), 41, 20));
    EXPECT_EQ(uo14.SatelliteName, "UO-14");
    EXPECT_EQ(uo14.Fsk, 1);
    EXPECT_EQ(uo14.Uplink, 0.0);
    EXPECT_EQ(uo14.Correction, 0.0);

    const Built asetus = BuildKind(kConfigurationKind, kConfiguration);
    ASSERT_TRUE(asetus.errors.empty()) << asetus.AllErrors();
    const ConfigurationRecord c = DecodeConfigurationRecord(Record(asetus.files.at("ASETUS.DTA"), 39, 0));
    EXPECT_EQ(c.TimeDifference, -3);
    EXPECT_EQ(c.AzSupervisionTime, 90.0);  // seconds, as stored
    // The flag is decoded as its stored number rather than as true or false; otherwise the value 2
    // would be lost when the file is dumped and built again.
    EXPECT_EQ(c.RitBeep, 2);
    // el_lock is not in the set-up at all, and an absent flag is stored as 0.
    EXPECT_EQ(c.ElLock, 0);
}

// Tells a set-up that says nothing about a kind from one that names it without entries. The first
// must leave that file alone, while the second asks for a file of full length with empty slots.
TEST(ConfigKinds, AbsentSectionsMakeNoFileAndABareTransponderSectionMakesEmptySlots) {
    for (const Kind& kind : kKinds) EXPECT_TRUE(BuildKind(kind.fileKind, "").files.empty()) << kind.file;
    const Built bare = BuildKind(kTransponderKind, "[transponder]\n");
    ASSERT_TRUE(bare.errors.empty()) << bare.AllErrors();
    EXPECT_EQ(bare.files.at("LIIKENNE.DTA"), std::string(7 * 789, '\0'));
}

// ---- build errors -------------------------------------------------------------------

const char kConfigurationLines[] =
    "[configuration]\nport = 1\ncontrol_pulse_ms = 50\npulse_step = 10\ntime_difference_hours = 2\n"
    "antenna_threshold_degrees = 2.5\n";  // map_colour goes on line 7

// Used for the cases with one entry too many: seven stations for six slots, and seven modes for a
// record that holds six.
std::string Repeated(const std::string& text, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += text;
    return s;
}

// Serves the error and the warning tests alike. The line counts from 1, and the message need only
// be a part of the reported one. The set-up is a std::string that the case owns, because several
// are joined together in the table.
struct ErrorCase {
    const FileKind& kind;
    std::string toml;
    int line;
    const char* message;
};

// An error must stop the whole build, so each case expects the right message at the right line and
// also no file.
TEST(ConfigKinds, BuildErrorsNameTheKeyAtItsLineAndNothingIsWritten) {
    const std::string config = kConfigurationLines;
    const ErrorCase cases[] = {
        {kConfigurationKind, config + "map_colour = 16\n", 7,
         "configuration.map_colour: 16 is outside 0..15"},
        {kConfigurationKind, config + "map_color = 2\n", 7, "unknown key \"map_color\""},
        {kConfigurationKind, config, 1, "configuration.map_colour is missing"},
        {kConfigurationKind, config + "map_colour = 2\nrit_beep = \"yes\"\n", 8,
         "rit_beep: must be true, false"},
        {kConfigurationKind, config + "map_colour = 2.0\n", 7, "map_colour: must be a whole number"},
        {kConfigurationKind, config + "map_colour = 2\nunused_2 = 40000\n", 8,
         "40000 is outside -32768..32767"},
        {kConfigurationKind, config + "map_colour = 2\naz_supervision_seconds = 1e39\n", 8,
         "Float48 cannot hold"},
        {kConfigurationKind, "configuration = 3\n", 1, "configuration must be a table"},
        {kStationKind, "[[station]]\nname = \"Oulu\"\nlatitude = 95\nlongitude = 25\n", 3,
         "station[1].latitude: 95 is outside -90..90"},
        {kStationKind, "[[station]]\nname = \"Sixteen chars ..\"\nlatitude = 0\nlongitude = 0\n", 2,
         "is 16 characters; the field holds 15"},
        {kStationKind, "[[station]]\nname = \"Tōkyō\"\nlatitude = 0\nlongitude = 0\n", 2,
         "character outside code page 437"},
        {kStationKind, "[[station]]\nslot = 7\nname = \"Oulu\"\nlatitude = 0\nlongitude = 0\n", 2,
         "slot: 7 is outside 1..6"},
        {kStationKind,
         "[[station]]\nslot = 2\nname = \"AB\"\nlatitude = 0\nlongitude = 0\n"
         "[[station]]\nslot = 2\nname = \"CD\"\nlatitude = 0\nlongitude = 0\n",
         7, "station[2].slot: 2 is given twice"},
        {kStationKind, Repeated("[[station]]\nname = \"AB\"\nlatitude = 0\nlongitude = 0\n", 7), 25,
         "station[7]: no free slot left"},
        {kStationKind, "[station]\nname = \"Oulu\"\n", 1, "station must be an array of tables"},
        {kTransponderKind,
         "[transponder]\n[[transponder.satellite]]\nname = \"AO-10\"\nkind = \"phase\"\n"
         "modes = [{ name = \"B\", start = 0, end = 100 },\n  { name = \"L\", start = 256, end = 30 }]\n",
         6, "transponder.satellite[1].modes[2].start: 256 is outside 0..255"},
        {kTransponderKind,
         "[transponder]\n[[transponder.satellite]]\nname = \"AO-10\"\nkind = \"phase\"\nmodes = [\n" +
             Repeated("{ name = \"B\", start = 0, end = 1 },\n", 7) + "]\n",
         5, "modes: 7 entries; the record holds 6"},
        {kTransponderKind,
         "[transponder]\n[[transponder.satellite]]\nname = \"FO-20\"\nkind = \"time\"\n"
         "periods = [{ start = \"13-01 00:00\", end_day = 20 }]\n",
         5, "periods[1].start: \"13-01 00:00\" has no month 13"},
        {kTransponderKind,
         "[transponder]\n[[transponder.satellite]]\nname = \"FO-20\"\nkind = \"time\"\n"
         "periods = [{ start = \"02-29 12:00\", end_day = 70 }]\n",
         5, "give the year"},
        {kTransponderKind,
         "[transponder]\n[[transponder.satellite]]\nname = \"FO-20\"\nkind = \"time\"\n"
         "periods = [{ start = \"02-28 12:00\", start_day = 59.5, end_day = 70 }]\n",
         5, "start_day: give start or start_day, not both"},
        {kTransponderKind,
         "[transponder]\n[[transponder.satellite]]\nname = \"FO-20\"\nkind = \"time\"\n"
         "periods = [{ start = \"02-28 12:00\", mark = \"--\" }]\n",
         5, "end (or end_day) is missing"},
        {kTransponderKind,
         "[transponder]\n[[transponder.satellite]]\nname = \"FO-20\"\nkind = \"time\"\nunused_2 = 1\n", 5,
         "byte 2 of record 0 is the start-up command"},
        {kTransponderKind, "[transponder]\nstart_station_automaticaly = true\n", 2, "unknown key"},
        {kTransponderKind, "[transponder]\n[[transponder.satellite]]\nname = \"AO-10\"\nkind = \"phases\"\n",
         4, "\"phases\" is 6 characters; the field holds 5"},
        {kPairKind, "[[pair]]\nfirst = \"AO-10\"\nsecond = \"FO-20\"\nnumber = 40000\n", 4, "pair[1].number"},
        {kPairKind, "[[pair]]\nrecord = 26\nfirst = \"AO-10\"\nsecond = \"FO-20\"\n", 2,
         "record: 26 is outside 0..25"},
        {kPairKind, "[[pair]]\nfirst = \"AO-10\"\nsecond = \"FO-20 and more\"\n", 3, "pair[1].second"},
        {kFrequencyListKind, "[[frequency]]\nname = \"AO-10\"\nuplink_mhz = -435.1\n", 3,
         "frequency[1].uplink_mhz: -435.1 is outside 0..99999.999"},
        // Values no station has, each refused with its key named.
        {kConfigurationKind,
         "[configuration]\nmap_colour = 2\nport = 1\ncontrol_pulse_ms = 50\npulse_step = 10\n"
         "time_difference_hours = 2\nantenna_threshold_degrees = 1.7e38\n",
         7, "configuration.antenna_threshold_degrees: 1.7e+38 is outside 0..90"},
        {kConfigurationKind, config + "map_colour = 2\naz_supervision_seconds = -5\n", 8,
         "configuration.az_supervision_seconds: -5 is outside 0..3600"},
        {kConfigurationKind,
         "[configuration]\nmap_colour = 2\nport = 1\ncontrol_pulse_ms = 50\npulse_step = 0\n"
         "time_difference_hours = 2\nantenna_threshold_degrees = 2.5\n",
         5, "configuration.pulse_step: 0 is outside 1..297: F3 lengthens the interval up to 110 steps"},
        {kStationKind,
         "[[station]]\nname = \"Oulu\"\nlatitude = 65\nlongitude = 25\nheight_metres = 1.7e38\n", 5,
         "station[1].height_metres: 1.7e+38 is outside -500..9000"},
        {kStationKind, "[[station]]\nname = \"Ou\\u0007lu\"\nlatitude = 65\nlongitude = 25\n", 2,
         "station[1].name: \"Ou\\x07lu\" holds a control character"},
        {kStationKind, "[[station]]\nname = \"\\u001b[2J\"\nlatitude = 65\nlongitude = 25\n", 2,
         "station[1].name: \"\\x1B[2J\" holds a control character"},
        {kFrequencyListKind, "[[frequency]]\nname = \"AO-10\"\nuplink_mhz = 1.7e38\n", 3,
         "frequency[1].uplink_mhz: 1.7e+38 is outside 0..99999.999"},
        {kPairKind, "[[pair]]\nfirst = \"AO\\r10\"\nsecond = \"FO-20\"\n", 2,
         "pair[1].first: \"AO\\x0D10\" holds a control"},
        {kTransponderKind,
         "[transponder]\n[[transponder.satellite]]\nname = \"FO-20\"\nkind = \"time\"\n"
         "periods = [{ start_day = 400, end_day = 401 }]\n",
         5, "transponder.satellite[1].periods[1].start: 400 is outside 1 <= x < 367"},
        {kFrequencyListKind, "[[frequency]]\ndownlink_mhz = 145.9\n", 1, "frequency[1].name is missing"},
        {kFrequencyListKind, "[[frequency]]\nname = \"AO-10\"\ndownlink_mhz = \"145.9\"\n", 3,
         "must be a number"},
        {kFrequencyListKind, "[[frequency]]\nname = \"AO-10\"\nunused_0 = [1, 256]\n", 3, "bytes 0..255"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toml);
        const Built b = BuildKind(c.kind, c.toml);
        EXPECT_TRUE(b.files.empty());
        bool found = false;
        // Line and text must belong to the same error; a right message at a wrong line does not
        // count. Further errors from the same set-up are allowed.
        for (const auto& e : b.errors)
            found = found || (e.line == c.line && e.message.find(c.message) != std::string::npos);
        EXPECT_TRUE(found) << "wanted line " << c.line << ": " << c.message << "\n" << b.AllErrors();
    }
}

// What the tracker handles in a defined way builds, with a warning at the line.
TEST(ConfigKinds, SoftFaultsBuildWithAWarningAtTheirLine) {
    const ErrorCase cases[] = {
        {kStationKind, "[[station]]\nname = \"A\"\nlatitude = 0\nlongitude = 0\n", 2,
         "station[1].name: the name \"A\" has fewer than 2 characters: the slot counts as empty"},
        {kPairKind, "[[pair]]\nfirst = \"\"\nsecond = \"FO-20\"\n", 2, "the pair is incomplete"},
        {kPairKind, "[[pair]]\nfirst = \"\"\nsecond = \"FO-20\"\n", 1,
         "no record 1..25 holds a complete pair: the F6 browser offers none"},
        {kPairKind, "[[pair]]\nnumber = 7\nfirst = \"AO-10\"\nsecond = \"FO-20\"\n", 2,
         "shows pair number 7, but the start-up parameter 1 selects this pair"},
        {kFrequencyListKind, "[[frequency]]\nname = \"AO-10\"\n[[frequency]]\nslot = 5\nname = \"AO-10\"\n",
         5, "is also in slot 1: the tracker uses the first"},
        {kFrequencyListKind, "[[frequency]]\nname = \"AO-10\"\ntuning_mhz = 5\n", 3,
         "not above 10 MHz: receiver frequency control stays off"},
        {kTransponderKind, "[transponder]\n[[transponder.satellite]]\nname = \"AO-10\"\nkind = \"Phase\"\n",
         4, "is neither \"phase\" nor \"time\""},
        {kTransponderKind,
         "[transponder]\n[[transponder.satellite]]\nslot = 3\nname = \"AO-10\"\nkind = \"time\"\n"
         "periods = [{ start_day = 2, end_day = 3 }]\n"
         "[[transponder.satellite]]\nslot = 2\nname = \"AO-10\"\nkind = \"time\"\n"
         "periods = [{ start_day = 2, end_day = 3 }]\n",
         9, "has another schedule in slot 3: the tracker uses the later slot"},
        {kTransponderKind,
         "[transponder]\n[[transponder.satellite]]\nname = \"FO-20\"\nkind = \"time\"\n"
         "periods = [{ start = \"03-02 00:00\", end = \"03-01 00:00\" }]\n",
         5, "ends before it starts"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toml);
        const Built b = BuildKind(c.kind, c.toml);
        EXPECT_TRUE(b.errors.empty()) << b.AllErrors();
        // The file must still be made; that is what separates these cases from the errors above.
        EXPECT_EQ(b.files.size(), 1u);
        const std::string at = "station.toml:" + std::to_string(c.line) + ": ";
        bool found = false;
        for (const auto& w : b.warnings) {
            const std::string shown = FormatFault(w);
            found = found || (shown.rfind(at, 0) == 0 && shown.find(c.message) != std::string::npos);
        }
        EXPECT_TRUE(found) << "wanted " << at << c.message << "\n" << b.AllWarnings();
    }
}

// A day number after February stands for different dates in a common and a
// leap year: 61 is 2 March or 1 March. A date without a year is counted on a
// common year with a warning; the dump writes the common year's date and
// gives the leap year's in a comment, so the date written comes back.
TEST(ConfigKinds, ADateAfterFebruaryWithoutAYearIsWarnedOfAndTheDumpGivesBothReadings) {
    // The three periods cover the ways to give a day after February: without a year, with a leap
    // year, and as a day number. Only the first is ambiguous.
    const std::string setup =
        "[transponder]\n[[transponder.satellite]]\nname = \"FO-20\"\nkind = \"time\"\nperiods = [\n"
        "  { start = \"02-28 10:00\", end = \"03-02 10:00\" },\n"            // line 6
        "  { start = \"2028-03-02 10:00\", end = \"2028-03-03 06:30\" },\n"  // line 7: a leap year's dates
        "  { start_day = 61.5, end_day = 62 },\n"
        "]\n";
    const Built b = BuildKind(kTransponderKind, setup);
    ASSERT_TRUE(b.errors.empty()) << b.AllErrors();
    // Exactly one warning, for the end of the first period. Its start, 28 February, has the same
    // day number in both kinds of year and needs none.
    ASSERT_EQ(b.warnings.size(), 1u) << b.AllWarnings();
    EXPECT_EQ(b.warnings[0].line, 6);
    EXPECT_EQ(b.warnings[0].message,
              "transponder.satellite[1].periods[1].end: \"03-02 10:00\" has no year: it is counted on a "
              "common year, and in a leap year the tracker runs it and shows it on 03-01 10:00, a day "
              "early; give the year (\"YYYY-03-02 10:00\")");
    const ScheduleRecord r = DecodeScheduleRecord(Record(b.files.at("LIIKENNE.DTA"), 789, 0));
    // January and February of a common year have 59 days, so 2 March is 61. In a leap year they
    // have 60, which gives 62 on the next line.
    EXPECT_NEAR(r.PeriodEnd[0], 61 + 10 / 24.0, 1e-9);    // 2 March of a common year
    EXPECT_NEAR(r.PeriodStart[1], 62 + 10 / 24.0, 1e-9);  // 2 March of a leap year

    const std::string dumped = Dump(kTransponderKind, b.files.at("LIIKENNE.DTA"));
    // The dump has only day numbers to go on and cannot know that the second period was written
    // with 2028. Its start, day 62, is therefore written as 3 March, the common year's date, with
    // 2 March in the comment.
    for (const char* line : {
             "    { start = \"02-28 10:00\", end = \"03-02 10:00\", mark = \"-\" },  # as in a common year; "
             "in "
             "a leap year end 03-01 10:00\n",
             "    { start = \"03-03 10:00\", end = \"03-04 06:30\", mark = \"-\" },  # as in a common year; "
             "in "
             "a leap year start 03-02 10:00, end 03-03 06:30\n",
         })
        EXPECT_NE(dumped.find(line), std::string::npos) << line << "\n" << dumped;
    const Built again = BuildKind(kTransponderKind, dumped);
    ASSERT_TRUE(again.errors.empty()) << again.AllErrors();
    // The dates in the dump differ from those first written, but they must lead to the same bytes.
    // This holds because build also counts a date without a year on a common year.
    EXPECT_EQ(again.files.at("LIIKENNE.DTA"), b.files.at("LIIKENNE.DTA"));
}

// ---- check ----------------------------------------------------------------------------

std::string Stations(std::vector<StationRecord> slots) {
    slots.resize(6);
    return File(slots, EncodeStationRecord);
}

std::string Schedules(std::vector<ScheduleRecord> slots) {
    slots.resize(7);
    return File(slots, EncodeScheduleRecord);
}

// Makes a valid schedule with three modes that cover 0..255 without a gap. The count is given
// separately from them, so that a case can store one that does not fit, such as 0, 7 or 9.
ScheduleRecord PhaseSchedule(const std::string& name, int16_t count) {
    ScheduleRecord s;
    s.SatelliteName = name;
    s.Kind = "phase";
    s.PhaseCount = count;
    s.PhaseName = {"B", "L", "B", "", "", ""};
    s.PhaseStart = {0, 101, 131, 0, 0, 0};
    s.PhaseEnd = {100, 130, 255, 0, 0, 0};
    return s;
}

// The first period, day 10 to 11, is always valid and the second takes the given limits. A fault
// must then be reported as periods[2], which shows that Check goes past the first period and
// counts them from 1.
ScheduleRecord TimeSchedule(const std::string& kind, double start, double end) {
    ScheduleRecord s;
    s.SatelliteName = "FO-20";
    s.Kind = kind;
    s.PeriodCount = 2;
    s.PeriodStart = {10.0, start};
    s.PeriodEnd = {11.0, end};
    return s;
}

// The first element is record 0, which is not offered as a pair, so the cases begin their lists
// with an empty one. Short lists are filled up to 26 records; longer ones are left as they are.
std::string Pairs(std::vector<PairRecord> records) {
    if (records.size() < 26) records.resize(26);
    return File(records, EncodePairRecord);
}

// The count can be set lower to make a file with too few records, as the case with 20 does.
// Records beyond the count are cut off.
std::string Frequencies(std::vector<FrequencyRecord> records, std::size_t count = 21) {
    records.resize(count);
    return File(records, EncodeFrequencyRecord);
}

FrequencyRecord Frequency(const std::string& name, double downlink, double tuning) {
    FrequencyRecord f;
    f.SatelliteName = name;
    f.Downlink = downlink;
    f.InitialTuning = tuning;
    return f;
}

// The record counts from 0, unlike the slots in a set-up, and is -1 for a fault of the file as a
// whole. An empty field name means that the fault belongs to no single key.
struct CheckCase {
    const char* title;
    const FileKind& kind;
    std::string bytes;
    int record;
    const char* field;
    const char* what;
};

// The bytes are made directly from records and not through a build, which would refuse many of
// these values before Check could see them.
TEST(ConfigKinds, CheckFindsTheFaultsTheTrackerWouldMeet) {
    ConfigurationRecord colour16;
    colour16.MapColour = 16;
    ConfigurationRecord hours30;
    hours30.TimeDifference = 30;
    const std::string config = File(std::vector{ConfigurationRecord{}}, EncodeConfigurationRecord);
    const StationRecord oulu{"Oulu", 65.0, 25.5, 15.0};
    ScheduleRecord phase300 = PhaseSchedule("AO-10", 3);
    phase300.PhaseEnd[1] = 300;
    const PairRecord ok{1, "AO-10", "FO-20"};
    // The first byte of the file is the length of the first station name, so changing it in the
    // encoded bytes is enough to make a name longer than its field.
    std::string overlong = Stations({oulu});
    overlong[0] = 16;  // a length byte no writer makes

    // Cutting 10 bytes from the 204 of a station file leaves five whole records and 24 bytes,
    // hence a fault in record 5. Cutting at exactly five records leaves no partial one, and the
    // fault goes to the file as record -1. For a satellite entered twice, the fault falls on the
    // record the tracker passes over: the earlier of two schedules, but the later of two frequency
    // entries.
    const CheckCase cases[] = {
        {"an empty configuration file", kConfigurationKind, "", -1, "",
         "holds 0 whole records; the tracker reads 1"},
        {"a configuration record cut short", kConfigurationKind, config.substr(0, 30), 0, "",
         "partial record of 30"},
        {"map colour 16", kConfigurationKind, File(std::vector{colour16}, EncodeConfigurationRecord), 0,
         "map_colour", "16 is outside 0..15"},
        {"time difference 30", kConfigurationKind, File(std::vector{hours30}, EncodeConfigurationRecord), 0,
         "time_difference_hours", "30 is outside -12..14"},
        {"a truncated station file", kStationKind, Stations({oulu}).substr(0, 6 * 34 - 10), 5, "",
         "partial record of 24 bytes"},
        {"a station file of five records", kStationKind, Stations({oulu}).substr(0, 5 * 34), -1, "",
         "holds 5 whole records; the tracker reads 6"},
        {"latitude 95", kStationKind, Stations({oulu, {"Pole", 95.0, 0, 0}}), 1, "latitude",
         "95 is outside -90..90"},
        {"longitude -180.5", kStationKind, Stations({{"West", 0, -180.5, 0}}), 0, "longitude",
         "outside -180..180"},
        {"a one-character name", kStationKind, Stations({oulu, {"X", 60, 25, 0}}), 1, "name",
         "has fewer than 2 characters: the slot counts as empty"},
        {"a bell in a name", kStationKind, Stations({{"OH2\aX", 60, 25, 0}}), 0, "name",
         "holds a control character"},
        {"a height of 1.7e38", kStationKind, Stations({{"Oulu", 65, 25, 1.7e38}}), 0, "height_metres",
         "is outside -500..9000"},
        // The start-up command takes slot 1 whatever its name: its coordinates are read.
        {"slot 1 empty but read", kStationKind, Stations({{"", 95, 0, 0}, oulu}), 0, "latitude",
         "95 is outside -90..90"},
        {"a length byte above the field", kStationKind, overlong, 0, "",
         "byte 0: the length byte 16 is above the field's 15 characters"},
        {"no named station", kStationKind, Stations({{"X", 60, 25, 0}}), -1, "", "lists none"},
        {"phase count 7", kTransponderKind, Schedules({PhaseSchedule("AO-10", 7)}), 0, "phase_count",
         "7 phase entries; a schedule has 1..6"},
        {"phase count 0", kTransponderKind, Schedules({{}, PhaseSchedule("AO-10", 0)}), 1, "phase_count",
         "a phase schedule without mode entries"},
        {"a period on day 400", kTransponderKind, Schedules({TimeSchedule("time", 400, 401)}), 0,
         "periods[2].start", "400 is outside 1 <= x < 367"},
        {"a phase limit of 300", kTransponderKind, Schedules({phase300}), 0, "modes[2].end",
         "300 is outside 0..255"},
        {"a period that ends before it starts", kTransponderKind,
         Schedules({TimeSchedule("time", 20.5, 20.25)}), 0, "periods[2].end", "never runs"},
        {"a kind that is not phase", kTransponderKind, Schedules({TimeSchedule("Phase", 20, 21)}), 0, "kind",
         "the tracker takes it as \"time\""},
        {"two schedules for one satellite", kTransponderKind,
         Schedules({PhaseSchedule("AO-10", 3), {}, PhaseSchedule("AO-10", 3)}), 0, "name",
         "record 2 has the same satellite \"AO-10\": the tracker uses the later record"},
        {"a transponder file of six records", kTransponderKind, Schedules({}).substr(0, 6 * 789), -1, "",
         "holds 6 whole records; the tracker reads 7"},
        {"a pair file of 25 records", kPairKind, Pairs({{}, ok}).substr(0, 25 * 30), -1, "",
         "the tracker reads 26"},
        {"an incomplete pair", kPairKind, Pairs({{}, ok, {2, "AO-13", ""}}), 2, "second", "incomplete"},
        {"a pair number that is not its record", kPairKind, Pairs({{}, ok, {7, "AO-13", "RS-12"}}), 2,
         "number", "shows pair number 7, but the start-up parameter 2"},
        {"a pair number outside the records", kPairKind, Pairs({{}, ok, {0, "AO-13", "RS-12"}}), 2, "number",
         "0 is outside 1..25"},
        {"no complete pair", kPairKind, Pairs({{}, {1, "AO-10", ""}}), -1, "", "the F6 browser offers none"},
        {"a frequency list of 20 records", kFrequencyListKind, Frequencies({}, 20), -1, "",
         "the tracker reads 21"},
        {"a negative down-link", kFrequencyListKind, Frequencies({Frequency("AO-10", -145.9, 0)}), 0,
         "downlink_mhz", "-145.9 is outside 0..99999.999"},
        {"a tuning frequency of 5 MHz", kFrequencyListKind, Frequencies({Frequency("AO-10", 145.9, 5)}), 0,
         "tuning_mhz", "frequency control stays off"},
        {"a satellite listed twice", kFrequencyListKind,
         Frequencies({Frequency("AO-10", 145.9, 0), {}, Frequency("AO-10", 145.8, 0)}), 2, "name",
         "record 0 has the same satellite \"AO-10\": the tracker uses the first"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const auto problems = Check(c.kind, c.bytes);
        bool found = false;
        // Record, field and text must match in one and the same problem. Others found in the same
        // bytes do not make the case fail, but they are listed if the wanted one is absent.
        for (const auto& p : problems)
            found = found || (p.record == c.record && p.field == c.field &&
                              p.message.find(c.what) != std::string::npos);
        EXPECT_TRUE(found) << "wanted record " << c.record << " field " << c.field << ": " << c.what << "\n"
                           << Listed(problems);
    }
}

// Slots the tracker never reads as a station or schedule are not faults.
TEST(ConfigKinds, CheckLeavesUnusedSlotsAlone) {
    // A count of 9 and a phase start of 999 would both be faults under a satellite name. With the
    // name empty the slot is unused, and no problem at all may be reported.
    ScheduleRecord unnamed = PhaseSchedule("", 9);
    unnamed.PhaseStart[0] = 999;
    EXPECT_TRUE(Check(kTransponderKind, Schedules({{}, unnamed})).empty());
    // The station with impossible coordinates must stand in slot 2 here: slot 1 is read even
    // without a name, and the same latitude there is a fault.
    EXPECT_TRUE(Check(kStationKind, Stations({{"Oulu", 65, 25, 0}, {"", 95, 500, 0}})).empty());
    // Record 0 may hold half a pair, and record 3 a stray number of 99 without names. The complete
    // pair in record 1 is needed, since a file without one is reported as offering none.
    EXPECT_TRUE(Check(kPairKind, Pairs({{0, "X", ""}, {1, "AO-10", "FO-20"}, {}, {99, "", ""}})).empty());
}

}  // namespace
}  // namespace kiertola::data
