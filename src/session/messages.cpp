#include "session/messages.h"

#include <cerrno>
#include <cstring>

namespace revo::session {

const char* const kFirstPartnerNotANumber =
    "相性診断の1人目の番号に数値を入力してから、もう一度「相性診断」を押してください。";
const char* const kSecondPartnerNotANumber =
    "相性診断の2人目の番号に数値を入力してから、もう一度「相性診断」を押してください。";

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

std::string FolderInUseMessage(const std::string& folder) {
    return "このフォルダー（" + folder +
           "）は、ほかのRevororer♪のウィンドウが使っています。"
           "そのウィンドウで続けるか、閉じてから起動し直してください。";
}

std::string FolderLockFailedMessage(const std::string& folder, const std::string& lockPath,
                                    int error) {
    std::string reason = error == 0 ? std::string("通常のファイルではありません")
                                    : std::string(std::strerror(error));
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
