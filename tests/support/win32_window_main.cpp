// The main of the tests that make windows on Windows.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>

// Windows need a display (under Wine, an X server): without one the test is skipped.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    if (!probe) {
        std::puts("SKIPPED: no window can be made here (no display)");
        return 77;
    }
    DestroyWindow(probe);
    return RUN_ALL_TESTS();
}
