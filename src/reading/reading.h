// What a press of the report button reads: the record store, the selection state, and the
// choice of the record of each of the two passes.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "sky/sky.h"
#include "value/outcome.h"
#include "value/value.h"

namespace revo::reading {

inline constexpr const char* kTodayLabel = "今日の星回り";

// The fields of a record, as the record store and the record file number them: the label, then
// the five numbers of the birth moment in local time.
enum Field : int { kLabel = 0, kYear = 1, kMonth, kDay, kHour, kMinute };

// The person records 1..6 (index 0, today's sky, is not kept here). birthNumbers[r][f] holds
// field f = kYear .. kMinute of record r (index 0 unused); a cell is empty (the program never
// received it) or a number.
struct RecordStore {
    std::array<std::array<std::optional<double>, 6>, 7> birthNumbers{};
    std::array<std::string, 7> labels{};
    bool operator==(const RecordStore&) const = default;
};

// Record 0, the present moment: the texts of its year, month, day, hour and minute boxes as
// typed; a reading converts them.
using Today = std::array<std::string, 5>;

// No record chosen yet: no record file was read and no record button pressed.
inline constexpr double kNoRecord = -1;

// What the next press of the report button reads.
struct Selection {
    // The record of a single reading: 0 today's sky, 1..6 a person. A compatibility reading
    // leaves its second partner's number here, which may have a fraction (a partner of 1.5
    // reads record 2, rounded half to even, and so does the next single reading).
    double chosenRecord = kNoRecord;
    // 相性診断 was pressed with two usable partners since the last reading.
    bool compatibilityRequested = false;
    // The first partner's selector text as it stood when 相性診断 was pressed, converted when
    // the reading starts; the number 1 until then.
    Value firstPartner = Value::number(1);
    // The second partner's number from the moment 相性診断 was pressed, in single precision:
    // that value decides the record, so a typed 2.50000001 counts as 2.5 and reads record 2.
    float secondPartner = 0;
};

// The five date-time values of a pass as the record holds them (texts for record 0).
using ChartValues = std::array<Value, 5>;

struct PassPlan {
    int record = -1;                   // the record loaded, -1 when nothing was loaded
    ChartValues values;                // ChartYear .. ChartMinute as held
    sky::DateTime dateTime;            // the same as numbers
    std::optional<std::string> label;  // the label loaded, if any
    sky::Chart chart;                  // the sky of this pass
};

struct ReadingPlan {
    bool compatibility = false;
    std::array<PassPlan, 2> passes;
    std::string firstLabel;   // the record of a single reading, or the first partner
    std::string secondLabel;  // the second partner; empty in a single reading
    // The chosen record once the reading is over: a compatibility reading leaves its second
    // partner chosen, so the next press without a record button reads that partner alone.
    double chosenRecordAfter = kNoRecord;
};

// Why a reading cannot be made. The refusal names the record whose value is wrong (-1 when
// none) and its box (1 year .. 5 minute, 0 when none).
enum class RefusalCode {
    NotANumber,         // a value that is no number
    TooLargeToCompute,  // a number so large that it is infinite
    MonthOutOfRange,    // a month that, rounded, lies outside 0..12
    DateBeyondCount,    // a date so far out that its day count overflows (no box named)
    PartnerNotANumber,  // the first partner of a compatibility reading
    NothingChosen,      // no record chosen yet
    NoSky,              // the chosen sky has none for the instant: the cause says why
    NotStorable         // a record's number that the record file could not hold as itself
};
struct Refusal : Failure<RefusalCode, sky::SkyFailure> {
    bool operator==(const Refusal&) const = default;
};
using PlanOutcome = Outcome<ReadingPlan, Refusal>;

// Chooses the record of both passes and computes both charts; nothing is computed on input
// that cannot be read. The day, hour and minute are read as they stand: 30 February counts on
// into March, day 0 back into the month before, and a record of zeros is the zero date. Every
// reading saves records 1..6, so a
// number of any of them that the record file cannot hold as itself (1e400 stores infinity) refuses
// the reading too.
PlanOutcome PlanReading(const Selection& sel, const Today& today, const RecordStore& store,
                        const sky::Zone& zone, sky::SkyKind kind = sky::SkyKind::Model);

}  // namespace revo::reading
