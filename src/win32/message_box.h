// The program's messages on Windows: a modal MessageBoxW with an OK button only and no icon.
#pragma once

#include <windows.h>
#undef MessageBox  // the program's own MessageBox port, not the Win32 macro

#include <string>

#include "platform/ports.h"

namespace revo::win32 {

class DialogMessageBox final : public MessageBox {
  public:
    explicit DialogMessageBox(HWND owner = nullptr) : owner_(owner) {}
    // The window the message belongs to: it waits, disabled, until the message is dismissed.
    void setOwner(HWND owner) { owner_ = owner; }
    void show(const std::string& text, const std::string& caption) override;

  private:
    HWND owner_;
};

}  // namespace revo::win32
