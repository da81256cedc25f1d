#include "reading/reading.h"

#include <cmath>

namespace revo::reading {

namespace {

constexpr const char* kFieldNames[6] = {"", "年", "月", "日", "時", "分"};

std::string RecordName(int record) {
    return record == 0 ? std::string(kTodayLabel) : "番号" + std::to_string(record);
}

Refusal Refuse(Refusal::Why why, int record, int field, std::string message) {
    return Refusal{why, record, field, std::move(message)};
}

// What a pass loads: the record, its five values and its label; record -1 loads nothing.
struct Load {
    int record = -1;
    ChartValues values;
    std::optional<std::string> label;
};

Load LoadRecord(double chosen, const Today& today, const RecordStore& store) {
    Load load;
    if (chosen == 0) {
        load.record = 0;
        for (int k = 0; k < 5; ++k) load.values[k] = Value::text(today[k]);
        load.label = kTodayLabel;
    } else if (chosen >= 1 && chosen <= 6) {
        const int r = static_cast<int>(RoundHalfEven(chosen));
        load.record = r;
        for (int k = 0; k < 5; ++k) {
            const std::optional<double>& cell = store.birthNumbers[r][k + 1];
            load.values[k] = cell ? Value::number(*cell) : Value();
        }
        load.label = store.labels[r];
    }
    return load;
}

// The five values as numbers, or why they cannot be used.
std::variant<sky::DateTime, Refusal> NumbersOf(const ChartValues& values, int record) {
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
            const double m = RoundHalfEven(*number);
            if (m < 0 || m > 12) {
                return Refuse(Refusal::Why::MonthOutOfRange, record, field,
                              RecordName(record) + "の月には0から12までの数値を入力してください。");
            }
        }
        n[k] = *number;
    }
    return sky::DateTime{n[0], n[1], n[2], n[3], n[4]};
}

// The record that pass 1 or 2 reads. A single reading reads the chosen record in both passes;
// a compatibility reading the first partner in pass 1 and the second in pass 2. A partner's
// number counts as the record buttons count, the number plus one, rounded as that sum is (in
// single precision for the second partner): a partner within that rounding of a record's
// number reads that record.
std::variant<double, Refusal> PassRecord(int pass, const Selection& sel) {
    if (!sel.compatibilityRequested) return sel.chosenRecord;
    if (pass == 2) return static_cast<double>(static_cast<float>(sel.secondPartner + 1.0f)) - 1;
    const std::optional<double> first = sel.firstPartner.toNumber();
    if (!first) {
        return Refuse(Refusal::Why::PartnerNotANumber, -1, 0,
                      "相性診断の1人目の番号に数値を入力してください。");
    }
    return (*first + 1) - 1;
}

// A pass: its record choice, then its plan from the previous pass's (none before pass 1). A
// pass that loads no record keeps the values of the previous one (all empty, the zero date,
// before the first). The time base of the pass is computed here, once; the longitudes follow
// when both passes are known good.
struct Pass {
    double chosen = kNoRecord;
    PassPlan plan;
};

std::variant<Pass, Refusal> PlanPass(int pass, const Selection& sel, const Today& today,
                                     const RecordStore& store, const sky::Zone& zone,
                                     const PassPlan* previous) {
    auto chosen = PassRecord(pass, sel);
    if (auto* refusal = std::get_if<Refusal>(&chosen)) return std::move(*refusal);
    Pass p;
    p.chosen = std::get<double>(chosen);
    if (previous) {
        p.plan.values = previous->values;
        p.plan.dateTime = previous->dateTime;
    }

    Load load = LoadRecord(p.chosen, today, store);
    if (load.record < 0 && !sel.compatibilityRequested) {
        return Refuse(Refusal::Why::NothingChosen, -1, 0,
                      "番号ボタンで記録を選んでから「htm文書出力」を押してください。");
    }
    if (load.record >= 0) {
        auto converted = NumbersOf(load.values, load.record);
        if (auto* refusal = std::get_if<Refusal>(&converted)) return std::move(*refusal);
        p.plan.values = std::move(load.values);
        p.plan.dateTime = std::get<sky::DateTime>(converted);
    }
    p.plan.record = load.record;
    p.plan.label = std::move(load.label);

    p.plan.chart.time = sky::ComputeTimeBase(p.plan.dateTime, zone);
    // A date so far out that the day count overflows has no sky. Values kept from the previous
    // pass were checked there (and the zero date has a sky).
    if (load.record >= 0 && (!std::isfinite(p.plan.chart.time.daysFromEpoch) ||
                             !std::isfinite(p.plan.chart.time.yearsFromEpoch))) {
        return Refuse(Refusal::Why::NotANumber, load.record, 0,
                      RecordName(load.record) +
                          "の日時が大きすぎて計算できません。年月日時分を確かめてください。");
    }
    return p;
}

// The first number of records 1..6 that the reading's save could not write so that it reads
// back as itself.
std::optional<Refusal> UnsavableNumber(const RecordStore& store) {
    for (int r = 1; r <= 6; ++r)
        for (int f = 1; f <= 5; ++f) {
            const std::optional<double>& cell = store.birthNumbers[r][f];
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
                        const sky::Zone& zone, sky::SkyKind kind) {
    ReadingPlan plan;
    plan.compatibility = sel.compatibilityRequested;

    // The record of each pass and its values; no sky is computed before both are known good.
    auto first = PlanPass(1, sel, today, store, zone, nullptr);
    if (auto* refusal = std::get_if<Refusal>(&first)) return std::move(*refusal);
    plan.passes[0] = std::move(std::get<Pass>(first).plan);
    auto second = PlanPass(2, sel, today, store, zone, &plan.passes[0]);
    if (auto* refusal = std::get_if<Refusal>(&second)) return std::move(*refusal);
    plan.passes[1] = std::move(std::get<Pass>(second).plan);
    plan.chosenRecordAfter = std::get<Pass>(second).chosen;

    // The label of pass 1, and in a compatibility reading that of pass 2, name the reading; a
    // single reading's second pass loads the same record again.
    for (int pass = 1; pass <= 2; ++pass) {
        const std::optional<std::string>& label = plan.passes[pass - 1].label;
        if (!label) continue;
        if (plan.compatibility && pass == 2) {
            plan.secondLabel = *label;
        } else {
            plan.firstLabel = *label;
        }
    }
    if (auto refusal = UnsavableNumber(store)) return std::move(*refusal);

    for (PassPlan& p : plan.passes) {
        sky::ChartOutcome outcome = sky::ComputeChart(p.dateTime, zone, p.chart.time, kind);
        if (!outcome.chart) {
            return Refuse(Refusal::Why::NoSky, p.record, 0, std::move(outcome.error));
        }
        p.chart = *outcome.chart;
    }
    return plan;
}

}  // namespace revo::reading
