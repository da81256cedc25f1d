#include "session/messages.h"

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

}  // namespace revo::session
