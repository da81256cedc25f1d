/*
 * Checks how a reading is planned: PlanReading takes a selection, today's five texts, the record
 * store and a zone, and gives either two passes with their values, date and chart, or a refusal
 * naming the cause. Each test starts from the same sample store, overwrites a cell where needed,
 * and compares the plan with values and charts the test works out itself. Tables of cases cover
 * the plans that succeed and the refusals; the single tests between them cover dates that count
 * on, empty records, zones, extreme numbers and the precise sky.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>

#include "reading/reading.h"
#include "support/charts.h"

namespace revo::reading {
namespace {

using sky::Chart;
using sky::ComputeChart;
using sky::DateTime;
using sky::SkyKind;
using sky::Zone;

const Zone kJapan{9, 0};
// Year, month, day, hour and minute as texts, because today's boxes hold what was typed, while the
// records hold numbers. A refusal counts these fields from 1, so the minute is field 5.
const Today kToday = {"2009", "1", "20", "9", "5"};

// Five filled records and an empty sixth. Each test gets its own copy and may overwrite cells
// without touching another test.
RecordStore SampleStore() {
    RecordStore store;
    const double dates[6][5] = {{1990, 5, 10, 8, 30},
                                {1985, 12, 1, 23, 59},
                                {2000, 1, 1, 12, 0},
                                {1970, 1, 1, 0, 0},
                                {1960, 7, 7, 7, 7}};
    const char* labels[] = {"太郎", "花子", "三郎", "四郎", "五月"};
    for (int r = 1; r <= 5; ++r) {
        // Records and fields count from 1 in the store but from 0 in the local tables, hence the
        // shift by one on the right.
        for (int f = 1; f <= 5; ++f) store.birthNumbers[r][f] = dates[r - 1][f - 1];
        store.labels[r] = labels[r - 1];
    }
    // Record 6 was never filled in: empty cells and an empty label.
    return store;
}

// The values and numbers a record holds, as the test sees them.
ChartValues ValuesOf(int record, const Today& today, const RecordStore& store) {
    // Starts with five empty values, and what has no source stays empty: an unfilled cell of
    // record 6, or each of the five for a negative record. Record 0 takes today's texts as they
    // are, so a comparison with the plan also shows whether a text was turned into a number too
    // early.
    ChartValues v;
    for (int k = 0; k < 5; ++k) {
        if (record == 0) {
            v[k] = Value::text(today[k]);
        } else if (record > 0 && store.birthNumbers[record][k + 1]) {
            v[k] = Value::number(*store.birthNumbers[record][k + 1]);
        }
    }
    return v;
}

// Each value has to read as a number, since the results are used unchecked. An empty value does,
// as zero, so five empty ones give the date 0, 0, 0 at 0:00; a free text such as "x" must not be
// passed in.
DateTime NumbersOf(const ChartValues& v) {
    return {*v[0].toNumber(), *v[1].toNumber(), *v[2].toNumber(), *v[3].toNumber(),
            *v[4].toNumber()};
}

// A reading of one record. The partners 1 and 0 are fillers that count for nothing while no
// compatibility is requested.
Selection Single(double chosenRecord) {
    return Selection{chosenRecord, false, Value::number(1), 0};
}
// A reading of two partners with no chosen record. The first partner is a value, which can be
// text, a number or nothing; the second is a float, so the cases use numbers that a float holds
// exactly, such as 1.5.
Selection Pair(Value firstPartner, float secondPartner) {
    return Selection{kNoRecord, true, std::move(firstPartner), secondPartner};
}

// A selection and the plan expected from it. The record numbers are those after rounding, whereas
// chosenRecordAfter keeps the number as it was given: 1.5 reads record 2 and stays 1.5.
struct PlanCase {
    const char* name;
    Selection sel;
    int record1, record2;  // -1: nothing loaded
    const char* firstLabel;
    const char* secondLabel = "";  // a single reading has none
    // For a single reading the chosen record itself, for a pair the second partner, even where
    // that one loads nothing, as with 7 or -1.
    double chosenRecordAfter;
};

class PlanReadingTest : public testing::TestWithParam<PlanCase> {};

TEST_P(PlanReadingTest, ChoosesTheRecordsOfBothPasses) {
    const PlanCase& c = GetParam();
    const RecordStore store = SampleStore();
    const PlanOutcome outcome = PlanReading(c.sel, kToday, store, kJapan);
    ASSERT_TRUE(outcome) << static_cast<int>(outcome.failure().code);
    const ReadingPlan& plan = *outcome;

    EXPECT_EQ(plan.compatibility, c.sel.compatibilityRequested);
    EXPECT_EQ(plan.firstLabel, c.firstLabel);
    EXPECT_EQ(plan.secondLabel, c.secondLabel);
    EXPECT_EQ(plan.chosenRecordAfter, c.chosenRecordAfter);

    // A pass that loads nothing keeps the previous pass's values (all empty before the first).
    ChartValues expected{};
    const int records[2] = {c.record1, c.record2};
    // The expected values are carried from one pass to the next on purpose. With partners 2 and 7,
    // pass 1 loads record 2 and pass 2 loads nothing, so both are expected to hold the date of
    // record 2, but the second has no label.
    for (int pass = 0; pass < 2; ++pass) {
        const PassPlan& p = plan.passes[pass];
        SCOPED_TRACE("pass " + std::to_string(pass + 1));
        EXPECT_EQ(p.record, records[pass]);
        if (records[pass] >= 0) {
            expected = ValuesOf(records[pass], kToday, store);
            ASSERT_TRUE(p.label.has_value());
            EXPECT_EQ(*p.label,
                      records[pass] == 0 ? std::string(kTodayLabel) : store.labels[records[pass]]);
        } else {
            EXPECT_FALSE(p.label.has_value());
        }
        // Compares the values as they were loaded, before any conversion; the numbers made from
        // them are checked separately below.
        EXPECT_EQ(p.values, expected);
        const DateTime numbers = NumbersOf(expected);
        EXPECT_EQ(p.dateTime.year, numbers.year);
        EXPECT_EQ(p.dateTime.month, numbers.month);
        EXPECT_EQ(p.dateTime.day, numbers.day);
        EXPECT_EQ(p.dateTime.hour, numbers.hour);
        EXPECT_EQ(p.dateTime.minute, numbers.minute);
        // The chart is computed afresh from the expected numbers. The same function on the same
        // input gives the same bits, so the fields can be compared for equality without a
        // tolerance.
        const Chart chart = ComputeChart(numbers, kJapan);
        EXPECT_EQ(p.chart.time.daysFromEpoch, chart.time.daysFromEpoch);
        EXPECT_EQ(p.chart.time.yearsFromEpoch, chart.time.yearsFromEpoch);
        EXPECT_EQ(p.chart.weekday, chart.weekday);
        EXPECT_EQ(p.chart.longitudes, chart.longitudes);
    }
}

// A single reading loads its record in both passes, a pair loads one partner in each. Halves round
// to the even number, so 1.5 and 2.5 both read record 2. But 0.5 does not become record 0: a
// number between today and record 1 loads nothing, while an exact 0 is today. Numbers outside 0 to
// 6 load nothing either, and in a pair that is no refusal. A first partner that holds nothing
// counts as 0 and so means today.
const PlanCase kPlanCases[] = {
    PlanCase{.name = "Today",
             .sel = Single(0),
             .record1 = 0,
             .record2 = 0,
             .firstLabel = "今日の星回り",
             .chosenRecordAfter = 0},
    PlanCase{.name = "OnePerson",
             .sel = Single(3),
             .record1 = 3,
             .record2 = 3,
             .firstLabel = "三郎",
             .chosenRecordAfter = 3},
    PlanCase{.name = "FractionalRecordRoundsHalfToEven",
             .sel = Single(1.5),
             .record1 = 2,
             .record2 = 2,
             .firstLabel = "花子",
             .chosenRecordAfter = 1.5},
    PlanCase{.name = "PartnersWithoutARequestAreNotRead",
             .sel = Selection{4, false, Value::text("1"), 3},
             .record1 = 4,
             .record2 = 4,
             .firstLabel = "四郎",
             .chosenRecordAfter = 4},
    PlanCase{.name = "PartnersTwoAndFive",
             .sel = Pair(Value::text("2"), 5),
             .record1 = 2,
             .record2 = 5,
             .firstLabel = "花子",
             .secondLabel = "五月",
             .chosenRecordAfter = 5},
    PlanCase{.name = "FirstPartnerZeroIsToday",
             .sel = Pair(Value::text("0"), 3),
             .record1 = 0,
             .record2 = 3,
             .firstLabel = "今日の星回り",
             .secondLabel = "三郎",
             .chosenRecordAfter = 3},
    PlanCase{.name = "SecondPartnerZeroIsToday",
             .sel = Pair(Value::text("4"), 0),
             .record1 = 4,
             .record2 = 0,
             .firstLabel = "四郎",
             .secondLabel = "今日の星回り",
             .chosenRecordAfter = 0},
    PlanCase{.name = "SamePartnerTwice",
             .sel = Pair(Value::text("4"), 4),
             .record1 = 4,
             .record2 = 4,
             .firstLabel = "四郎",
             .secondLabel = "四郎",
             .chosenRecordAfter = 4},
    PlanCase{.name = "PartnerTextWithBlanks",
             .sel = Pair(Value::text(" 3 "), 1),
             .record1 = 3,
             .record2 = 1,
             .firstLabel = "三郎",
             .secondLabel = "太郎",
             .chosenRecordAfter = 1},
    PlanCase{.name = "PartnerNothingCountsAsZero",
             .sel = Pair(Value(), 1),
             .record1 = 0,
             .record2 = 1,
             .firstLabel = "今日の星回り",
             .secondLabel = "太郎",
             .chosenRecordAfter = 1},
    PlanCase{.name = "OneAndAHalfReadsTwo",
             .sel = Pair(Value::text("1.5"), 1.5f),
             .record1 = 2,
             .record2 = 2,
             .firstLabel = "花子",
             .secondLabel = "花子",
             .chosenRecordAfter = 1.5},
    PlanCase{.name = "TwoAndAHalfReadsTwo",
             .sel = Pair(Value::text("2.5"), 2.5f),
             .record1 = 2,
             .record2 = 2,
             .firstLabel = "花子",
             .secondLabel = "花子",
             .chosenRecordAfter = 2.5},
    PlanCase{.name = "HalfLoadsNothing",
             .sel = Pair(Value::text("0.5"), 3),
             .record1 = -1,
             .record2 = 3,
             .firstLabel = "",
             .secondLabel = "三郎",
             .chosenRecordAfter = 3},
    PlanCase{.name = "SevenLoadsNothingAndKeepsPassOne",
             .sel = Pair(Value::text("2"), 7),
             .record1 = 2,
             .record2 = -1,
             .firstLabel = "花子",
             .chosenRecordAfter = 7},
    PlanCase{.name = "NeitherPartnerLoads",
             .sel = Pair(Value::number(7), -1),
             .record1 = -1,
             .record2 = -1,
             .firstLabel = "",
             .chosenRecordAfter = -1},
};

INSTANTIATE_TEST_SUITE_P(Selections, PlanReadingTest, testing::ValuesIn(kPlanCases),
                         [](const testing::TestParamInfo<PlanCase>& info) {
                             // The name becomes part of the test's name, where GoogleTest accepts
                             // letters, digits and underscores and wants each one unique, so new
                             // cases need names of that form.
                             return info.param.name;
                         });

// A day is read as it stands, whatever its month: a day the month does not have counts on into
// the next month (or, day 0 and below, back into the one before), with no refusal; the leap
// years are the time base's. Record 0's texts and a person's numbers alike.
TEST(PlanReadingEdgeTest, DaysCountOnWhateverTheMonth) {
    // Each row holds a date as entered and the ordinary date it has to equal. Day 400 of January
    // 2023, for example, passes the 365 days of that year and leaves day 35 of 2024, which is 4
    // February after the 31 days of January.
    const struct {
        double year, month, day;
        double sameYear, sameMonth, sameDay;  // the date the day count lands on
    } cases[] = {
        {2023, 2, 30, 2023, 3, 2},   // 30 February
        {2024, 2, 30, 2024, 3, 1},   // 30 February of a leap year
        {2023, 4, 31, 2023, 5, 1},   // 31 April
        {2023, 2, 29, 2023, 3, 1},   // 29 February in a common year
        {1900, 2, 29, 1900, 3, 1},   // divisible by 100, not by 400: no leap day
        {2000, 2, 29, 2000, 2, 29},  // divisible by 400: a leap day
        {2023, 1, 0, 2022, 12, 31},  // day 0 is the month before's last
        {2023, 3, -1, 2023, 2, 27},  // and a day before it further back
        {2023, 12, 32, 2024, 1, 1},  // day 32 is the next year's
        {2023, 0, 32, 2023, 2, 1},   // month 0 counts as January
        {2023, 1, 400, 2024, 2, 4},  // any number of days on
        {0, 0, 0, 0, 1, 0},          // the zero date
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        // The ordinary date gets the same 9:05 as both dates under test, so a difference in the
        // result can come from year, month and day alone.
        const double expected =
            ComputeChart({c.sameYear, c.sameMonth, c.sameDay, 9, 5}, kJapan).time.daysFromEpoch;
        RecordStore store = SampleStore();
        store.birthNumbers[3][1] = c.year;
        store.birthNumbers[3][2] = c.month;
        store.birthNumbers[3][3] = c.day;
        store.birthNumbers[3][4] = 9;
        store.birthNumbers[3][5] = 5;
        const PlanOutcome person = PlanReading(Single(3), kToday, store, kJapan);
        // The same date once more as today's texts, so that the way through parsing has to reach
        // the same day count as the way through the store's numbers.
        const Today today = {PlainNumber(c.year), PlainNumber(c.month), PlainNumber(c.day), "9",
                             "5"};
        const PlanOutcome present = PlanReading(Single(0), today, SampleStore(), kJapan);
        for (const PlanOutcome* outcome : {&person, &present}) {
            ASSERT_TRUE(*outcome) << static_cast<int>(outcome->failure().code);
            // A single reading loads the same record in both passes, so checking the second one is
            // enough here.
            EXPECT_EQ((*outcome)->passes[1].chart.time.daysFromEpoch, expected);
        }
    }
}

// A record never filled in (every cell empty, as a new data folder's six records are) is read
// as year 0, month 0, day 0, alone and as either partner.
TEST(PlanReadingEdgeTest, AnEmptyRecordIsTheZeroDate) {
    // The empty record comes up in pass 2 when chosen alone or as second partner, and in pass 1 as
    // first partner, hence the index of the pass in each row.
    const struct {
        Selection sel;
        int pass;  // the pass that reads record 6
    } cases[] = {{Single(6), 1}, {Pair(Value::text("6"), 1), 0}, {Pair(Value::text("1"), 6), 1}};
    for (const auto& [sel, pass] : cases) {
        const PlanOutcome outcome = PlanReading(sel, kToday, SampleStore(), kJapan);
        ASSERT_TRUE(outcome) << static_cast<int>(outcome.failure().code);
        const PassPlan& empty = outcome->passes[pass];
        EXPECT_EQ(empty.record, 6);
        // Written as a plain number and not computed with ComputeChart as elsewhere: if the time
        // base shifted, both sides of the other comparisons would shift together and hide it. The
        // date is 0, 0, 0 at 0:00 in the zone of Japan.
        EXPECT_EQ(empty.chart.time.daysFromEpoch, -724142);
    }
}

// Neither -1 nor 9 is a record, so both passes keep the empty values they started with. A pair
// still gets its plan from that, whereas a single choice outside the records is refused as
// NothingChosen. The day count equals that of the empty record above.
TEST(PlanReadingEdgeTest, NothingLoadedGivesTheAllZeroDate) {
    const PlanOutcome outcome =
        PlanReading(Pair(Value::number(-1), 9), kToday, SampleStore(), kJapan);
    ASSERT_TRUE(outcome);
    for (const PassPlan& p : outcome->passes) {
        EXPECT_EQ(p.chart.time.daysFromEpoch, -724142);
    }
}

TEST(PlanReadingEdgeTest, TheZoneReachesBothCharts) {
    // A zone unlike that of the other tests, with negative hours and with minutes, so a pass that
    // used a fixed zone or dropped the minutes would show.
    const Zone zone{-3, 30};
    const PlanOutcome outcome = PlanReading(Pair(Value::text("1"), 2), kToday, SampleStore(), zone);
    ASSERT_TRUE(outcome);
    const ReadingPlan& plan = *outcome;
    // The partners are two different records, and each pass is compared with its own date. One is
    // checked by its time and the other by its longitudes, so the zone has to reach both the clock
    // and the sky.
    EXPECT_EQ(plan.passes[0].chart.time.yearsFromEpoch,
              ComputeChart({1990, 5, 10, 8, 30}, zone).time.yearsFromEpoch);
    EXPECT_EQ(plan.passes[1].chart.longitudes,
              ComputeChart({1985, 12, 1, 23, 59}, zone).longitudes);
}

TEST(PlanReadingEdgeTest, BadValuesOfARecordNotChosenDoNotMatter) {
    // Today's texts would be refused if they were read, and so would month 40 in record 4. The
    // selection reads record 2, and a finite number can be stored whatever it means as a date, so
    // the plan goes through.
    const Today broken = {"", "13", "x", "", ""};
    RecordStore store = SampleStore();
    store.birthNumbers[4][2] = 40;
    EXPECT_TRUE(PlanReading(Single(2), broken, store, kJapan).ok());
}

TEST(PlanReadingEdgeTest, LargeNumbersThatTheFileHoldsDoNotRefuse) {
    RecordStore store = SampleStore();
    // Both numbers are close to the end of what a double holds, about 1.8e308, but finite. For a
    // record that is not read that is the whole condition; an infinity or NaN in the same place is
    // refused as NotStorable.
    store.birthNumbers[6][1] = 1e300;  // saved as 1E+300, which reads back
    store.birthNumbers[6][2] = -1.7e308;
    EXPECT_TRUE(PlanReading(Single(1), kToday, store, kJapan).ok());
}

TEST(PlanReadingEdgeTest, MonthsThatRoundIntoTheTable) {
    // The month is rounded before its range is checked, halves to the even number: 12.5 gives 12,
    // while -0.5, 0 and 0.4 give 0, which counts as January. Just beyond these, 12.6 rounds to 13
    // and is refused in the table below.
    for (double month : {12.5, -0.5, 0.0, 0.4}) {
        RecordStore store = SampleStore();
        store.birthNumbers[3][2] = month;
        const PlanOutcome outcome = PlanReading(Single(3), kToday, store, kJapan);
        EXPECT_TRUE(outcome.ok()) << month;
    }
}

TEST(PlanReadingEdgeTest, PreciseSkyOrItsReason) {
    const Selection sel = Single(3);
    // Asks the precise sky directly first, because it may be unavailable where the test runs. The
    // plan then has to agree with that answer, with the same longitudes or with the same failure.
    const auto direct = ComputeChart({2000, 1, 1, 12, 0}, kJapan, SkyKind::Precise);
    const PlanOutcome outcome = PlanReading(sel, kToday, SampleStore(), kJapan, SkyKind::Precise);
    if (direct) {
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->passes[0].chart.longitudes, direct->longitudes);
    } else {
        ASSERT_FALSE(outcome);
        const Refusal& refusal = outcome.failure();
        // A missing sky refuses the whole plan; there is no quiet change to the model's chart. The
        // refusal names the record being read and passes the sky's own failure on as its cause.
        EXPECT_EQ(refusal.code, RefusalCode::NoSky);
        EXPECT_EQ(refusal.record, 3);
        EXPECT_EQ(refusal.cause, direct.failure());
    }
}

// A selection with one thing wrong, and the refusal expected for it. The defaults describe a
// healthy input and a refusal that names neither record nor field, so a case states just what
// differs.
struct RefusalCase {
    const char* name;
    Selection sel;
    Today today = kToday;
    int cellRecord = 0;  // a record 1..6 cell to overwrite, 0 for none
    int cellField = 0;
    double cellValue = 0;
    RefusalCode why;
    // Record 0 is today, a valid record to name, so "none" has to be -1 here, while fields count
    // from 1 and can use 0.
    int record = -1;  // the record named, -1 for none
    int field = 0;    // the field named, 0 for none
};

class RefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTest, RefusesNamingTheRecordAndTheBox) {
    const RefusalCase& c = GetParam();
    RecordStore store = SampleStore();
    // Overwrites one cell of the sample store. Cases whose fault lies in the selection or in
    // today's texts leave cellRecord at 0 and the store as it is.
    if (c.cellRecord > 0) store.birthNumbers[c.cellRecord][c.cellField] = c.cellValue;
    const PlanOutcome outcome = PlanReading(c.sel, c.today, store, kJapan);
    ASSERT_FALSE(outcome);
    const Refusal& refusal = outcome.failure();
    // Code, record and field are checked together, also when the last two are to be absent, so a
    // refusal that points at the wrong box fails as well.
    EXPECT_EQ(refusal.code, c.why);
    EXPECT_EQ(refusal.record, c.record);
    EXPECT_EQ(refusal.field, c.field);
}

constexpr double kInf = std::numeric_limits<double>::infinity();
using Why = RefusalCode;

INSTANTIATE_TEST_SUITE_P(
    Inputs, RefusalTest,
    testing::Values(
        RefusalCase{.name = "NothingChosen", .sel = Single(-1), .why = Why::NothingChosen},
        RefusalCase{.name = "ChoiceBeyondTheRecords", .sel = Single(7), .why = Why::NothingChosen},
        RefusalCase{.name = "ChoiceBetweenTodayAndRecordOne",
                    .sel = Single(0.5),
                    .why = Why::NothingChosen},
        RefusalCase{.name = "TodayYearEmpty",
                    .sel = Single(0),
                    .today = {"", "1", "20", "9", "5"},
                    .why = Why::NotANumber,
                    .record = 0,
                    .field = 1},
        RefusalCase{.name = "TodayMinuteFreeText",
                    .sel = Single(0),
                    .today = {"2009", "1", "20", "9", "五分"},
                    .why = Why::NotANumber,
                    .record = 0,
                    .field = 5},
        RefusalCase{.name = "TodayHourInf",
                    .sel = Single(0),
                    .today = {"2009", "1", "20", "inf", "5"},
                    .why = Why::NotANumber,
                    .record = 0,
                    .field = 4},
        RefusalCase{.name = "TodayDayTooLarge",
                    .sel = Single(0),
                    .today = {"2009", "1", "1e999", "9", "5"},
                    .why = Why::TooLargeToCompute,
                    .record = 0,
                    .field = 3},
        RefusalCase{.name = "TodayMonth13",
                    .sel = Single(0),
                    .today = {"2009", "13", "20", "9", "5"},
                    .why = Why::MonthOutOfRange,
                    .record = 0,
                    .field = 2},
        RefusalCase{.name = "RecordMonthRoundsTo13",
                    .sel = Single(3),
                    .cellRecord = 3,
                    .cellField = 2,
                    .cellValue = 12.6,
                    .why = Why::MonthOutOfRange,
                    .record = 3,
                    .field = 2},
        RefusalCase{.name = "RecordMonthNegative",
                    .sel = Single(3),
                    .cellRecord = 3,
                    .cellField = 2,
                    .cellValue = -1,
                    .why = Why::MonthOutOfRange,
                    .record = 3,
                    .field = 2},
        RefusalCase{.name = "RecordHourInfinite",
                    .sel = Single(3),
                    .cellRecord = 3,
                    .cellField = 4,
                    .cellValue = kInf,
                    .why = Why::TooLargeToCompute,
                    .record = 3,
                    .field = 4},
        RefusalCase{.name = "RecordMinuteNaN",
                    .sel = Single(5),
                    .cellRecord = 5,
                    .cellField = 5,
                    .cellValue = std::numeric_limits<double>::quiet_NaN(),
                    .why = Why::TooLargeToCompute,
                    .record = 5,
                    .field = 5},
        RefusalCase{.name = "RecordYearOverflowsTheDayCount",
                    .sel = Single(3),
                    .cellRecord = 3,
                    .cellField = 1,
                    .cellValue = 1e306,
                    .why = Why::DateBeyondCount,
                    .record = 3},
        // Every reading saves all six records: a number the record file cannot hold refuses it,
        // whichever record is read.
        RefusalCase{.name = "UnreadRecordInfinite",
                    .sel = Single(1),
                    .cellRecord = 4,
                    .cellField = 1,
                    .cellValue = kInf,
                    .why = Why::NotStorable,
                    .record = 4,
                    .field = 1},
        RefusalCase{.name = "UnreadRecordMinusInfinite",
                    .sel = Single(0),
                    .cellRecord = 6,
                    .cellField = 3,
                    .cellValue = -kInf,
                    .why = Why::NotStorable,
                    .record = 6,
                    .field = 3},
        RefusalCase{.name = "PartnersFineOtherRecordNaN",
                    .sel = Pair(Value::text("1"), 2),
                    .cellRecord = 5,
                    .cellField = 5,
                    .cellValue = std::numeric_limits<double>::quiet_NaN(),
                    .why = Why::NotStorable,
                    .record = 5,
                    .field = 5},
        RefusalCase{.name = "FirstPartnerNotANumber",
                    .sel = Pair(Value::text("abc"), 1),
                    .why = Why::PartnerNotANumber},
        RefusalCase{.name = "FirstPartnerEmptyText",
                    .sel = Pair(Value::text(""), 1),
                    .why = Why::PartnerNotANumber},
        RefusalCase{.name = "SecondPartnersRecordIsChecked",
                    .sel = Pair(Value::text("1"), 3),
                    .cellRecord = 3,
                    .cellField = 2,
                    .cellValue = 13,
                    .why = Why::MonthOutOfRange,
                    .record = 3,
                    .field = 2},
        RefusalCase{.name = "SecondPartnerTodayIsChecked",
                    .sel = Pair(Value::text("1"), 0),
                    .today = {"2009", "1", "20", "9", ""},
                    .why = Why::NotANumber,
                    .record = 0,
                    .field = 5}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

}  // namespace
}  // namespace revo::reading
