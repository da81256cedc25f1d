#include "reading/reading.h"

#include <cmath>

namespace revo::reading {

namespace {

Refusal Refuse(RefusalCode code, int record, int field) {
    Refusal refusal;
    refusal.code = code;
    refusal.record = record;
    refusal.field = field;
    return refusal;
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
Outcome<sky::DateTime, Refusal> NumbersOf(const ChartValues& values, int record) {
    double n[5];
    for (int k = 0; k < 5; ++k) {
        const int field = k + 1;
        const std::optional<double> number = values[k].toNumber();
        if (!number) {
            return Refuse(RefusalCode::NotANumber, record, field);
        }
        if (!std::isfinite(*number)) {
            return Refuse(RefusalCode::TooLargeToCompute, record, field);
        }
        if (field == 2) {
            const double m = RoundHalfEven(*number);
            if (m < 0 || m > 12) {
                return Refuse(RefusalCode::MonthOutOfRange, record, field);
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
Outcome<double, Refusal> PassRecord(int pass, const Selection& sel) {
    if (!sel.compatibilityRequested) return sel.chosenRecord;
    if (pass == 2) return static_cast<double>(static_cast<float>(sel.secondPartner + 1.0f)) - 1;
    const std::optional<double> first = sel.firstPartner.toNumber();
    if (!first) {
        return Refuse(RefusalCode::PartnerNotANumber, -1, 0);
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

Outcome<Pass, Refusal> PlanPass(int pass, const Selection& sel, const Today& today,
                                const RecordStore& store, const sky::Zone& zone,
                                const PassPlan* previous) {
    auto chosen = PassRecord(pass, sel);
    if (!chosen) return std::move(chosen).failure();
    Pass p;
    p.chosen = *chosen;
    if (previous) {
        p.plan.values = previous->values;
        p.plan.dateTime = previous->dateTime;
    }

    Load load = LoadRecord(p.chosen, today, store);
    if (load.record < 0 && !sel.compatibilityRequested) {
        return Refuse(RefusalCode::NothingChosen, -1, 0);
    }
    if (load.record >= 0) {
        auto converted = NumbersOf(load.values, load.record);
        if (!converted) return std::move(converted).failure();
        p.plan.values = std::move(load.values);
        p.plan.dateTime = *converted;
    }
    p.plan.record = load.record;
    p.plan.label = std::move(load.label);

    p.plan.chart.time = sky::ComputeTimeBase(p.plan.dateTime, zone);
    // A date so far out that the day count overflows has no sky. Values kept from the previous
    // pass were checked there (and the zero date has a sky).
    if (load.record >= 0 && (!std::isfinite(p.plan.chart.time.daysFromEpoch) ||
                             !std::isfinite(p.plan.chart.time.yearsFromEpoch))) {
        return Refuse(RefusalCode::DateBeyondCount, load.record, 0);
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
                return Refuse(RefusalCode::NotStorable, r, f);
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
    if (!first) return std::move(first).failure();
    plan.passes[0] = std::move(first->plan);
    auto second = PlanPass(2, sel, today, store, zone, &plan.passes[0]);
    if (!second) return std::move(second).failure();
    plan.passes[1] = std::move(second->plan);
    plan.chosenRecordAfter = second->chosen;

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
        auto chart = sky::ComputeChart(p.dateTime, zone, p.chart.time, kind);
        if (!chart) {
            Refusal refusal = Refuse(RefusalCode::NoSky, p.record, 0);
            refusal.cause = std::move(chart).failure();
            return refusal;
        }
        p.chart = *chart;
    }
    return plan;
}

}  // namespace revo::reading
