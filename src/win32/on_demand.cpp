#include "win32/on_demand.h"

namespace revo::win32 {

FARPROC SystemFunction(const wchar_t* library, const char* function) {
    // A library already loaded is found there; otherwise only the system folder is searched,
    // so that a file of the same name in the program's folder is never loaded.
    HMODULE module = GetModuleHandleW(library);
    if (!module) module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return module ? GetProcAddress(module, function) : nullptr;
}

}  // namespace revo::win32
