#include "win32/message_box.h"

#include "win32/wide_text.h"

namespace revo::win32 {

void DialogMessageBox::show(const std::string& text, const std::string& caption) {
    // A window that is gone (closed while a reading had more to say) owns nothing.
    HWND owner = owner_ && IsWindow(owner_) ? owner_ : nullptr;
    MessageBoxW(owner, WideOf(text).c_str(), WideOf(caption).c_str(),
                MB_OK | MB_SETFOREGROUND | (owner ? MB_APPLMODAL : MB_TASKMODAL));
}

}  // namespace revo::win32
