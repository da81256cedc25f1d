#include "session/messages.h"

#include <cerrno>
#include <cstring>

namespace revo::session {

const char* const kFirstPartnerNotANumber =
    "相性診断の1人目の番号に数値を入力してから、もう一度「相性診断」を押してください。";
const char* const kSecondPartnerNotANumber =
    "相性診断の2人目の番号に数値を入力してから、もう一度「相性診断」を押してください。";

const char* const kPreciseSkyNotBuiltIn =
    "rovovira.datの7番目の値が1で、精密な星の位置が選ばれていますが、"
    "Windows版のプログラムには精密暦（Swiss Ephemeris）が組み込まれていません。"
    "これまでどおりの計算で星の位置を求めます。";

namespace {

constexpr const char* kFieldNames[6] = {"", "年", "月", "日", "時", "分"};

// Record 0 by its label, the others by their number.
std::string RecordName(int record) {
    return record == 0 ? std::string(reading::kTodayLabel) : "番号" + std::to_string(record);
}

std::string BoxName(int record, int field) {
    const int f = field >= 1 && field <= 5 ? field : 0;
    return RecordName(record) + "の" + kFieldNames[f];
}

}  // namespace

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
            reason = failure.detail.empty() ? std::string("原因不明のエラー") : failure.detail;
            break;
        case sky::SkyCode::ResultNotANumber:
            reason = "計算結果が数値になりません";
            break;
    }
    return "精密暦でこの日時の星の位置を計算できません（" + reason + "）。";
}

std::string RefusalMessage(const reading::Refusal& refusal) {
    using reading::RefusalCode;
    switch (refusal.code) {
        case RefusalCode::NotANumber:
            return BoxName(refusal.record, refusal.field) + "に数値を入力してください。";
        case RefusalCode::TooLargeToCompute:
            return BoxName(refusal.record, refusal.field) +
                   "には計算できる大きさの数値を入力してください。";
        case RefusalCode::MonthOutOfRange:
            return RecordName(refusal.record) + "の月には0から12までの数値を入力してください。";
        case RefusalCode::DayOutOfRange:
            return RecordName(refusal.record) + "の日には1から" + std::to_string(refusal.lastDay) +
                   "までの数値を入力してください。";
        case RefusalCode::DateBeyondCount:
            return RecordName(refusal.record) +
                   "の日時が大きすぎて計算できません。年月日時分を確かめてください。";
        case RefusalCode::PartnerNotANumber:
            return "相性診断の1人目の番号に数値を入力してください。";
        case RefusalCode::NothingChosen:
            return "番号ボタンで記録を選んでから「htm文書出力」を押してください。";
        case RefusalCode::NoSky:
            return PreciseSkyMessage(refusal.cause);
        case RefusalCode::NotStorable:
            return BoxName(refusal.record, refusal.field) +
                   "の数値が大きすぎて保存できません。小さな数値を入力してください。";
    }
    return {};
}

namespace {

// A failed system call in the user's terms, where its errno value says something they can act
// on; `fallback` otherwise.
std::string CauseOf(int error, const char* fallback) {
    switch (error) {
        case EACCES:
        case EPERM:
            return "フォルダーに書き込めません";
        case EROFS:
            return "読み取り専用のディスクです";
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
    return "";
}

}  // namespace

std::string WriteFailureReason(const WriteFailure& failure) {
    std::string reason = CauseOf(failure.error, StepOf(failure.code));
    if (failure.code == WriteCode::RewriteFailed)
        reason += "。ファイルの中身が壊れているおそれがあります";
    if (failure.error != 0) reason += "（" + failure.detail + "）";
    return reason;
}

std::string RecordFileMessage(const store::RecordFileFailure& failure) {
    using store::RecordFileCode;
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
                   "記録を保存していません。\n理由: " +
                   WriteFailureReason(failure.cause);
        case RecordFileCode::SaveFailed:
            return "記録をastrodata.datに保存できませんでした。" +
                   WriteFailureReason(failure.cause);
    }
    return {};
}

std::optional<std::string> RecordFileNotice(const store::Saved& saved) {
    using store::Kept;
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
                   "設定を保存していません。\n理由: " +
                   WriteFailureReason(failure.cause);
        case SettingsFileCode::SaveFailed:
            return "設定をrovovira.datに保存できませんでした。" +
                   WriteFailureReason(failure.cause) + "\n設定は変えていません。";
    }
    return {};
}

std::optional<std::string> SettingsFileNotice(const store::SettingsSaved& saved) {
    if (!saved.kept) return std::nullopt;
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
    switch (failure.code) {
        case ReportCode::NoName:
            return "レポートファイルの名前が決まらないため、レポートを書き出せませんでした。";
        case ReportCode::NameNotUsable:
            return "レポートファイルの名前「" + failure.name +
                   "」は使えないため、レポートを書き出せませんでした。";
        case ReportCode::KeepFailed:
            return "レポートファイル「" + path + "」を書き出せませんでした。\n理由: " +
                   "大文字と小文字だけが違う名前のファイル「" + failure.name + "」を「" +
                   report::KeptNameOf(failure.name) + "」として残せませんでした。" +
                   WriteFailureReason(failure.cause);
        case ReportCode::NotWritten: {
            std::string reason = WriteFailureReason(failure.cause);
            return "レポートファイル「" + path + "」を書き出せませんでした。\n理由: " +
                   (reason.empty() ? std::string("不明") : reason) +
                   "\n分類を短くするか、フォルダーに書き込めるか、ディスクの空きを確かめてください"
                   "。";
        }
    }
    return {};
}

std::vector<std::string> ReportNotices(const report::ReportWritten& written) {
    std::vector<std::string> notices;
    const std::string name = NameInPath(written.path);
    if (!written.foundAs.empty()) {
        notices.push_back("「" + name + "」と大文字と小文字だけが違う名前のファイル「" +
                          written.foundAs + "」がありました。そのファイルを「" +
                          report::KeptNameOf(written.foundAs) +
                          "」として残してから、レポートを書き出しました。");
    }
    if (written.linkReplaced) {
        notices.push_back("「" + name +
                          "」はほかのファイルを指すリンクでした。リンク先には書き込まず、"
                          "リンクをレポートのファイルに置き換えました。");
    }
    if (!written.browserAsked) notices.push_back(NoBrowserMessage(written.path));
    return notices;
}

std::string NoBrowserMessage(const std::string& path) {
    return "レポートを「" + path +
           "」に書き出しましたが、ブラウザーを開けませんでした。"
           "このファイルをブラウザーで開いてください。";
}

std::string NoFileManagerMessage(const std::string& folder) {
    return "ファイルマネージャーを開けませんでした。"
           "記録とレポートは、フォルダー「" +
           folder + "」にあります。";
}

std::string ReplaceQuestion(const std::string& path) {
    const std::string name = NameInPath(path);
    return "「" + name + "」はすでにあります。置き換えますか？";
}

std::string ChartNotSavedMessage(const std::string& path,
                                 const std::optional<WriteFailure>& failure) {
    const std::string reason =
        failure ? WriteFailureReason(*failure) : std::string("図を画像にできませんでした");
    return "図を「" + path +
           "」に保存できませんでした。\n理由: " + (reason.empty() ? std::string("不明") : reason) +
           "\n保存先のフォルダーに書き込めるか、ディスクの空きを確かめてください。";
}

std::string ChartNotPrintedMessage(const std::string& file) {
    if (file.empty())
        return "図を印刷できませんでした。\nプリンターの設定とつながりを確かめてください。";
    return "図を「" + file +
           "」に書き出せませんでした。\n保存先のフォルダーに書き込めるか、ディスクの空きを確かめて"
           "ください。";
}

std::string ChartNotCopiedMessage(const std::string& reason) {
    return "図をクリップボードにコピーできませんでした。\n理由: " +
           (reason.empty() ? std::string("不明") : reason) +
           "\nほかのプログラムがクリップボードを使い終えてから、もう一度試してください。";
}

std::string WindowNotMadeMessage(const std::string& reason) {
    return "ウィンドウを作れませんでした（" + reason + "）。";
}

std::string FolderInUseMessage(const std::string& folder) {
    return "このフォルダー（" + folder +
           "）は、ほかのRevororer♪のウィンドウが使っています。"
           "そのウィンドウで続けるか、閉じてから起動し直してください。";
}

std::string FolderLockFailedMessage(const std::string& folder, const std::string& lockPath,
                                    int error, const std::string& systemReason) {
    std::string reason = error == 0 ? std::string("通常のファイルではありません")
                         : systemReason.empty() ? std::string(std::strerror(error))
                                                : systemReason;
    if (error == ELOOP) reason = "リンクです（" + reason + "）";
    std::string text = "このフォルダー（" + folder +
                       "）をほかのRevororer♪が使っていないか確かめられないため、起動できません。\n"
                       "「" +
                       lockPath + "」: " + reason + "\n";
    // Under the lock's name a folder, a link, a pipe or a file this user may not open: the lock
    // file holds nothing of value, so removing it is the fix.
    const bool inTheWay =
        lockPath != folder && (error == 0 || error == EISDIR || error == ELOOP || error == ENXIO ||
                               error == EACCES || error == EPERM);
    text += inTheWay
                ? "「" + lockPath + "」を取り除いてから、起動し直してください。"
                : std::string("フォルダーとディスクの状態を確かめてから、起動し直してください。");
    return text;
}

}  // namespace revo::session
