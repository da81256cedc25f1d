#include "session/messages.h"

#include <cerrno>
#include <cstring>

namespace revo::session {

const char* const kFirstPartnerNotANumber =
    "相性診断の1人目の番号に数値を入力してから、もう一度「相性診断」を押してください。";
const char* const kSecondPartnerNotANumber =
    "相性診断の2人目の番号に数値を入力してから、もう一度「相性診断」を押してください。";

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
