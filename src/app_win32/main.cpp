// Revororer♪ on Windows: one window over the Win32 API; the program ends when it is closed.
#include <windows.h>

#include "platform/ports.h"

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int /*show*/) {
    MessageBoxW(nullptr, L"Revororer\u266a", L"Revororer\u266a", MB_OK);
    return 0;
}
