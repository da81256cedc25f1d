// Win32 carries pointers in its integer parameters: a message's LPARAM (CREATESTRUCTW, RECT,
// DRAWITEMSTRUCT, a control's HWND), the pointer a window keeps in GWLP_USERDATA, the LPARAM
// that an enumeration hands back to its callback. This turns such an integer back into the
// pointer that was put into it.
#pragma once

#include <windows.h>

namespace revo::win32 {

template <class Pointer>
Pointer CarriedPointer(LONG_PTR value) {
    // The integer is a pointer that Win32 carried for the program; no arithmetic made it.
    return reinterpret_cast<Pointer>(value);  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace revo::win32
