// A function of a system library that only some actions need (the dialogs to save and print),
// loaded the first time it is called, so that the start loads only what the window shows.
#pragma once

#include <windows.h>

namespace revo::win32 {

// The address of `function` in the system library `library` (from the system folder, never
// from the program's folder), loaded on the first call and kept for the process; null if
// either is missing.
FARPROC SystemFunction(const wchar_t* library, const char* function);

// The same, as a pointer of the function's own type.
template <class Function>
Function* SystemFunctionOf(const wchar_t* library, const char* function) {
    // GetProcAddress hands every function out as FARPROC; this is its real type.
    return reinterpret_cast<Function*>(  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
        reinterpret_cast<void (*)()>(SystemFunction(library, function)));
}

}  // namespace revo::win32
