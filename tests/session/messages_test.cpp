// Every text the user reads, once: each code of the lower modules with what it names, and the
// exact text it becomes. The end-to-end scripts and users rely on these words.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "session/messages.h"

namespace revo::session {
namespace {

using reading::Refusal;
using reading::RefusalCode;
using sky::SkyCode;
using sky::SkyFailure;

SkyFailure Sky(SkyCode code, std::string detail = {}) {
    SkyFailure failure;
    failure.code = code;
    failure.detail = std::move(detail);
    return failure;
}

Refusal Refused(RefusalCode code, int record = -1, int field = 0) {
    Refusal refusal;
    refusal.code = code;
    refusal.record = record;
    refusal.field = field;
    return refusal;
}

struct RefusalText {
    Refusal refusal;
    const char* text;
};

TEST(Messages, RefusalsOfAReading) {
    const RefusalText cases[] = {
        {Refused(RefusalCode::NothingChosen),
         "番号ボタンで記録を選んでから「htm文書出力」を押してください。"},
        {Refused(RefusalCode::NotANumber, 0, 1), "今日の星回りの年に数値を入力してください。"},
        {Refused(RefusalCode::NotANumber, 0, 5), "今日の星回りの分に数値を入力してください。"},
        {Refused(RefusalCode::NotANumber, 0, 4), "今日の星回りの時に数値を入力してください。"},
        {Refused(RefusalCode::NotANumber, 2, 3), "番号2の日に数値を入力してください。"},
        {Refused(RefusalCode::TooLargeToCompute, 0, 3),
         "今日の星回りの日には計算できる大きさの数値を入力してください。"},
        {Refused(RefusalCode::TooLargeToCompute, 3, 4),
         "番号3の時には計算できる大きさの数値を入力してください。"},
        {Refused(RefusalCode::TooLargeToCompute, 6, 5),
         "番号6の分には計算できる大きさの数値を入力してください。"},
        {Refused(RefusalCode::MonthOutOfRange, 0, 2),
         "今日の星回りの月には0から12までの数値を入力してください。"},
        {Refused(RefusalCode::MonthOutOfRange, 3, 2),
         "番号3の月には0から12までの数値を入力してください。"},
        {Refused(RefusalCode::DateBeyondCount, 3),
         "番号3の日時が大きすぎて計算できません。年月日時分を確かめてください。"},
        {Refused(RefusalCode::NotStorable, 4, 1),
         "番号4の年の数値が大きすぎて保存できません。小さな数値を入力してください。"},
        {Refused(RefusalCode::NotStorable, 6, 3),
         "番号6の日の数値が大きすぎて保存できません。小さな数値を入力してください。"},
        {Refused(RefusalCode::NotStorable, 5, 5),
         "番号5の分の数値が大きすぎて保存できません。小さな数値を入力してください。"},
        {Refused(RefusalCode::PartnerNotANumber),
         "相性診断の1人目の番号に数値を入力してください。"},
    };
    for (const RefusalText& c : cases) EXPECT_EQ(RefusalMessage(c.refusal), c.text);
}

TEST(Messages, PreciseSkyThatHasNoChart) {
    const struct {
        SkyFailure failure;
        const char* text;
    } cases[] = {
        {Sky(SkyCode::DateNotANumber),
         "精密暦でこの日時の星の位置を計算できません（日時が数値ではありません）。"},
        {Sky(SkyCode::MonthOutOfRange),
         "精密暦でこの日時の星の位置を計算できません（月が0から12の範囲にありません）。"},
        {Sky(SkyCode::FarBeyondCalendar),
         "精密暦でこの日時の星の位置を計算できません（日時が暦の範囲を大きく外れています）。"},
        {Sky(SkyCode::ResultNotANumber),
         "精密暦でこの日時の星の位置を計算できません（計算結果が数値になりません）。"},
        // The library's own words, untranslated.
        {Sky(SkyCode::EphemerisFailed, "jd 2999999.5 outside Moshier's range"),
         "精密暦でこの日時の星の位置を計算できません（jd 2999999.5 outside Moshier's range）。"},
        {Sky(SkyCode::EphemerisFailed),
         "精密暦でこの日時の星の位置を計算できません（原因不明のエラー）。"},
    };
    for (const auto& c : cases) EXPECT_EQ(PreciseSkyMessage(c.failure), c.text);

    // A reading without a precise sky says why the sky has none.
    Refusal noSky = Refused(RefusalCode::NoSky, 1);
    noSky.cause = Sky(SkyCode::MonthOutOfRange);
    EXPECT_EQ(RefusalMessage(noSky), PreciseSkyMessage(noSky.cause));
}

}  // namespace
}  // namespace revo::session
