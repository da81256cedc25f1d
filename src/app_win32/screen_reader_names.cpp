/*
 * Attaches accessible names and descriptions to window handles through the system's annotation
 * service. The constructor obtains the service once, name() writes texts through it, and the
 * destructor gives it back. If it could not be obtained, the stored pointer stays null and name()
 * does nothing.
 */
#include "app_win32/screen_reader_names.h"

// The annotation service's GUIDs are defined here, once.
#include <initguid.h>
//
#include <oleacc.h>

#include "win32/wide_text.h"

namespace revo::app_win32 {

ScreenReaderNames::ScreenReaderNames() {
    IAccPropServices* services = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IAccPropServices, reinterpret_cast<void**>(&services))))
        services_ = services;
}

ScreenReaderNames::~ScreenReaderNames() {
    // COM must still be initialised on the thread here, so this object has to go before
    // CoUninitialize.
    if (services_) static_cast<IAccPropServices*>(services_)->Release();
}

void ScreenReaderNames::name(HWND control, const std::string& name,
                             const std::string& description) {
    auto* services = static_cast<IAccPropServices*>(services_);
    // An empty name drops the description too.
    if (!services || !control || name.empty()) return;
    const auto annotate = [&](HWND window) {
        const std::wstring wideName = win32::WideOf(name);
        services->SetHwndPropStr(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                 PROPID_ACC_NAME, wideName.c_str());
        if (!description.empty()) {
            const std::wstring wideDescription = win32::WideOf(description);
            services->SetHwndPropStr(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                     PROPID_ACC_DESCRIPTION, wideDescription.c_str());
        }
    };
    annotate(control);
    COMBOBOXINFO combo{};
    combo.cbSize = sizeof(combo);
    // The call fails for anything but a combo box, so other controls get just the first
    // annotation.
    if (GetComboBoxInfo(control, &combo) && combo.hwndItem) annotate(combo.hwndItem);
}

}  // namespace revo::app_win32
