/*
 * Checks how PlanReading turns a selection, today's five texts and the record store into either a
 * plan of two passes or a refusal. The plan cases name the record expected in each pass; the
 * helpers rebuild its values from the sample store, and the chart computed directly from them must
 * equal the one in the plan. Values carry over from the first pass to the second when the second
 * loads nothing, so the passes are checked in order. The refusal cases spoil at most one cell of a
 * fresh store and check the reason, the place and the exact message. Separate edge tests cover the
 * limits between the two outcomes.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "sky/reading.h"

namespace revo::sky {
namespace {

const Zone kJapan{9, 0};
// Year, month, day, hour and minute as typed texts, indexed from 0. The cells of a record are
// indexed from 1, so today[k] corresponds to BirthData[r][k + 1].
const Today kToday = {"2009", "1", "20", "9", "5"};

// Returns a fresh store by value, so a test can overwrite cells without affecting the others.
RecordStore SampleStore() {
    RecordStore store;
    const double dates[6][5] = {{1990, 5, 10, 8, 30},
                                {1985, 12, 1, 23, 59},
                                {2000, 1, 1, 12, 0},
                                {1970, 1, 1, 0, 0},
                                {1960, 7, 7, 7, 7}};
    const char* labels[] = {"太郎", "花子", "三郎", "四郎", "五月"};
    for (int r = 1; r <= 5; ++r) {
        // Records and fields count from 1 while the local arrays count from 0: record 3 takes
        // dates[2] and labels[2], hence 2000-01-01 12:00 and 三郎.
        for (int f = 1; f <= 5; ++f) store.BirthData[r][f] = dates[r - 1][f - 1];
        store.RecordLabel[r] = labels[r - 1];
    }
    // Record 6 was never filled in: empty cells and an empty label.
    return store;
}

// The values and numbers a record holds, as the test sees them.
ChartValues ValuesOf(int record, const Today& today, const RecordStore& store) {
    ChartValues v;
    for (int k = 0; k < 5; ++k) {
        // Record 0 means today, whose texts are taken unconverted. With -1 neither branch applies,
        // so the store is not indexed and the values stay empty.
        if (record == 0) {
            v[k] = Value::text(today[k]);
        } else if (record > 0 && store.BirthData[record][k + 1]) {
            // The condition asks whether the cell is filled, not whether it is nonzero: record 4's
            // hour and minute are 0 and are still taken as numbers.
            v[k] = Value::number(*store.BirthData[record][k + 1]);
        }
    }
    return v;
}

// The conversions are dereferenced unchecked, so this is only for values that all read as numbers,
// as those of an accepted plan do.
DateTime NumbersOf(const ChartValues& v) {
    return {*v[0].toNumber(), *v[1].toNumber(), *v[2].toNumber(), *v[3].toNumber(),
            *v[4].toNumber()};
}

// A single reading counts one above the record number: 1 is today, 4 is record 3 and 7 is record
// 6. The last two members are the partner numbers, which play no part while the flag in the second
// is not 1.
Selection Single(double ast) {
    return Selection{ast, 0, Value::number(1), 0};
}
// Partner numbers are record numbers as they stand, with 0 for today: "2" and 5 choose records 2
// and 5. The first is a Value and can hold text that is no number; the second is a float, so only
// the first needs the refusal for a partner that is not a number.
Selection Pair(Value ast1, float ast2) {
    return Selection{0, 1, std::move(ast1), ast2};
}

struct PlanCase {
    const char* name;
    Selection sel;
    int record1, record2;  // -1: nothing loaded
    const char* LabelA;
    const char* LabelB;
    // Unchanged for a single reading, but one above the second partner for a pair: 5 gives 6, 1.5
    // gives 2.5 and -1 gives 0. This holds even when that partner loads nothing.
    double astAfter;
};

class PlanReadingTest : public testing::TestWithParam<PlanCase> {};

TEST_P(PlanReadingTest, ChoosesTheRecordsOfBothPasses) {
    const PlanCase& c = GetParam();
    const RecordStore store = SampleStore();
    const PlanOutcome outcome = PlanReading(c.sel, kToday, store, kJapan);
    // The message is built only when the assertion fails, and then the outcome does hold a
    // Refusal, so the std::get in it cannot throw.
    ASSERT_TRUE(std::holds_alternative<ReadingPlan>(outcome)) << std::get<Refusal>(outcome).message;
    const ReadingPlan& plan = std::get<ReadingPlan>(outcome);

    // Only a flag of exactly 1 makes a compatibility reading; the case with flag 2 must be planned
    // as a single one.
    EXPECT_EQ(plan.compatibility, c.sel.ast0 == 1);
    EXPECT_EQ(plan.LabelA, c.LabelA);
    EXPECT_EQ(plan.LabelB, c.LabelB);
    EXPECT_EQ(plan.astAfter, c.astAfter);

    // A pass that loads nothing keeps the previous pass's values (all empty before the first).
    ChartValues expected{};
    const int records[2] = {c.record1, c.record2};
    for (int pass = 0; pass < 2; ++pass) {
        const PassPlan& p = plan.passes[pass];
        SCOPED_TRACE("pass " + std::to_string(pass + 1));
        EXPECT_EQ(p.record, records[pass]);
        if (records[pass] >= 0) {
            expected = ValuesOf(records[pass], kToday, store);
            // A loaded pass has a label even if its text is empty, as for record 6, whereas a pass
            // that loads nothing has none at all. The assertion also protects the dereference that
            // follows.
            ASSERT_TRUE(p.label.has_value());
            EXPECT_EQ(*p.label, records[pass] == 0 ? std::string(kTodayLabel)
                                                   : store.RecordLabel[records[pass]]);
        } else {
            EXPECT_FALSE(p.label.has_value());
        }
        EXPECT_EQ(p.values, expected);
        const DateTime numbers = NumbersOf(expected);
        EXPECT_EQ(p.dateTime.year, numbers.year);
        EXPECT_EQ(p.dateTime.month, numbers.month);
        EXPECT_EQ(p.dateTime.day, numbers.day);
        EXPECT_EQ(p.dateTime.hour, numbers.hour);
        EXPECT_EQ(p.dateTime.minute, numbers.minute);
        // The reference chart is computed from the rebuilt numbers rather than from the plan.
        // Equal inputs run through equal arithmetic, so the results are compared exactly, without
        // a tolerance.
        const Chart chart = ComputeChart(numbers, kJapan);
        EXPECT_EQ(p.chart.time.Di, chart.time.Di);
        EXPECT_EQ(p.chart.time.Ti, chart.time.Ti);
        EXPECT_EQ(p.chart.weekday, chart.weekday);
        EXPECT_EQ(p.chart.GeoLong, chart.GeoLong);
    }
}

// Single readings load the same record in both passes. A fractional single choice is lowered by
// one before rounding: 2.5 becomes 1.5, which rounds to the even 2. Partner numbers are rounded
// directly, so 1.5 and 2.5 both give record 2. A partner of 0.5 is not rounded down to today but
// loads nothing, as do 7 and -1. The name of each case becomes part of the test's name, so it must
// be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Selections, PlanReadingTest,
    testing::Values(
        PlanCase{"Today", Single(1), 0, 0, "今日の星回り", "", 1},
        PlanCase{"OnePerson", Single(4), 3, 3, "三郎", "", 4},
        PlanCase{"FractionalAstRoundsHalfToEven", Single(2.5), 2, 2, "花子", "", 2.5},
        PlanCase{"EmptyRecordIsTheZeroDate", Single(7), 6, 6, "", "", 7},
        PlanCase{"OtherCompatibilityFlagIsSingle", Selection{5, 2, Value::text("1"), 3}, 4, 4,
                 "四郎", "", 5},
        PlanCase{"PartnersTwoAndFive", Pair(Value::text("2"), 5), 2, 5, "花子", "五月", 6},
        PlanCase{"FirstPartnerZeroIsToday", Pair(Value::text("0"), 3), 0, 3, "今日の星回り", "三郎",
                 4},
        PlanCase{"SecondPartnerZeroIsToday", Pair(Value::text("4"), 0), 4, 0, "四郎",
                 "今日の星回り", 1},
        PlanCase{"SamePartnerTwice", Pair(Value::text("4"), 4), 4, 4, "四郎", "四郎", 5},
        PlanCase{"PartnerTextWithBlanks", Pair(Value::text(" 3 "), 1), 3, 1, "三郎", "太郎", 2},
        PlanCase{"PartnerNothingCountsAsZero", Pair(Value(), 1), 0, 1, "今日の星回り", "太郎", 2},
        PlanCase{"OneAndAHalfReadsTwo", Pair(Value::text("1.5"), 1.5f), 2, 2, "花子", "花子", 2.5},
        PlanCase{"TwoAndAHalfReadsTwo", Pair(Value::text("2.5"), 2.5f), 2, 2, "花子", "花子", 3.5},
        PlanCase{"HalfLoadsNothing", Pair(Value::text("0.5"), 3), -1, 3, "", "三郎", 4},
        PlanCase{"SevenLoadsNothingAndKeepsPassOne", Pair(Value::text("2"), 7), 2, -1, "花子", "",
                 8},
        PlanCase{"NeitherPartnerLoads", Pair(Value::number(7), -1), -1, -1, "", "", 0}),
    [](const testing::TestParamInfo<PlanCase>& info) { return info.param.name; });

// Neither -1 nor 9 is a record, so both passes keep the empty values from before the first. These
// count as zeros, and year 0, month 0, day 0 lies 724142 days before the epoch.
TEST(PlanReadingEdgeTest, NothingLoadedGivesTheAllZeroDate) {
    const PlanOutcome outcome =
        PlanReading(Pair(Value::number(-1), 9), kToday, SampleStore(), kJapan);
    ASSERT_TRUE(std::holds_alternative<ReadingPlan>(outcome));
    for (const PassPlan& p : std::get<ReadingPlan>(outcome).passes) {
        EXPECT_EQ(p.chart.time.Di, -724142);
    }
}

// The zone differs from the one used elsewhere, so a fixed or default zone inside the planning
// would show. The time is checked in the first pass and the longitudes in the second.
TEST(PlanReadingEdgeTest, TheZoneReachesBothCharts) {
    const Zone zone{-3, 30};
    const PlanOutcome outcome = PlanReading(Pair(Value::text("1"), 2), kToday, SampleStore(), zone);
    ASSERT_TRUE(std::holds_alternative<ReadingPlan>(outcome));
    const ReadingPlan& plan = std::get<ReadingPlan>(outcome);
    EXPECT_EQ(plan.passes[0].chart.time.Ti, ComputeChart({1990, 5, 10, 8, 30}, zone).time.Ti);
    EXPECT_EQ(plan.passes[1].chart.GeoLong, ComputeChart({1985, 12, 1, 23, 59}, zone).GeoLong);
}

// Choice 3 reads record 2, so neither today's unusable texts nor month 40 in record 4 is examined
// as a date. The 40 is still a number that can be saved, so the check on all six records passes
// too.
TEST(PlanReadingEdgeTest, BadValuesOfARecordNotChosenDoNotMatter) {
    const Today broken = {"", "13", "x", "", ""};
    RecordStore store = SampleStore();
    store.BirthData[4][2] = 40;
    EXPECT_TRUE(std::holds_alternative<ReadingPlan>(PlanReading(Single(3), broken, store, kJapan)));
}

// Record 6 is not read here, only saved. Being large is no ground for refusal as long as the
// number survives the file: -1.7e308 passes, while the largest double is refused in the cases
// further down.
TEST(PlanReadingEdgeTest, LargeNumbersThatTheFileHoldsDoNotRefuse) {
    RecordStore store = SampleStore();
    store.BirthData[6][1] = 1e300;  // saved as 1E+300, which reads back
    store.BirthData[6][2] = -1.7e308;
    EXPECT_TRUE(std::holds_alternative<ReadingPlan>(PlanReading(Single(2), kToday, store, kJapan)));
}

TEST(PlanReadingEdgeTest, MonthsThatRoundIntoTheTable) {
    for (double month : {12.5, -0.5, 0.0, 0.4}) {
        RecordStore store = SampleStore();
        store.BirthData[3][2] = month;
        const PlanOutcome outcome = PlanReading(Single(4), kToday, store, kJapan);
        EXPECT_TRUE(std::holds_alternative<ReadingPlan>(outcome)) << month;
    }
}

// Whether a precise sky is available depends on where the test runs, so a direct computation
// decides which outcome to expect. Both branches are valid results.
TEST(PlanReadingEdgeTest, PreciseSkyOrItsReason) {
    const Selection sel = Single(4);
    const ChartOutcome direct = ComputeChart({2000, 1, 1, 12, 0}, kJapan, SkyKind::Precise);
    const PlanOutcome outcome = PlanReading(sel, kToday, SampleStore(), kJapan, SkyKind::Precise);
    if (direct.chart) {
        ASSERT_TRUE(std::holds_alternative<ReadingPlan>(outcome));
        EXPECT_EQ(std::get<ReadingPlan>(outcome).passes[0].chart.GeoLong, direct.chart->GeoLong);
    } else {
        ASSERT_TRUE(std::holds_alternative<Refusal>(outcome));
        const Refusal& refusal = std::get<Refusal>(outcome);
        EXPECT_EQ(refusal.why, Refusal::Why::NoSky);
        // The reason from the sky computation must reach the user word for word.
        EXPECT_EQ(refusal.message, direct.error);
    }
}

// One refused reading: the selection, today's texts, at most one overwritten cell, and the refusal
// expected from them.
struct RefusalCase {
    const char* name;
    Selection sel;
    Today today;
    int cellRecord;  // a record 1..6 cell to overwrite, 0 for none
    int cellField;
    double cellValue;
    Refusal::Why why;
    // Where the fault lies. Record is -1 if no record is to blame, 0 for today and 1 to 6 for a
    // stored one; field runs from 1 for the year to 5 for the minute, and is 0 when no single
    // field is at fault.
    int record, field;
    const char* message;
};

class RefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTest, RefusesWithAMessage) {
    const RefusalCase& c = GetParam();
    RecordStore store = SampleStore();
    // The rest of the store stays valid, so the refusal can only come from this cell, the
    // selection or today's texts.
    if (c.cellRecord > 0) store.BirthData[c.cellRecord][c.cellField] = c.cellValue;
    const PlanOutcome outcome = PlanReading(c.sel, c.today, store, kJapan);
    ASSERT_TRUE(std::holds_alternative<Refusal>(outcome));
    const Refusal& refusal = std::get<Refusal>(outcome);
    EXPECT_EQ(refusal.why, c.why);
    EXPECT_EQ(refusal.record, c.record);
    EXPECT_EQ(refusal.field, c.field);
    EXPECT_EQ(refusal.message, c.message);
}

constexpr double kInf = std::numeric_limits<double>::infinity();
using Why = Refusal::Why;

// The record being read is checked before the store as a whole: an infinite hour in record 3 is
// reported as unusable for the calculation when record 3 is read, while an infinity in unread
// record 4 is reported as impossible to save. Today's texts distinguish "inf", which is not
// accepted as a number, from "1e999", which is one but too large. A year of 1e306 is finite and
// can be saved, but some 365 days for each year exceed the largest double of about 1.8e308, so the
// whole date is refused, with field 0.
INSTANTIATE_TEST_SUITE_P(
    Inputs, RefusalTest,
    testing::Values(
        RefusalCase{"NothingChosen", Single(0), kToday, 0, 0, 0, Why::NothingChosen, -1, 0,
                    "番号ボタンで記録を選んでから「htm文書出力」を押してください。"},
        RefusalCase{"AstBeyondTheRecords", Single(8), kToday, 0, 0, 0, Why::NothingChosen, -1, 0,
                    "番号ボタンで記録を選んでから「htm文書出力」を押してください。"},
        RefusalCase{"AstBetweenTodayAndRecordOne", Single(1.5), kToday, 0, 0, 0, Why::NothingChosen,
                    -1, 0, "番号ボタンで記録を選んでから「htm文書出力」を押してください。"},
        RefusalCase{"TodayYearEmpty",
                    Single(1),
                    {"", "1", "20", "9", "5"},
                    0,
                    0,
                    0,
                    Why::NotANumber,
                    0,
                    1,
                    "今日の星回りの年に数値を入力してください。"},
        RefusalCase{"TodayMinuteFreeText",
                    Single(1),
                    {"2009", "1", "20", "9", "五分"},
                    0,
                    0,
                    0,
                    Why::NotANumber,
                    0,
                    5,
                    "今日の星回りの分に数値を入力してください。"},
        RefusalCase{"TodayHourInf",
                    Single(1),
                    {"2009", "1", "20", "inf", "5"},
                    0,
                    0,
                    0,
                    Why::NotANumber,
                    0,
                    4,
                    "今日の星回りの時に数値を入力してください。"},
        RefusalCase{"TodayDayTooLarge",
                    Single(1),
                    {"2009", "1", "1e999", "9", "5"},
                    0,
                    0,
                    0,
                    Why::NotANumber,
                    0,
                    3,
                    "今日の星回りの日には計算できる大きさの数値を入力してください。"},
        RefusalCase{"TodayMonth13",
                    Single(1),
                    {"2009", "13", "20", "9", "5"},
                    0,
                    0,
                    0,
                    Why::MonthOutOfRange,
                    0,
                    2,
                    "今日の星回りの月には0から12までの数値を入力してください。"},
        RefusalCase{"RecordMonthRoundsTo13", Single(4), kToday, 3, 2, 12.6, Why::MonthOutOfRange, 3,
                    2, "番号3の月には0から12までの数値を入力してください。"},
        RefusalCase{"RecordMonthNegative", Single(4), kToday, 3, 2, -1, Why::MonthOutOfRange, 3, 2,
                    "番号3の月には0から12までの数値を入力してください。"},
        RefusalCase{"RecordHourInfinite", Single(4), kToday, 3, 4, kInf, Why::NotANumber, 3, 4,
                    "番号3の時には計算できる大きさの数値を入力してください。"},
        RefusalCase{"RecordMinuteNaN", Single(7), kToday, 6, 5,
                    std::numeric_limits<double>::quiet_NaN(), Why::NotANumber, 6, 5,
                    "番号6の分には計算できる大きさの数値を入力してください。"},
        RefusalCase{"RecordYearOverflowsTheDayCount", Single(4), kToday, 3, 1, 1e306,
                    Why::NotANumber, 3, 0,
                    "番号3の日時が大きすぎて計算できません。年月日時分を確かめてください。"},
        // Every reading saves all six records: a number the record file cannot hold refuses it,
        // whichever record is read.
        RefusalCase{"UnreadRecordInfinite", Single(2), kToday, 4, 1, kInf, Why::NotStorable, 4, 1,
                    "番号4の年の数値が大きすぎて保存できません。小さな数値を入力してください。"},
        RefusalCase{"UnreadRecordWouldOverflowInTheFile", Single(1), kToday, 6, 3,
                    std::numeric_limits<double>::max(), Why::NotStorable, 6, 3,
                    "番号6の日の数値が大きすぎて保存できません。小さな数値を入力してください。"},
        RefusalCase{"PartnersFineOtherRecordNaN", Pair(Value::text("1"), 2), kToday, 5, 5,
                    std::numeric_limits<double>::quiet_NaN(), Why::NotStorable, 5, 5,
                    "番号5の分の数値が大きすぎて保存できません。小さな数値を入力してください。"},
        RefusalCase{"FirstPartnerNotANumber", Pair(Value::text("abc"), 1), kToday, 0, 0, 0,
                    Why::PartnerNotANumber, -1, 0,
                    "相性診断の1人目の番号に数値を入力してください。"},
        RefusalCase{"FirstPartnerEmptyText", Pair(Value::text(""), 1), kToday, 0, 0, 0,
                    Why::PartnerNotANumber, -1, 0,
                    "相性診断の1人目の番号に数値を入力してください。"},
        RefusalCase{"SecondPartnersRecordIsChecked", Pair(Value::text("1"), 3), kToday, 3, 2, 13,
                    Why::MonthOutOfRange, 3, 2,
                    "番号3の月には0から12までの数値を入力してください。"},
        RefusalCase{"SecondPartnerTodayIsChecked",
                    Pair(Value::text("1"), 0),
                    {"2009", "1", "20", "9", ""},
                    0,
                    0,
                    0,
                    Why::NotANumber,
                    0,
                    5,
                    "今日の星回りの分に数値を入力してください。"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

}  // namespace
}  // namespace revo::sky
