// What a screen reader says for the Windows window's controls: the names and descriptions of
// the shared layout, given to the system's accessibility layer.
#pragma once

#include <windows.h>

#include <string>

namespace revo::app_win32 {

// Gives the control (and a selector's text field, where the reader lands) its name and, when
// there is one, its description. Needs COM on the thread. A system without the annotation
// service gives the controls their window texts only: nothing else depends on it.
class ScreenReaderNames {
  public:
    ScreenReaderNames();
    ~ScreenReaderNames();
    ScreenReaderNames(const ScreenReaderNames&) = delete;
    ScreenReaderNames& operator=(const ScreenReaderNames&) = delete;

    void name(HWND control, const std::string& name, const std::string& description);

  private:
    void* services_ = nullptr;  // IAccPropServices
};

}  // namespace revo::app_win32
