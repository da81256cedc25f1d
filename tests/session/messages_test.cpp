// Every text the user reads, once: each code of the lower modules with what it names, and the
// exact text it becomes. The end-to-end scripts and users rely on these words.
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "session/messages.h"

namespace revo::session {
namespace {

using reading::Refusal;
using reading::RefusalCode;
using sky::SkyCode;
using sky::SkyFailure;
using store::RecordFileCode;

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

WriteFailure Write(WriteCode code, int error = 0, std::string detail = {}) {
    WriteFailure failure;
    failure.code = code;
    failure.error = error;
    failure.detail = std::move(detail);
    return failure;
}

TEST(Messages, FailedWritesSayWhatWentWrongAndTheSystemsReason) {
    const struct {
        WriteFailure failure;
        const char* text;
    } cases[] = {
        {Write(WriteCode::WriteFailed, ENOSPC, "No space left on device"),
         "ディスクがいっぱいです（No space left on device）"},
        {Write(WriteCode::CannotCreate, EACCES, "Permission denied"),
         "フォルダーに書き込めません（Permission denied）"},
        {Write(WriteCode::CannotReplace, EXDEV, "Invalid cross-device link"),
         "ファイルを置き換えられません（Invalid cross-device link）"},
        {Write(WriteCode::RewriteFailed, EIO, "Input/output error"),
         "ディスクの読み書きに失敗しました。ファイルの中身が壊れているおそれがあります"
         "（Input/output error）"},
        {Write(WriteCode::WriteProtected), "ファイルが書き込み禁止になっています"},
        {Write(WriteCode::LinkInUnwritableFolder),
         "リンクになっていて、フォルダーに書き込めないため置き換えられません"},
    };
    for (const auto& c : cases) EXPECT_EQ(WriteFailureReason(c.failure), c.text);
}

TEST(Messages, RecordFile) {
    store::RecordFileFailure missing;
    missing.code = store::RecordFileCode::Missing;
    EXPECT_EQ(RecordFileMessage(missing), "astrodata.datがありません");

    store::RecordFileFailure full;
    full.code = store::RecordFileCode::SaveFailed;
    full.cause = Write(WriteCode::WriteFailed, ENOSPC, "No space left on device");
    EXPECT_EQ(RecordFileMessage(full),
              "記録をastrodata.datに保存できませんでした。ディスクがいっぱいです（No space left on "
              "device）");

    EXPECT_EQ(RecordFileNotice(store::Saved{}), std::nullopt);
    EXPECT_EQ(
        RecordFileNotice(store::Saved{store::Kept::OtherCase, "ASTRODATA.DAT"}),
        "astrodata.datを探すと、大文字と小文字だけが違う「ASTRODATA.DAT」が見つかりました"
        "（名前が違うため、その記録は読み込んでいません）。そのファイルをastrodata.dat.bakとして"
        "残してから、記録を保存しました。");
}

TEST(Messages, Document) {
    report::ReportWritten written;
    written.path = "/prog/aの運勢.htm";
    written.foundAs = "Aの運勢.htm";
    written.linkReplaced = true;
    written.browserAsked = false;
    const std::vector<std::string> notices = ReportNotices(written);
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[0],
              "「aの運勢.htm」と大文字と小文字だけが違う名前のファイル「Aの運勢.htm」がありました。"
              "そのファイルを「Aの運勢.htm.bak」として残してから、レポートを書き出しました。");
    EXPECT_EQ(notices[2], NoBrowserMessage("/prog/aの運勢.htm"));
    EXPECT_EQ(NoBrowserMessage("/prog/a.htm"),
              "レポートを「/prog/a.htm」に書き出しましたが、ブラウザーを開けませんでした。"
              "このファイルをブラウザーで開いてください。");

    report::ReportFailure failed;
    failed.code = report::ReportCode::NotWritten;
    failed.cause = Write(WriteCode::WriteFailed, ENOSPC, "No space left on device");
    EXPECT_EQ(ReportFailedMessage("/prog/a.htm", failed),
              "レポートファイル「/prog/a.htm」を書き出せませんでした。\n理由: "
              "ディスクがいっぱいです（No space left on device）\n"
              "分類を短くするか、フォルダーに書き込めるか、ディスクの空きを確かめてください。");
}

}  // namespace
}  // namespace revo::session
