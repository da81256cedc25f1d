// Every text the user reads, once: each code of the lower modules with what it names, and the
// exact text it becomes. The end-to-end scripts and users rely on these words.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "session/messages.h"
#include "session/shown_path.h"

namespace revo::session {
namespace {

using reading::Refusal;
using reading::RefusalCode;
using sky::SkyCode;
using sky::SkyFailure;
using store::RecordFileCode;

// Builds a failure for a table row. The detail is the library's or the system's own text, and rows
// whose code says everything leave it out.
SkyFailure Sky(SkyCode code, std::string detail = {}) {
    SkyFailure failure;
    failure.code = code;
    failure.detail = std::move(detail);
    return failure;
}

// The defaults, record -1 and field 0, are for codes whose message names neither. Otherwise record
// 0 is today's sky and higher records are the numbered ones, while fields 1 to 5 are year, month,
// day, hour and minute. So record 2 with field 3 reads 番号2の日.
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

// The record and the field choose the words at the front of the sentence, and the code chooses the
// rest. DateBeyondCount names the record only, because the sum of all five fields is too large and
// no single one can be blamed. PartnerNotANumber names the first person although its record and
// field keep their defaults.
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
    // The whole text is compared, down to the punctuation, so a change of wording in the messages
    // has to be made in these rows too.
    for (const RefusalText& c : cases) EXPECT_EQ(RefusalMessage(c.refusal), c.text);
}

// The rows share one sentence, with the cause in full-width brackets at its end. Only
// LibraryNotLoaded adds a second sentence with advice, since installing the package or switching
// the setting off is something the user can do. EphemerisFailed appears twice: with the library's
// words, and without any, where the text says that the cause is unknown.
TEST(Messages, PreciseSkyThatHasNoChart) {
    // The struct has no name, which is why the loop below takes its rows as const auto&.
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
        {Sky(SkyCode::NotBuiltIn),
         "精密暦でこの日時の星の位置を計算できません（この版のプログラムには精密暦が組み込まれて"
         "いません）。"},
        // The library could not be loaded: the system's words, and what to do.
        {Sky(SkyCode::LibraryNotLoaded, "libswe.so.2.0: cannot open shared object file"),
         "精密暦でこの日時の星の位置を計算できません（精密暦のライブラリlibsweを読み込めません："
         "libswe.so.2.0: cannot open shared object file）。パッケージlibswe2.0を入れるか、"
         "設定で精密暦を外してください。"},
    };
    for (const auto& c : cases) EXPECT_EQ(PreciseSkyMessage(c.failure), c.text);

    // A reading without a precise sky says why the sky has none.
    Refusal noSky = Refused(RefusalCode::NoSky, 1);
    // The helper has no parameter for the cause, so it is put in afterwards.
    noSky.cause = Sky(SkyCode::MonthOutOfRange);
    // The two functions are compared with each other because the wording is already fixed by the
    // table above. The cause's text has to come through unchanged, without the number of record 1
    // in front.
    EXPECT_EQ(RefusalMessage(noSky), PreciseSkyMessage(noSky.cause));
}

// Builds a failed write: the step that failed, the errno value and the system's words for it. Rows
// for obstacles that the program found by itself leave the last two at their defaults.
WriteFailure Write(WriteCode code, int error = 0, std::string detail = {}) {
    WriteFailure failure;
    failure.code = code;
    failure.error = error;
    failure.detail = std::move(detail);
    return failure;
}

// The errno value can decide the reason ahead of the step: WriteFailed with ENOSPC speaks of a
// full disk, and CannotCreate with EACCES of a folder that cannot be written to. The reasons carry
// no full stop, because the longer messages below put them after 理由： and close the sentence
// themselves; one added here would appear twice there.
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
        // The Windows ports give a code's number where the system has no words for it.
        {Write(WriteCode::WriteFailed, ENOSPC, "805306367"),
         "ディスクがいっぱいです（エラー 805306367）"},
        {Write(WriteCode::HasOtherNames),
         "このファイルにはほかの名前（ハードリンク）もあり、書き換えるとそちらの中身も変わるため"
         "書き換えません"},
    };
    for (const auto& c : cases) EXPECT_EQ(WriteFailureReason(c.failure), c.text);
}

// A reason made of digits only is a bare error code and gets the word エラー in front, so that 1234
// does not stand in a message unexplained. Words from the system pass through as they are.
TEST(Messages, TheSystemsReasonOrItsCodeAsAnError) {
    EXPECT_EQ(SystemReasonText("Access is denied."), "Access is denied.");
    EXPECT_EQ(SystemReasonText("1234"), "エラー 1234");
    EXPECT_EQ(SystemReasonText(""), "");
    // The code goes through the same rule when it stands inside a longer message: 1407 appears in
    // the brackets as エラー 1407.
    EXPECT_EQ(WindowNotCreatedMessage("1407"), "ウィンドウを作れませんでした（エラー 1407）。");
}

// The name is for the codes that tell of a file found under another spelling, and the cause is for
// those that pass on a failed write. The other rows need the code alone.
store::RecordFileFailure RecordFileFailed(RecordFileCode code, std::string name = {},
                                          WriteFailure cause = {}) {
    store::RecordFileFailure failure;
    failure.code = code;
    failure.name = std::move(name);
    failure.cause = std::move(cause);
    return failure;
}

// KeepFailed and SaveFailed put the cause on a line of its own after 理由：. SaveFailed then adds
// advice that depends on the cause: a full disk asks for space, a missing folder asks to be
// checked, and a folder of the same name asks to be renamed. A new write code therefore needs a
// look at its advice as well as its reason.
TEST(Messages, RecordFile) {
    // The struct's text is the complete message, line breaks included, so a row also fixes where
    // the reason and the advice begin.
    const struct {
        store::RecordFileFailure failure;
        std::string text;
    } cases[] = {
        {RecordFileFailed(RecordFileCode::Missing), "astrodata.datがありません"},
        {RecordFileFailed(RecordFileCode::IsFolder),
         "astrodata.datはファイルではなくフォルダーです。記録を読み込まず、保存もしません。"
         "フォルダーの名前を変えてから、プログラムを起動し直してください。"},
        {RecordFileFailed(RecordFileCode::IsOther),
         "astrodata.datは通常のファイルではありません（名前付きパイプなど）。記録を読み込まず、"
         "保存もしません。取り除いてから、プログラムを起動し直してください。"},
        {RecordFileFailed(RecordFileCode::Unreadable),
         "astrodata.datを読み込めませんでした。ファイルを読み取れるか確かめて、"
         "プログラムを起動し直してください。"},
        {RecordFileFailed(RecordFileCode::TooLarge),
         "astrodata.datが大きすぎて（1 MiBを超えています）、6件の記録を読み取れませんでした。"
         "ファイルはそのまま残し、記録は保存しません。"},
        {RecordFileFailed(RecordFileCode::NotReplaced),
         "astrodata.datを読み込めなかったため、上書きしないよう記録は保存していません。"
         "ファイルを確かめてから、プログラムを起動し直してください。"},
        {RecordFileFailed(RecordFileCode::NotAFileAnyMore),
         "astrodata.datが通常のファイルではなくなっているため、記録を保存していません。"},
        {RecordFileFailed(RecordFileCode::NotAFileUnderOtherCase, "ASTRODATA.DAT"),
         "astrodata.datを探すと、大文字と小文字だけが違う「ASTRODATA.DAT」が見つかりましたが、"
         "通常のファイルではないため、記録を保存していません。"},
        {RecordFileFailed(RecordFileCode::KeepFailed, {},
                          Write(WriteCode::CannotCreate, EACCES, "Permission denied")),
         "astrodata.datの元の内容をastrodata.dat.bakに残せなかったため、記録を保存していません。"
         "\n理由：フォルダーに書き込めません（Permission denied）。"},
        {RecordFileFailed(RecordFileCode::SaveFailed, {},
                          Write(WriteCode::WriteFailed, ENOSPC, "No space left on device")),
         "記録をastrodata.datに保存できませんでした。\n理由：ディスクがいっぱいです（No space "
         "left on device）。\nディスクの空きを作ってから、もう一度試してください。"},
        // A step that failed before any system call: its own words, without brackets.
        {RecordFileFailed(RecordFileCode::SaveFailed, {}, Write(WriteCode::NoFolder)),
         "記録をastrodata.datに保存できませんでした。\n理由：保存先のフォルダーがありません。"
         "\nフォルダーがあるか確かめてください。"},
        // A name the record file's own: the advice is about what stands under it.
        {RecordFileFailed(RecordFileCode::SaveFailed, {}, Write(WriteCode::FolderOfTheName)),
         "記録をastrodata.datに保存できませんでした。\n理由：同じ名前のフォルダーがあります。"
         "\n同じ名前のものの名前を変えてください。"},
    };
    for (const auto& c : cases) EXPECT_EQ(RecordFileMessage(c.failure), c.text);
}

// The question of a close whose save failed: why, and what closing now loses.
TEST(Messages, CloseWithoutSavingSaysWhyAndAsks) {
    const store::RecordFileFailure failure = RecordFileFailed(
        RecordFileCode::SaveFailed, {}, Write(WriteCode::WriteFailed, ENOSPC, "No space left"));
    // The question is the save's own message with one more line, so the user reads the same reason
    // as after an ordinary save. Building the expectation from RecordFileMessage keeps that
    // wording fixed in one place, the table above.
    EXPECT_EQ(CloseWithoutSavingQuestion(failure),
              RecordFileMessage(failure) +
                  "\n終了すると、入力した記録は失われます。保存せずに終了しますか？");
}

// These notices follow a save that worked, so they tell what became of the earlier file. Except
// for Kept::No, each one names the .bak copy and then says that the records were saved. The link's
// notice also says that the file it pointed to was left alone, since only the link in this folder
// is replaced.
TEST(Messages, RecordFileKeptBeforeASave) {
    using store::Kept;
    using store::Saved;
    // The text is optional because the ordinary save has nothing to tell; std::nullopt means that
    // no notice is shown at all.
    const struct {
        Saved saved;
        std::optional<std::string> text;
    } cases[] = {
        {Saved{Kept::No, ""}, std::nullopt},
        {Saved{Kept::Changed, ""},
         "astrodata.datが、読み込んだ後にほかのプログラムで変更されていました。"
         "そのファイルをastrodata.dat.bakとして残してから、記録を保存しました。"},
        {Saved{Kept::Foreign, ""},
         "astrodata.datに、このプログラムがそのままの形で書き戻せない内容（Shift-JISでない文字、"
         "UTF-8の文字、6件より後の内容など）がありました。元のファイルをastrodata.dat.bakとして"
         "残してから、記録を保存しました。"},
        {Saved{Kept::Link, ""},
         "astrodata.datは、ほかの場所のファイルを指すリンクでした。リンク先の内容を"
         "astrodata.dat.bakとして残し、リンクをこのフォルダーのastrodata.datに置き換えて記録を"
         "保存しました。リンク先のファイルは変えていません。"},
        {Saved{Kept::OtherCase, "ASTRODATA.DAT"},
         "astrodata.datを探すと、大文字と小文字だけが違う「ASTRODATA.DAT」が見つかりました"
         "（名前が違うため、その記録は読み込んでいません）。そのファイルをastrodata.dat.bakとして"
         "残してから、記録を保存しました。"},
    };
    for (const auto& c : cases) EXPECT_EQ(RecordFileNotice(c.saved), c.text);
}

TEST(Messages, SettingsFile) {
    using store::SettingsFileCode;
    // Settings failures are built only in this test, so the helper is a local lambda. It takes no
    // name, as none of the rows below needs one.
    const auto failed = [](SettingsFileCode code, WriteFailure cause = {}) {
        store::SettingsFileFailure f;
        f.code = code;
        f.cause = std::move(cause);
        return f;
    };
    // The wording follows that of the record file, with rovovira.dat in place of astrodata.dat.
    // The failed save also says that the settings were not changed, before the advice that fits
    // the cause.
    const struct {
        store::SettingsFileFailure failure;
        std::string text;
    } cases[] = {
        {failed(SettingsFileCode::NotAFile),
         "rovovira.datが通常のファイルではない（フォルダーなど）ため、設定を保存していません。"},
        {failed(SettingsFileCode::Unreadable),
         "rovovira.datを読み込めないため、上書きしないよう設定を保存していません。"
         "ファイルを読み取れるか確かめてください。"},
        {failed(SettingsFileCode::KeepFailed,
                Write(WriteCode::CannotCreate, EACCES, "Permission denied")),
         "rovovira.datの元の内容をrovovira.dat.bakに残せなかったため、設定を保存していません。"
         "\n理由：フォルダーに書き込めません（Permission denied）。"},
        {failed(SettingsFileCode::SaveFailed,
                Write(WriteCode::WriteFailed, ENOSPC, "No space left on device")),
         "設定をrovovira.datに保存できませんでした。\n理由：ディスクがいっぱいです（No space "
         "left on device）。\n設定は変えていません。ディスクの空きを作ってから、もう一度試して"
         "ください。"},
    };
    for (const auto& c : cases) EXPECT_EQ(SettingsFileMessage(c.failure), c.text);

    // A value left at its defaults stands for a save that had no earlier file to keep, and gives
    // no notice.
    EXPECT_EQ(SettingsFileNotice({}), std::nullopt);
    // The first member says that the earlier file was kept. Without a name, the reason given is
    // content that the program cannot write back as it was.
    EXPECT_EQ(SettingsFileNotice({true, ""}),
              "rovovira.datに、このプログラムがそのままの形で書き戻せない内容（数値でない値、"
              "7つより後の値、Shift-JISでない文字など）がありました。元のファイルを"
              "rovovira.dat.bakとして残してから、設定を保存しました。");
    // With a name, the reason changes to a file whose name differs in case only, and the text says
    // that its settings were not read.
    EXPECT_EQ(SettingsFileNotice({true, "ROVOVIRA.DAT"}),
              "rovovira.datを探すと、大文字と小文字だけが違う「ROVOVIRA.DAT」が見つかりました"
              "（名前が違うため、その設定は読み込んでいません）。そのファイルをrovovira.dat.bak"
              "として残してから、設定を保存しました。");
}

// All three notices are asked for at once, which fixes their order as well as their words: the
// kept file, then the replaced link, then the browser that did not open.
TEST(Messages, DocumentWritten) {
    report::ReportWritten written;
    written.path = "/prog/aの運勢.htm";
    // Only the first letter differs, a against A. This is the name the existing file was found
    // under, and its .bak copy keeps that spelling.
    written.foundAs = "Aの運勢.htm";
    written.linkReplaced = true;
    written.browserAsked = false;
    const std::vector<std::string> notices = ReportNotices(written);
    // This has to be a fatal assertion, since the lines below index the vector and would read past
    // its end if a notice were missing.
    ASSERT_EQ(notices.size(), 3u);
    // The notices about files show the bare file name, although the path given was /prog/aの運勢.htm.
    // The browser notice shows the full path, because the user has to find the document by hand.
    EXPECT_EQ(notices[0],
              "「aの運勢.htm」と大文字と小文字だけが違う名前のファイル「Aの運勢.htm」がありました。"
              "そのファイルを「Aの運勢.htm.bak」として残してから、htm文書を書き出しました。");
    EXPECT_EQ(notices[1],
              "「aの運勢.htm」はほかのファイルを指すリンクでした。リンク先には書き込まず、"
              "リンクをhtm文書に置き換えました。");
    EXPECT_EQ(notices[2], NoBrowserMessage("/prog/aの運勢.htm"));
    // The notice above was compared with this function's result, so the words themselves are fixed
    // here.
    EXPECT_EQ(NoBrowserMessage("/prog/a.htm"),
              "htm文書を「/prog/a.htm」に書き出しましたが、ブラウザーで開けませんでした。"
              "このファイルをブラウザーで開いてください。");
    EXPECT_EQ(
        PopUpBlockedMessage("/Revororer/a.htm"),
        "htm文書を「/Revororer/a.htm」に書き出しましたが、ブラウザーが新しいタブを止めました。"
        "下のリンクから開いてください。");

    // A document written with nothing to tell.
    report::ReportWritten quiet;
    // Only the path is set. The defaults of the other members have to mean that nothing unusual
    // happened, or every ordinary document would bring up a notice.
    quiet.path = "/prog/a.htm";
    EXPECT_TRUE(ReportNotices(quiet).empty());
}

// Builds a failed report. The name is the unusable one for NameNotUsable and the file in the way
// for KeepFailed; the cause is the failed write behind KeepFailed and NotWritten.
report::ReportFailure ReportFailed(report::ReportCode code, std::string name = {},
                                   WriteFailure cause = {}) {
    report::ReportFailure failure;
    failure.code = code;
    failure.name = std::move(name);
    failure.cause = std::move(cause);
    return failure;
}

TEST(Messages, NoFileManagerSaysWhereTheFilesAre) {
    EXPECT_EQ(NoFileManagerMessage("/home/u/.local/share/revororer"),
              "ファイルマネージャーを開けませんでした。記録とhtm文書は、フォルダー"
              "「/home/u/.local/share/revororer」にあります。");
}

// The page: the records in the browser's own folder, and an import that could not replace them.
TEST(Messages, RecordsInTheBrowser) {
    // Converting to std::string makes the comparison one of characters; two plain char pointers
    // would be compared by address.
    EXPECT_EQ(std::string(kRecordsInBrowserText),
              "記録とhtm文書は、このブラウザーの中のフォルダー「Revororer」にあります。"
              "ほかの場所に残すときはastrodata.datを書き出し、別の記録を使うときはastrodata.datを"
              "読み込んでください。読み込むと、今の記録はastrodata.dat.bakとして残ります。");
    // The error value is 0 here, so nothing more exact than a failed write can be said, and the
    // detail in English does not appear in the text. Compare the ENOSPC rows above, where the
    // system's words are shown in brackets.
    EXPECT_EQ(ImportFailedMessage(Write(WriteCode::WriteFailed, 0, "The quota was exceeded.")),
              "astrodata.datを読み込めませんでした。\n理由：書き込みに失敗しました。"
              "\n今の記録はそのままです。もう一度試してください。");
    EXPECT_EQ(std::string(kNoBrowserFolderText),
              "このブラウザーはページにフォルダーを使わせないため、記録を読むことも残すことも"
              "できません。プライベートウィンドウでない、新しいChrome、Edge、Firefox、Safariで"
              "開いてください。");
}

// NoName and NameNotUsable do not mention the path, since no usable document name came about. The
// other codes open with the path, then give the reason and then the advice on separate lines.
TEST(Messages, DocumentNotWritten) {
    using report::ReportCode;
    // CannotCreate appears with three errno values and gets three reasons: EACCES an unwritable
    // folder, EILSEQ a name that is too long or has unusable characters, EROFS a read-only disk.
    // For a folder of the same name the advice offers a change of category too, which the record
    // file's message does not, as that file's name is fixed.
    const struct {
        report::ReportFailure failure;
        std::string text;
    } cases[] = {
        {ReportFailed(ReportCode::NoName),
         "htm文書の名前が決まらないため、htm文書を書き出せませんでした。"},
        {ReportFailed(ReportCode::NameNotUsable, "../x.htm"),
         "htm文書の名前「../x.htm」は使えないため、htm文書を書き出せませんでした。"
         "分類を変えてください。"},
        {ReportFailed(ReportCode::KeepFailed, "aの運勢.htm",
                      Write(WriteCode::CannotCreate, EACCES, "Permission denied")),
         "htm文書「/prog/a.htm」を書き出せませんでした。\n理由："
         "大文字と小文字だけが違う名前のファイル「aの運勢.htm」を「aの運勢.htm.bak」として"
         "残せませんでした。フォルダーに書き込めません（Permission denied）。\n"
         "フォルダーとファイルに書き込めるか確かめてください。"},
        // Each cause its own advice.
        {ReportFailed(ReportCode::NotWritten, "a.htm",
                      Write(WriteCode::WriteFailed, ENOSPC, "No space left on device")),
         "htm文書「/prog/a.htm」を書き出せませんでした。\n理由："
         "ディスクがいっぱいです（No space left on device）。\n"
         "ディスクの空きを作ってから、もう一度試してください。"},
        {ReportFailed(ReportCode::NotWritten, "a.htm", Write(WriteCode::NameTooLong)),
         "htm文書「/prog/a.htm」を書き出せませんでした。\n理由：ファイル名が長すぎます。\n"
         "分類を短くしてください。"},
        {ReportFailed(ReportCode::NotWritten, "a.htm",
                      Write(WriteCode::CannotCreate, EILSEQ, "Invalid or incomplete multibyte")),
         "htm文書「/prog/a.htm」を書き出せませんでした。\n理由：ファイル名が長すぎるか、使えない"
         "文字が含まれています（Invalid or incomplete multibyte）。\n"
         "分類を短くするか、ファイル名に使えない文字を除いてください。"},
        {ReportFailed(ReportCode::NotWritten, "a.htm", Write(WriteCode::NoFolder)),
         "htm文書「/prog/a.htm」を書き出せませんでした。\n理由：保存先のフォルダーがありません。"
         "\nフォルダーがあるか確かめてください。"},
        {ReportFailed(ReportCode::NotWritten, "a.htm", Write(WriteCode::FolderOfTheName)),
         "htm文書「/prog/a.htm」を書き出せませんでした。\n理由：同じ名前のフォルダーがあります。"
         "\n同じ名前のものの名前を変えるか、分類を変えてください。"},
        {ReportFailed(ReportCode::NotWritten, "a.htm",
                      Write(WriteCode::CannotCreate, EROFS, "Read-only file system")),
         "htm文書「/prog/a.htm」を書き出せませんでした。\n理由：読み取り専用のディスクです"
         "（Read-only file system）。\n書き込めるディスクのフォルダーを使ってください。"},
    };
    // The path is passed separately from the failure, so a row's name can differ from it: the
    // KeepFailed row has aの運勢.htm as its name and still opens with /prog/a.htm.
    for (const auto& c : cases) EXPECT_EQ(ReportFailedMessage("/prog/a.htm", c.failure), c.text);
}

// The lock that could not be taken: what stands in the way, the reason (the system's own words
// where it gave them, on Windows) and what to do.
TEST(MessagesTest, FolderLockFailedNamesTheLockAndTheReason) {
    // The common beginning ends right after 理由：, so each expectation below adds only the reason
    // and the advice.
    const std::string start =
        "このフォルダー（/prog）をほかのRevororer♪が使っていないか確かめられないため、起動できま"
        "せん。\n「/prog/.revororer.lock」を使えません。理由：";
    const std::string removeIt =
        "「/prog/.revororer.lock」を取り除いてから、起動し直してください。";
    // This advice is for an error of the disk, where removing the lock file would not help.
    const std::string checkIt = "フォルダーとディスクの状態を確かめてから、起動し直してください。";
    // Only one who may remove it is told to.
    const std::string askForIt =
        "「/prog/.revororer.lock」はこのユーザーでは取り除けません。フォルダーの持ち主か管理者に"
        "取り除いてもらってから、起動し直してください。";
    // Error 0 means that no system call failed: something other than a regular file stands under
    // the lock's name. The last flag says whether this user may remove it.
    EXPECT_EQ(FolderLockFailedMessage("/prog", "/prog/.revororer.lock", 0, true),
              start + "通常のファイルではありません。\n" + removeIt);
    EXPECT_EQ(FolderLockFailedMessage("/prog", "/prog/.revororer.lock", 0, false),
              start + "通常のファイルではありません。\n" + askForIt);
    // The expected words come from strerror, because they differ between C libraries. With EIO the
    // advice is to check the disk, even though the flag says the file could be removed.
    EXPECT_EQ(FolderLockFailedMessage("/prog", "/prog/.revororer.lock", EIO, true),
              start + std::strerror(EIO) + "。\n" + checkIt);
    // Words handed in take the place of strerror's. These already end in a full stop, so the
    // message must not add its own.
    EXPECT_EQ(FolderLockFailedMessage("/prog", "/prog/.revororer.lock", EACCES, true,
                                      "アクセスが拒否されました。"),
              start + "アクセスが拒否されました。\n" + removeIt);
    // The system's words keep their own full stop, and only one.
    EXPECT_EQ(
        FolderLockFailedMessage("/prog", "/prog/.revororer.lock", EIO, true, "Access denied.\r\n"),
        start + "Access denied.\n" + checkIt);
}

// The characters of UTF-8 text (a byte that starts no character counts as one).
std::size_t Characters(const std::string& text) {
    std::size_t count = 0;
    // A byte whose top two bits are 10 continues a character and is not counted. 星 is the bytes e6
    // 98 9f, of which only e6 counts, so it gives 1; a stray ff counts as 1 as well.
    for (unsigned char c : text) count += (c & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

// A long path in a message keeps its start and its file name, with 「…」 between, and never
// more than kShownPathLength characters, so that no message box grows beyond the screen.
TEST(ShownPath, LongPathsAreShortenedInTheMiddle) {
    // The start "/home/u/" has 8 bytes, and 8 + 4072 gives the 4,080.
    const std::string folder4080 = "/home/u/" + std::string(4072, 'd');  // 4,080 bytes
    // The string constructor can repeat only a single char, and 星 takes three bytes, so a lambda
    // called on the spot appends it 300 times: 300 characters, but 900 bytes.
    const std::string kanjiFolder = "/データ/" + [] {
        std::string s;
        for (int i = 0; i < 300; ++i) s += "星";
        return s;
    }();
    // Longer than kShownNameLength, so that the file name itself has to be cut and not just the
    // folders before it.
    const std::string longName(150, 'n');
    struct Case {
        const char* what;
        std::string path;
        std::string start;  // what the shown path begins with
        std::string end;    // and ends with
    };
    // The end expected in each row shows what is kept after the cut: the whole file name with its
    // separator if it is short, otherwise its last kShownNameLength characters. In the row without
    // a separator the entire text counts as the name, so the end is kShownNameLength - 1 letters a
    // and the b. The vector is not const because the Windows row is added below.
    std::vector<Case> cases = {
        {"a folder of 4,080 bytes", folder4080, "/home/u/ddd", "d"},
        {"its lock file", folder4080 + "/.revororer.lock", "/home/u/ddd", "d…/.revororer.lock"},
        {"a document in a folder of kanji", kanjiFolder + "/花子の運勢.htm", "/データ/星星",
         "星…/花子の運勢.htm"},
        {"a file name that is long too", "/f/" + std::string(300, 'x') + "/" + longName, "/f/xx",
         "x…" + std::string(kShownNameLength, 'n')},
        {"no separator at all", std::string(500, 'a') + "b", "aaa",
         "a…" + std::string(kShownNameLength - 1, 'a') + "b"},
    };
#ifdef _WIN32
    // The backslash separates folders only on Windows, so this row would not hold on other
    // systems.
    cases.push_back({"a Windows path", "C:\\Users\\" + std::string(300, 'x') + "\\astrodata.dat",
                     "C:\\Users\\x", "x…\\astrodata.dat"});
#endif
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string shown = ShownPath(c.path);
        // Equality, not just an upper limit: a shortened path uses all the room it has, with the
        // ellipsis counted as one character.
        EXPECT_EQ(Characters(shown), kShownPathLength);
        EXPECT_TRUE(shown.starts_with(c.start)) << shown;
        EXPECT_TRUE(shown.ends_with(c.end)) << shown;
        // The first and the last ellipsis found are at the same place, so a path is not cut twice.
        EXPECT_EQ(shown.find("…"), shown.rfind("…"));
        // Characters are never cut in two: the start is the path's own start.
        const std::string head = shown.substr(0, shown.find("…"));
        EXPECT_TRUE(c.path.starts_with(head));
    }
    // A path of at most kShownPathLength characters, however many bytes, is shown as it is.
    for (const std::string& path :
         {std::string("/home/u/記録/花子の運勢.htm"), std::string(kShownPathLength, 'p'),
          "/" + std::string("\xe6\x98\x9f") + std::string(kShownPathLength - 2, 'p'),
          std::string("/bytes/\xff\xfe/not/utf8"), std::string()}) {
        // The limit counts characters, not bytes. The third path has 1 + 1 + (kShownPathLength -
        // 2) characters, which is just the limit, but two bytes more because 星 takes three; it has
        // to stay whole. Bytes that are not UTF-8 also come back unchanged.
        EXPECT_EQ(ShownPath(path), path);
    }
}

// The chart's module could not be loaded: what cannot be done, the module's file with the
// system's reason, and what to do (an SVG can still be a PNG).
TEST(Messages, ChartsModuleThatCannotBeLoaded) {
    const std::string file = "/usr/lib/x86_64-linux-gnu/revororer/revororer-chart-output.so";
    // The path is short enough to be shown whole, so it can be put into the expected text as it
    // is. Printing has no substitute, and the only advice is to install the program again.
    EXPECT_EQ(ChartOutputMissingMessage(ChartOutputUse::Print, file, "No such file"),
              "図を印刷できません。\n理由：印刷とSVGの保存に使うプログラムの部品（" + file +
                  "）を読み込めませんでした（No such file）。\nRevororer♪を入れ直してください。");
    // For an SVG the reason is the same, but the advice offers PNG first, which works without the
    // module that failed to load.
    EXPECT_EQ(
        ChartOutputMissingMessage(ChartOutputUse::Svg, file, "No such file"),
        "図をSVGで保存できません。\n理由：印刷とSVGの保存に使うプログラムの部品（" + file +
            "）を読み込めませんでした（No such file）。\nPNGで保存するか、Revororer♪を入れ直して"
            "ください。");
}

// The messages that name a folder or a file show the path shortened, whatever its length.
TEST(Messages, LongPathsKeepEveryMessageShort) {
    const std::string folder = "/home/u/" + std::string(4072, 'd');
    const std::string lock = folder + "/.revororer.lock";
    // Only the code and the name are set; the write failure inside keeps its defaults, as this
    // test looks at the length of the message and not at its reason.
    report::ReportFailure notWritten;
    notWritten.code = report::ReportCode::NotWritten;
    notWritten.name = "花子の運勢.htm";
    // The checks after the loop pick texts[1] and texts[3] by position, so a new message belongs
    // at the end of this list. EACCES with the flag set makes the lock's message give the advice
    // to remove the file, which names its path once more.
    const std::vector<std::string> texts = {
        FolderInUseMessage(folder),
        FolderLockFailedMessage(folder, lock, EACCES, true),
        ReportFailedMessage(folder + "/花子の運勢.htm", notWritten),
        NoBrowserMessage(folder + "/花子の運勢.htm"),
        NoFileManagerMessage(folder),
        ChartNotSavedMessage(folder + "/花子の運勢.png", std::nullopt),
        ChartNotPrintedMessage(folder + "/花子の運勢.pdf"),
        ChartOutputMissingMessage(ChartOutputUse::Print, folder + "/revororer-chart-output.so",
                                  "cannot open shared object file"),
    };
    for (const std::string& text : texts) {
        // The lock's message names three paths, the others one or two.
        EXPECT_LT(Characters(text), 3 * kShownPathLength + 150) << text;
        // Each message has to contain an ellipsis, which shows that its path really went through
        // the shortening.
        EXPECT_NE(text.find("…"), std::string::npos) << text;
    }
    // The name of the lock file has to survive the cut in the advice as well, or the user would
    // not know which file to remove.
    EXPECT_NE(texts[1].find("…/.revororer.lock」を取り除いてから"), std::string::npos) << texts[1];
    // In the same way the document's own name stays readable, directly after the ellipsis and
    // before the rest of the sentence.
    EXPECT_NE(texts[3].find("…/花子の運勢.htm」に書き出しましたが"), std::string::npos) << texts[3];
}

}  // namespace
}  // namespace revo::session
