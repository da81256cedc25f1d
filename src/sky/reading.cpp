/*
 * Turns the user's choice of records into a plan of two passes, each with its date, label and
 * chart, or into a refusal that says what to correct. PlanReading works in two stages: its first
 * loop loads, converts and checks the data of both passes, and its second computes the charts once
 * the stored numbers have also passed the save check. The values of one pass can carry over into
 * the next, so the order of the passes matters. The first problem met ends the work.
 */
#include "sky/reading.h"

#include <cmath>

namespace revo::sky {

namespace {

// Indexed by field number 1..5. Entry 0 is a filler, because the five values are stored from k = 0
// and their field number is k + 1.
constexpr const char* kFieldNames[6] = {"", "年", "月", "日", "時", "分"};

std::string RecordName(int record) {
    return record == 0 ? std::string(kTodayLabel) : "番号" + std::to_string(record);
}

// Record -1 ties the refusal to no record, and field 0 to no single value.
Refusal Refuse(Refusal::Why why, int record, int field, std::string message) {
    return Refusal{why, record, field, std::move(message)};
}

// What a pass loads: the record, its five values and its label; record -1 loads nothing.
struct Load {
    int record = -1;
    ChartValues values;
    std::optional<std::string> label;
};

// The selector is the record number plus one: 1 is today and 2..7 are records 1..6. Other values,
// such as 1.5, 8 or NaN, fail both tests and leave the record at -1.
Load LoadRecord(double ast, const Today& today, const RecordStore& store) {
    Load load;
    if (ast == 1) {
        load.record = 0;
        for (int k = 0; k < 5; ++k) load.values[k] = Value::text(today[k]);
        load.label = kTodayLabel;
    } else if (ast >= 2 && ast <= 7) {
        // Halves go to the even record, so selectors 2.5 and 3.5 both load record 2. The bounds
        // 2..7 keep r within 1..6.
        const int r = static_cast<int>(RoundHalfEven(ast - 1));
        load.record = r;
        for (int k = 0; k < 5; ++k) {
            const std::optional<double>& cell = store.BirthData[r][k + 1];
            load.values[k] = cell ? Value::number(*cell) : Value();
        }
        load.label = store.RecordLabel[r];
    }
    return load;
}

// The five values as numbers, or why they cannot be used.
std::variant<DateTime, Refusal> NumbersOf(const ChartValues& values, int record) {
    double n[5];
    for (int k = 0; k < 5; ++k) {
        const int field = k + 1;
        const std::optional<double> number = values[k].toNumber();
        if (!number) {
            return Refuse(
                Refusal::Why::NotANumber, record, field,
                RecordName(record) + "の" + kFieldNames[field] + "に数値を入力してください。");
        }
        if (!std::isfinite(*number)) {
            return Refuse(Refusal::Why::NotANumber, record, field,
                          RecordName(record) + "の" + kFieldNames[field] +
                              "には計算できる大きさの数値を入力してください。");
        }
        if (field == 2) {
            // Rounding serves the test only; the month is passed on as typed. 12.5 rounds to 12
            // and passes, 12.6 rounds to 13 and is refused.
            const double m = RoundHalfEven(*number);
            if (m < 0 || m > 12) {
                return Refuse(Refusal::Why::MonthOutOfRange, record, field,
                              RecordName(record) + "の月には0から12までの数値を入力してください。");
            }
        }
        n[k] = *number;
    }
    return DateTime{n[0], n[1], n[2], n[3], n[4]};
}

// The first number of records 1..6 that the reading's save could not write so that it reads
// back as itself.
std::optional<Refusal> UnsavableNumber(const RecordStore& store) {
    // Every record is checked, not just the chosen ones, so a number in an unused record can also
    // stop the reading.
    for (int r = 1; r <= 6; ++r)
        for (int f = 1; f <= 5; ++f) {
            const std::optional<double>& cell = store.BirthData[r][f];
            if (cell && !KeepsItsPlainText(*cell)) {
                return Refuse(
                    Refusal::Why::NotStorable, r, f,
                    RecordName(r) + "の" + kFieldNames[f] +
                        "の数値が大きすぎて保存できません。小さな数値を入力してください。");
            }
        }
    return std::nullopt;
}

}  // namespace

PlanOutcome PlanReading(const Selection& sel, const Today& today, const RecordStore& store,
                        const Zone& zone, SkyKind kind) {
    ReadingPlan plan;
    plan.compatibility = sel.ast0 == 1;

    // The record of each pass and its values; nothing is computed before both are known good.
    double ast = sel.ast;
    ChartValues values;  // all empty (zero) until a record is loaded
    DateTime numbers;    // the same as numbers
    int valuesRecord = -1;
    for (int pass = 1; pass <= 2; ++pass) {
        if (plan.compatibility) {
            if (pass == 1) {
                const std::optional<double> first = sel.ast1.toNumber();
                if (!first) {
                    return Refuse(Refusal::Why::PartnerNotANumber, -1, 0,
                                  "相性診断の1人目の番号に数値を入力してください。");
                }
                ast = *first + 1;
            } else {
                // The cast rounds the sum to float before it is widened to the double ast.
                ast = static_cast<float>(sel.ast2 + 1.0f);
            }
        }

        Load load = LoadRecord(ast, today, store);
        if (load.record < 0 && !plan.compatibility) {
            return Refuse(Refusal::Why::NothingChosen, -1, 0,
                          "番号ボタンで記録を選んでから「htm文書出力」を押してください。");
        }
        // A compatibility pass that loads nothing keeps the values already there: with partners 1
        // and 9 the second pass has selector 10 and reuses the date of record 1, but with record
        // -1 and no label. A first pass without a record keeps the zeros.
        if (load.record >= 0) {
            auto converted = NumbersOf(load.values, load.record);
            if (auto* refusal = std::get_if<Refusal>(&converted)) return std::move(*refusal);
            values = load.values;
            numbers = std::get<DateTime>(converted);
            valuesRecord = load.record;
            // A date so far out that the day count overflows has no sky.
            const TimeBase tb = ComputeTimeBase(numbers, zone);
            // Finite input can still overflow here: a year of 1e308 passes NumbersOf, but 365
            // times it is infinite.
            if (!std::isfinite(tb.Di) || !std::isfinite(tb.Ti)) {
                return Refuse(
                    Refusal::Why::NotANumber, valuesRecord, 0,
                    RecordName(valuesRecord) +
                        "の日時が大きすぎて計算できません。年月日時分を確かめてください。");
            }
        }

        PassPlan& p = plan.passes[pass - 1];
        p.record = load.record;
        p.values = values;
        p.dateTime = numbers;
        p.label = load.label;
        if (load.label) {
            // Outside a compatibility reading both passes load the same record, so the second just
            // writes LabelA again.
            if (plan.compatibility && pass == 2) {
                plan.LabelB = *load.label;
            } else {
                plan.LabelA = *load.label;
            }
        }
    }
    // This is the selector of the second pass, which in a compatibility reading is ast2 + 1 and
    // not sel.ast.
    plan.astAfter = ast;
    if (auto refusal = UnsavableNumber(store)) return std::move(*refusal);

    for (PassPlan& p : plan.passes) {
        ChartOutcome outcome = ComputeChart(p.dateTime, zone, kind);
        if (!outcome.chart) {
            // The record can be -1 here, when a compatibility pass ran on carried-over or zero
            // values.
            return Refuse(Refusal::Why::NoSky, p.record, 0, std::move(outcome.error));
        }
        p.chart = *outcome.chart;
    }
    return plan;
}

}  // namespace revo::sky
