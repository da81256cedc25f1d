/*
 * Turns failure codes, system errors and outcomes of saving into the Japanese sentences the window
 * shows. A failed write takes one path: CauseOf words the errno value or falls back on StepOf,
 * WriteFailureReason adds the system's own words, ReasonLine makes a sentence of it, and AdviceFor
 * supplies the remedy. The public functions wrap those pieces in a text for the record file, the
 * settings, the document or the chart. Functions that return an optional give an empty one when
 * there is nothing to tell. Nothing here keeps state or displays anything, so the functions can be
 * called in any order; the caller decides when a text is shown.
 */
#include "session/messages.h"

#include <cerrno>
#include <cstring>

#include "session/shown_path.h"

namespace revo::session {

// A const object at namespace scope is private to its source file unless it was declared extern
// before. The header included above does that for the constants declared there, so without that
// include session.cpp would not link against them.
const char* const kFirstPartnerNotANumber =
    "相性診断の1人目の番号に数値を入力してから、もう一度「相性診断」を押してください。";
const char* const kSecondPartnerNotANumber =
    "相性診断の2人目の番号に数値を入力してから、もう一度「相性診断」を押してください。";

#ifdef _WIN32
// FollowPreciseSky returns this text after it has set preciseSky to false, which is what makes the
// last sentence, that the usual calculation is used, true for the readings that follow.
const char* const kPreciseSkyNotBuiltIn =
    "rovovira.datの7番目の値が1で、精密な星の位置が選ばれていますが、"
    "Windows版のプログラムには精密暦（Swiss Ephemeris）が組み込まれていません。"
    "これまでどおりの計算で星の位置を求めます。";
#else
const char* const kPreciseSkyNotBuiltIn =
    "rovovira.datの7番目の値が1で、精密な星の位置が選ばれていますが、"
    "精密暦（Swiss Ephemeris）のライブラリlibsweが見つかりません。"
    "これまでどおりの計算で星の位置を求めます。"
    "精密暦を使うには、パッケージlibswe2.0を入れてください。";
#endif

namespace {

// Slot 0 is empty so that fields 1 to 5, year to minute, index the table directly.
constexpr const char* kFieldNames[6] = {"", "年", "月", "日", "時", "分"};

// Record 0 by its label, the others by their number.
std::string RecordName(int record) {
    return record == 0 ? std::string(reading::kTodayLabel) : "番号" + std::to_string(record);
}

std::string BoxName(int record, int field) {
    // Keeps the index inside the six names: a field outside 1 to 5 becomes 0 and adds no unit.
    // Record 2 with field 4 gives 「番号2の時」.
    const int f = field >= 1 && field <= 5 ? field : 0;
    return RecordName(record) + "の" + kFieldNames[f];
}

}  // namespace

// Most codes choose a reason here and share the sentence at the end. A library that cannot be
// loaded leaves the switch early, because its sentence ends with a remedy the others do not have.
std::string PreciseSkyMessage(const sky::SkyFailure& failure) {
    std::string reason;
    switch (failure.code) {
        case sky::SkyCode::DateNotANumber:
            reason = "日時が数値ではありません";
            break;
        case sky::SkyCode::MonthOutOfRange:
            reason = "月が0から12の範囲にありません";
            break;
        case sky::SkyCode::FarBeyondCalendar:
            reason = "日時が暦の範囲を大きく外れています";
            break;
        case sky::SkyCode::EphemerisFailed:
            // The detail stands in place of a reason here, so an empty one needs words of its own;
            // otherwise the brackets in the final sentence would hold nothing.
            reason = failure.detail.empty() ? std::string("原因不明のエラー") : failure.detail;
            break;
        case sky::SkyCode::ResultNotANumber:
            reason = "計算結果が数値になりません";
            break;
        case sky::SkyCode::NotBuiltIn:
            reason = "この版のプログラムには精密暦が組み込まれていません";
            break;
        case sky::SkyCode::LibraryNotLoaded:
            reason = "精密暦のライブラリlibsweを読み込めません";
            // Here the detail only adds to a reason that is complete without it, so the colon is
            // written only when something follows it.
            if (!failure.detail.empty()) reason += "：" + failure.detail;
            return "精密暦でこの日時の星の位置を計算できません（" + reason +
                   "）。パッケージlibswe2.0を入れるか、設定で精密暦を外してください。";
    }
    return "精密暦でこの日時の星の位置を計算できません（" + reason + "）。";
}

std::string RefusalMessage(const reading::Refusal& refusal) {
    using reading::RefusalCode;
    // Which members of the refusal are read depends on the code: record and field for a single
    // box, record alone where the text itself names the month or the whole date, cause for a
    // missing sky. Record 3 with field 1 and NotANumber gives 「番号3の年に数値を入力してください。」.
    switch (refusal.code) {
        case RefusalCode::NotANumber:
            return BoxName(refusal.record, refusal.field) + "に数値を入力してください。";
        case RefusalCode::TooLargeToCompute:
            return BoxName(refusal.record, refusal.field) +
                   "には計算できる大きさの数値を入力してください。";
        case RefusalCode::MonthOutOfRange:
            return RecordName(refusal.record) + "の月には0から12までの数値を入力してください。";
        case RefusalCode::DateBeyondCount:
            return RecordName(refusal.record) +
                   "の日時が大きすぎて計算できません。年月日時分を確かめてください。";
        case RefusalCode::PartnerNotANumber:
            // Session hands the first partner on as text but the second as a float it has already
            // checked, and this text accordingly names the first.
            return "相性診断の1人目の番号に数値を入力してください。";
        case RefusalCode::NothingChosen:
            return "番号ボタンで記録を選んでから「htm文書出力」を押してください。";
        case RefusalCode::NoSky:
            return PreciseSkyMessage(refusal.cause);
        case RefusalCode::NotStorable:
            return BoxName(refusal.record, refusal.field) +
                   "の数値が大きすぎて保存できません。小さな数値を入力してください。";
    }
    // Reached only by a value that no case names. Without a default label, a compiler that checks
    // switches over enums can point out a newly added code that still lacks its text.
    return {};
}

namespace {

// A failed system call in the user's terms, where its errno value says something they can act
// on; `fallback` otherwise.
std::string CauseOf(int error, const char* fallback) {
    // An error of 0, meaning no system call failed, matches no case and so gives the fallback, as
    // does an errno value without words here.
    switch (error) {
        case EACCES:
        case EPERM:
            return "フォルダーに書き込めません";
        case EROFS:
            return "読み取り専用のディスクです";
        // A used-up quota is told as a full disk. EDQUOT is not defined on every platform, hence
        // the #ifdef around its label. AdviceFor groups the same values, and the two lists should
        // change together so that the advice fits the reason.
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return "ディスクがいっぱいです";
        case EIO:
            return "ディスクの読み書きに失敗しました";
        case ENAMETOOLONG:
        case EINVAL:
        case EILSEQ:
            return "ファイル名が長すぎるか、使えない文字が含まれています";
        default:
            return fallback;
    }
}

// The words for the step of a write that failed.
const char* StepOf(WriteCode code) {
    // These phrases carry no closing full stop: WriteFailureReason may add to them, and ReasonLine
    // ends the sentence.
    switch (code) {
        case WriteCode::NoName:
            return "ファイル名がありません";
        case WriteCode::NameTooLong:
            return "ファイル名が長すぎます";
        case WriteCode::NoFolder:
            return "保存先のフォルダーがありません";
        case WriteCode::FolderOfTheName:
            return "同じ名前のフォルダーがあります";
        case WriteCode::OtherOfTheName:
            return "同じ名前の、通常のファイルではないもの（名前付きパイプなど）があります";
        case WriteCode::WriteProtected:
            return "ファイルが書き込み禁止になっています";
        case WriteCode::CannotCreate:
            return "ファイルを作れません";
        // Both codes share these words; the difference, that a failed rewrite may have damaged the
        // file, is added by WriteFailureReason.
        case WriteCode::WriteFailed:
        case WriteCode::RewriteFailed:
            return "書き込みに失敗しました";
        case WriteCode::NotOnDisk:
            return "ディスクに書き込めませんでした";
        case WriteCode::CannotReplace:
            return "ファイルを置き換えられません";
        case WriteCode::LinkInUnwritableFolder:
            return "リンクになっていて、フォルダーに書き込めないため置き換えられません";
        case WriteCode::CannotOpen:
            return "ファイルを開けません";
        case WriteCode::NotARegularFile:
            return "通常のファイルではありません";
        case WriteCode::HasOtherNames:
            return "このファイルにはほかの名前（ハードリンク）もあり、書き換えるとそちらの中身も"
                   "変わるため書き換えません";
        case WriteCode::CannotReserveSpace:
            return "ディスクの空きを確保できません";
        case WriteCode::CannotOpenOriginal:
            return "元のファイルを開けません";
        case WriteCode::OriginalNotARegularFile:
            return "元のファイルは通常のファイルではありません";
        case WriteCode::CannotCreateCopy:
            return "控えのファイルを作れません";
        case WriteCode::CannotWriteCopy:
            return "控えのファイルを書けません";
    }
    // CauseOf builds a std::string from this pointer, which must not be null, so a value without a
    // case gets an empty text.
    return "";
}

}  // namespace

std::string WriteFailureReason(const WriteFailure& failure) {
    // The errno value takes precedence over the step: CannotCreate with ENOSPC says that the disk
    // is full, and CannotCreate with error 0 says that the file cannot be made.
    std::string reason = CauseOf(failure.error, StepOf(failure.code));
    // Added by code and not inside StepOf, because CauseOf drops the step's words whenever it
    // knows the errno value, and the warning about damaged contents has to survive that.
    if (failure.code == WriteCode::RewriteFailed)
        reason += "。ファイルの中身が壊れているおそれがあります";
    // The system's words are quoted only for a failed system call. With ENOSPC and the detail
    // "112" the whole reason is 「ディスクがいっぱいです（エラー 112）」.
    if (failure.error != 0) reason += "（" + SystemReasonText(failure.detail) + "）";
    return reason;
}

namespace {

// A reason as one sentence of its own, 「理由：…。」; the system's own words keep the full stop
// they end with.
std::string ReasonLine(std::string reason) {
    // System messages may end in a line break, which would hide their full stop from the test
    // below and push an added one onto a new line. The bytes removed are ASCII and do not occur
    // inside a multi-byte UTF-8 character, so no character is cut.
    while (!reason.empty() &&
           (reason.back() == ' ' || reason.back() == '\n' || reason.back() == '\r'))
        reason.pop_back();
    // Tested after the trimming, so that a reason made of blanks and line breaks also counts as
    // unknown.
    if (reason.empty()) reason = "不明";
    if (!reason.ends_with("。") && !reason.ends_with(".")) reason += "。";
    // The leading line break lets callers append the result directly to their first sentence.
    // FolderLockFailedMessage removes it again with substr(1), so the two must change together.
    return "\n理由：" + reason;
}

// What the name of a file that failed comes from, for the advice that fits a name.
enum class NamedBy { Program, Label, User };

// What the user can do about a write that failed, for its cause.
std::string AdviceFor(const WriteFailure& failure, NamedBy namedBy) {
    // Looks at errno before the step, in the same order as WriteFailureReason, so the advice
    // answers the cause that was named. A value without a case, such as 0 or EIO, goes on to the
    // second switch: CannotCreate with EIO ends at the general advice about folder and disk.
    switch (failure.error) {
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return "ディスクの空きを作ってから、もう一度試してください。";
        case EROFS:
            return "書き込めるディスクのフォルダーを使ってください。";
        case EACCES:
        case EPERM:
            return "フォルダーとファイルに書き込めるか確かめてください。";
        case ENAMETOOLONG:
        case EINVAL:
        case EILSEQ:
            // A document is named after its 分類 (label), so the user changes the file name by
            // changing that and is told so.
            return namedBy == NamedBy::Label
                       ? "分類を短くするか、ファイル名に使えない文字を除いてください。"
                       : "短い名前か、ファイル名に使える文字だけの名前にしてください。";
        default:
            break;
    }
    switch (failure.code) {
        case WriteCode::NoName:
        case WriteCode::NameTooLong:
            return namedBy == NamedBy::Label ? "分類を短くしてください。"
                                             : "短い名前にしてください。";
        case WriteCode::NoFolder:
            return "フォルダーがあるか確かめてください。";
        case WriteCode::FolderOfTheName:
        case WriteCode::OtherOfTheName:
            // Three ways out, depending on who chose the name. A label can be changed, a name
            // typed by the user can be replaced by another, but the program's own file names are
            // fixed, which leaves renaming whatever stands in the way.
            return namedBy == NamedBy::Label
                       ? "同じ名前のものの名前を変えるか、分類を変えてください。"
                   : namedBy == NamedBy::User
                       ? "別の名前にするか、同じ名前のものの名前を変えてください。"
                       : "同じ名前のものの名前を変えてください。";
        case WriteCode::WriteProtected:
        case WriteCode::LinkInUnwritableFolder:
            return "フォルダーとファイルに書き込めるか確かめてください。";
        case WriteCode::HasOtherNames:
            return "フォルダーに書き込めるようにするか、ファイルのほかの名前を消してください。";
        case WriteCode::CannotReserveSpace:
            return "ディスクの空きを作ってから、もう一度試してください。";
        default:
            return "フォルダーとディスクの状態を確かめてください。";
    }
}

}  // namespace

std::string RecordFileMessage(const store::RecordFileFailure& failure) {
    using store::RecordFileCode;
    // Serves loading, creating and saving alike, and is also the first part of
    // CloseWithoutSavingQuestion. Only the two codes that come from a failed write, KeepFailed and
    // SaveFailed, read the cause; the name is read for the file differing in case.
    switch (failure.code) {
        case RecordFileCode::Missing:
            return "astrodata.datがありません";
        case RecordFileCode::IsFolder:
            return "astrodata.datはファイルではなくフォルダーです。"
                   "記録を読み込まず、保存もしません。"
                   "フォルダーの名前を変えてから、プログラムを起動し直してください。";
        case RecordFileCode::IsOther:
            return "astrodata.datは通常のファイルではありません（名前付きパイプなど）。"
                   "記録を読み込まず、保存もしません。"
                   "取り除いてから、プログラムを起動し直してください。";
        case RecordFileCode::Unreadable:
            return "astrodata.datを読み込めませんでした。ファイルを読み取れるか確かめて、"
                   "プログラムを起動し直してください。";
        case RecordFileCode::TooLarge:
            return "astrodata.datが大きすぎて（1 MiBを超えています）、"
                   "6件の記録を読み取れませんでした。"
                   "ファイルはそのまま残し、記録は保存しません。";
        case RecordFileCode::NotReplaced:
            return "astrodata.datを読み込めなかったため、上書きしないよう記録は保存していません。"
                   "ファイルを確かめてから、プログラムを起動し直してください。";
        case RecordFileCode::NotAFileAnyMore:
            return "astrodata.datが通常のファイルではなくなっているため、記録を保存していません。";
        case RecordFileCode::NotAFileUnderOtherCase:
            return "astrodata.datを探すと、大文字と小文字だけが違う「" + failure.name +
                   "」が見つかりましたが、通常のファイルではないため、記録を保存していません。";
        case RecordFileCode::KeepFailed:
            return "astrodata.datの元の内容をastrodata.dat.bakに残せなかったため、"
                   "記録を保存していません。" +
                   ReasonLine(WriteFailureReason(failure.cause));
        // NamedBy::Program because astrodata.dat is a fixed name: the advice must not speak of
        // changing a label.
        case RecordFileCode::SaveFailed:
            return "記録をastrodata.datに保存できませんでした。" +
                   ReasonLine(WriteFailureReason(failure.cause)) + "\n" +
                   AdviceFor(failure.cause, NamedBy::Program);
    }
    return {};
}

std::optional<std::string> RecordFileNotice(const store::Saved& saved) {
    using store::Kept;
    // Speaks of a save that succeeded. Each text says why the earlier file was set aside; an empty
    // optional tells Session to show no notice at all.
    switch (saved.kept) {
        case Kept::No:
            return std::nullopt;
        case Kept::Changed:
            return "astrodata.datが、読み込んだ後にほかのプログラムで変更されていました。"
                   "そのファイルをastrodata.dat.bakとして残してから、記録を保存しました。";
        case Kept::Foreign:
            return "astrodata.datに、このプログラムがそのままの形で書き戻せない内容"
                   "（Shift-JISでない文字、UTF-8の文字、6件より後の内容など）がありました。"
                   "元のファイルをastrodata.dat.bakとして残してから、記録を保存しました。";
        case Kept::Link:
            return "astrodata.datは、ほかの場所のファイルを指すリンクでした。"
                   "リンク先の内容をastrodata.dat.bakとして残し、"
                   "リンクをこのフォルダーのastrodata.datに置き換えて記録を保存しました。"
                   "リンク先のファイルは変えていません。";
        case Kept::OtherCase:
            return "astrodata.datを探すと、大文字と小文字だけが違う「" + saved.foundAs +
                   "」が見つかりました（名前が違うため、その記録は読み込んでいません）。"
                   "そのファイルをastrodata.dat.bakとして残してから、記録を保存しました。";
    }
    return std::nullopt;
}

std::string CloseWithoutSavingQuestion(const store::RecordFileFailure& failure) {
    // The question must stay worded so that yes means leaving: Session uses the answer of askYesNo
    // directly as its permission to close. Turning the sentence round would reverse what the
    // buttons do.
    return RecordFileMessage(failure) +
           "\n終了すると、入力した記録は失われます。保存せずに終了しますか？";
}

std::string SettingsFileMessage(const store::SettingsFileFailure& failure) {
    using store::SettingsFileCode;
    switch (failure.code) {
        case SettingsFileCode::NotAFile:
            return "rovovira.datが通常のファイルではない（フォルダーなど）ため、"
                   "設定を保存していません。";
        case SettingsFileCode::Unreadable:
            return "rovovira.datを読み込めないため、上書きしないよう設定を保存していません。"
                   "ファイルを読み取れるか確かめてください。";
        case SettingsFileCode::KeepFailed:
            return "rovovira.datの元の内容をrovovira.dat.bakに残せなかったため、"
                   "設定を保存していません。" +
                   ReasonLine(WriteFailureReason(failure.cause));
        case SettingsFileCode::SaveFailed:
            // The statement that the settings are unchanged holds because applySettings and
            // startInJapanese return on a failed save before they touch settings_.
            return "設定をrovovira.datに保存できませんでした。" +
                   ReasonLine(WriteFailureReason(failure.cause)) + "\n設定は変えていません。" +
                   AdviceFor(failure.cause, NamedBy::Program);
    }
    return {};
}

std::optional<std::string> SettingsFileNotice(const store::SettingsSaved& saved) {
    if (!saved.kept) return std::nullopt;
    // A name that differs only in case is the more specific reason for keeping a file, so it is
    // tested first; any other kept file is explained by contents that could not be written back.
    if (!saved.foundAs.empty()) {
        return "rovovira.datを探すと、大文字と小文字だけが違う「" + saved.foundAs +
               "」が見つかりました（名前が違うため、その設定は読み込んでいません）。"
               "そのファイルをrovovira.dat.bakとして残してから、設定を保存しました。";
    }
    return "rovovira.datに、このプログラムがそのままの形で書き戻せない内容"
           "（数値でない値、7つより後の値、Shift-JISでない文字など）がありました。"
           "元のファイルをrovovira.dat.bakとして残してから、設定を保存しました。";
}

std::string ReportFailedMessage(const std::string& path, const report::ReportFailure& failure) {
    using report::ReportCode;
    // The first two codes mean that there is no usable file name, so their texts leave out the
    // path. The later ones show it.
    switch (failure.code) {
        case ReportCode::NoName:
            return "htm文書の名前が決まらないため、htm文書を書き出せませんでした。";
        case ReportCode::NameNotUsable:
            return "htm文書の名前「" + failure.name +
                   "」は使えないため、htm文書を書き出せませんでした。分類を変えてください。";
        case ReportCode::KeepFailed:
            // Two names are involved: path is the document that was to be written, failure.name
            // the existing file that should have been set aside first. The reason therefore
            // consists of two sentences; ReasonLine closes the second, the first brings its own
            // full stop.
            return "htm文書「" + ShownPath(path) + "」を書き出せませんでした。" +
                   ReasonLine("大文字と小文字だけが違う名前のファイル「" + failure.name + "」を「" +
                              report::KeptNameOf(failure.name) + "」として残せませんでした。" +
                              WriteFailureReason(failure.cause)) +
                   "\n" + AdviceFor(failure.cause, NamedBy::Label);
        case ReportCode::NotWritten:
            return "htm文書「" + ShownPath(path) + "」を書き出せませんでした。" +
                   ReasonLine(WriteFailureReason(failure.cause)) + "\n" +
                   AdviceFor(failure.cause, NamedBy::Label);
    }
    return {};
}

std::vector<std::string> ReportNotices(const report::ReportWritten& written) {
    // The conditions are independent, so one document can yield several notices or none. Each is a
    // separate entry because Session passes them on one by one.
    std::vector<std::string> notices;
    const std::string name = NameInPath(written.path);
    if (!written.foundAs.empty()) {
        notices.push_back("「" + name + "」と大文字と小文字だけが違う名前のファイル「" +
                          written.foundAs + "」がありました。そのファイルを「" +
                          report::KeptNameOf(written.foundAs) +
                          "」として残してから、htm文書を書き出しました。");
    }
    if (written.linkReplaced) {
        notices.push_back("「" + name +
                          "」はほかのファイルを指すリンクでした。リンク先には書き込まず、"
                          "リンクをhtm文書に置き換えました。");
    }
    // Gets the full path, unlike the notices above, because the user now has to find the file and
    // open it by hand.
    if (!written.browserAsked) notices.push_back(NoBrowserMessage(written.path));
    return notices;
}

std::string NoBrowserMessage(const std::string& path) {
    // Session also shows this when a browser reports its failure late, possibly long after the
    // reading, so the text has to make sense on its own.
    return "htm文書を「" + ShownPath(path) +
           "」に書き出しましたが、ブラウザーで開けませんでした。"
           "このファイルをブラウザーで開いてください。";
}

std::string PopUpBlockedMessage(const std::string& path) {
    return "htm文書を「" + ShownPath(path) +
           "」に書き出しましたが、ブラウザーが新しいタブを止めました。"
           "下のリンクから開いてください。";
}

const char* const kRecordsInBrowserText =
    "記録とhtm文書は、このブラウザーの中のフォルダー「Revororer」にあります。"
    "ほかの場所に残すときはastrodata.datを書き出し、別の記録を使うときはastrodata.datを読み込んで"
    "ください。読み込むと、今の記録はastrodata.dat.bakとして残ります。";

const char* const kNoBrowserFolderText =
    "このブラウザーはページにフォルダーを使わせないため、記録を読むことも残すこともできません。"
    "プライベートウィンドウでない、新しいChrome、Edge、Firefox、Safariで開いてください。";

std::string ImportFailedMessage(const WriteFailure& failure) {
    return "astrodata.datを読み込めませんでした。" + ReasonLine(WriteFailureReason(failure)) +
           "\n今の記録はそのままです。もう一度試してください。";
}

std::string NoFileManagerMessage(const std::string& folder) {
    return "ファイルマネージャーを開けませんでした。"
           "記録とhtm文書は、フォルダー「" +
           ShownPath(folder) + "」にあります。";
}

std::string ReplaceQuestion(const std::string& path) {
    const std::string name = NameInPath(path);
    return "「" + name + "」はすでにあります。置き換えますか？";
}

std::string ChartNotSavedMessage(const std::string& path,
                                 const std::optional<WriteFailure>& failure) {
    // Without a failure no write was attempted that could be quoted, so the reason is fixed and
    // another format is suggested. The return also guards the dereference of failure below.
    if (!failure)
        return "図を「" + ShownPath(path) + "」に保存できませんでした。" +
               ReasonLine("図を画像にできませんでした") +
               "\nもう一度試すか、別の形式で保存してください。";
    return "図を「" + ShownPath(path) + "」に保存できませんでした。" +
           ReasonLine(WriteFailureReason(*failure)) + "\n" + AdviceFor(*failure, NamedBy::User);
}

std::string ChartNotPrintedMessage(const std::string& file) {
    if (file.empty())
        return "図を印刷できませんでした。\nプリンターの設定と接続を確かめてください。";
    return "図を「" + ShownPath(file) +
           "」に書き出せませんでした。\n保存先のフォルダーに書き込めるか、ディスクの空きを確かめて"
           "ください。";
}

std::string ChartNotCopiedMessage(const std::string& reason) {
    // A bare code "5" becomes 「理由：エラー 5。」. An empty reason passes through SystemReasonText
    // unchanged, and ReasonLine then calls it unknown.
    return "図をクリップボードにコピーできませんでした。" + ReasonLine(SystemReasonText(reason)) +
           "\nほかのプログラムがクリップボードを使い終えてから、もう一度試してください。";
}

std::string ChartOutputMissingMessage(ChartOutputUse use, const std::string& file,
                                      const std::string& reason) {
    const std::string cause = "印刷とSVGの保存に使うプログラムの部品（" + ShownPath(file) +
                              "）を読み込めませんでした（" + SystemReasonText(reason) + "）";
    // Printing has no substitute, so reinstalling is the one remedy given; for SVG the user can
    // still save as PNG.
    if (use == ChartOutputUse::Print)
        return "図を印刷できません。" + ReasonLine(cause) + "\nRevororer♪を入れ直してください。";
    return "図をSVGで保存できません。" + ReasonLine(cause) +
           "\nPNGで保存するか、Revororer♪を入れ直してください。";
}

std::string SystemReasonText(const std::string& systemWords) {
    // True for a text of digits alone: "5" becomes 「エラー 5」, while "-5" or a sentence stays as it
    // is. The test for empty is needed because find_first_not_of also returns npos on an empty
    // string, which would give an error without a number.
    const bool code =
        !systemWords.empty() && systemWords.find_first_not_of("0123456789") == std::string::npos;
    return code ? "エラー " + systemWords : systemWords;
}

std::string WindowNotCreatedMessage(const std::string& reason) {
    return "ウィンドウを作れませんでした（" + SystemReasonText(reason) + "）。";
}

std::string FolderInUseMessage(const std::string& folder) {
    return "このフォルダー（" + ShownPath(folder) +
           "）は、ほかのRevororer♪のウィンドウが使っています。"
           "そのウィンドウで続けるか、閉じてから起動し直してください。";
}

std::string FolderLockFailedMessage(const std::string& folder, const std::string& lockPath,
                                    int error, bool removable, const std::string& systemReason) {
    // Error 0 comes first, since no system call failed and strerror would describe success. Next
    // come the system's own words if given, then strerror's text, copied at once because a later
    // call may overwrite its buffer.
    std::string reason = error == 0 ? std::string("通常のファイルではありません")
                         : systemReason.empty() ? std::string(std::strerror(error))
                                                : SystemReasonText(systemReason);
    // Says plainly that a link is in the way and keeps the system's text in brackets, since
    // ELOOP's usual wording speaks of too many levels of links.
    if (error == ELOOP) reason = "リンクです（" + reason + "）";
    // substr(1) drops the line break ReasonLine starts with, so the reason continues on the line
    // that names the lock path.
    std::string text = "このフォルダー（" + ShownPath(folder) +
                       "）をほかのRevororer♪が使っていないか確かめられないため、起動できません。\n"
                       "「" +
                       ShownPath(lockPath) + "」を使えません。" + ReasonLine(reason).substr(1) +
                       "\n";
    // Under the lock's name a folder, a link, a pipe or a file this user may not open: the lock
    // file holds nothing of value, so removing it is the fix.
    const bool inTheWay =
        lockPath != folder && (error == 0 || error == EISDIR || error == ELOOP || error == ENXIO ||
                               error == EACCES || error == EPERM);
    // If lockPath is the folder itself, inTheWay is false whatever the error, so the user is not
    // told to remove the program folder. A full disk (ENOSPC) also ends here, as removing the lock
    // would not help. Otherwise removable decides between removing it oneself and asking the owner
    // or an administrator.
    if (!inTheWay)
        text += "フォルダーとディスクの状態を確かめてから、起動し直してください。";
    else if (removable)
        text += "「" + ShownPath(lockPath) + "」を取り除いてから、起動し直してください。";
    else
        text += "「" + ShownPath(lockPath) +
                "」はこのユーザーでは取り除けません。フォルダーの持ち主か管理者に取り除いてもらって"
                "から、起動し直してください。";
    return text;
}

}  // namespace revo::session
