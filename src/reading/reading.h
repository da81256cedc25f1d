// What a press of the report button reads: the record store, the selection state, and the
// choice of the record of each of the two passes.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <variant>

#include "sky/sky.h"
#include "value/value.h"

namespace revo::reading {

inline constexpr const char* kTodayLabel = "今日の星回り";

// Records 1..6 (index 0 unused): BirthData[r][f] with f = 1 year .. 5 minute (index 0 unused);
// a cell is empty (never set) or a number.
struct RecordStore {
    std::array<std::array<std::optional<double>, 6>, 7> BirthData{};
    std::array<std::string, 7> RecordLabel{};
    bool operator==(const RecordStore&) const = default;
};

// Record 0's values Ye, Mo, Da, Ho, Minu: the texts of its boxes.
using Today = std::array<std::string, 5>;

struct Selection {
    double ast = 0;  // chosen record + 1 (1 = record 0 .. 7 = record 6); 0 = none chosen
    int ast0 = 0;    // 1 = the next reading compares two records
    Value ast1 = Value::number(1);  // first partner: Combo1's text when Command8 was pressed
    float ast2 = 0;                 // second partner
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
    std::string LabelA;
    std::string LabelB;   // empty in a single reading
    double astAfter = 0;  // ast when the reading ends
};

// A reading that cannot be made, with a Japanese message that says what to fix.
struct Refusal {
    enum class Why {
        NotANumber,
        MonthOutOfRange,
        PartnerNotANumber,
        NothingChosen,
        NoSky,
        NotStorable  // a record's number that the record file could not hold as itself
    };
    Why why = Why::NothingChosen;
    int record = -1;  // the record whose value is wrong, -1 when none
    int field = 0;    // 1 year .. 5 minute, 0 when none
    std::string message;
};

using PlanOutcome = std::variant<ReadingPlan, Refusal>;

// Chooses the record of both passes and computes both charts; nothing is computed on input
// that cannot be read. Every reading saves records 1..6, so a number of any of them that the
// record file cannot hold as itself (1e400 stores infinity) refuses the reading too.
PlanOutcome PlanReading(const Selection& sel, const Today& today, const RecordStore& store,
                        const sky::Zone& zone, sky::SkyKind kind = sky::SkyKind::Model);

}  // namespace revo::reading
