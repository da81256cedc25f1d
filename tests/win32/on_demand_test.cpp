#include "win32/on_demand.h"

#include <commdlg.h>
#include <gtest/gtest.h>

namespace revo::win32 {
namespace {

// The common dialogs are not loaded by the program's start; the first call for one of their
// functions loads them from the system folder, and a later call finds them there.
TEST(Win32SystemFunction, LoadsItsLibraryOnTheFirstCallAndIsNullForWhatIsMissing) {
    ASSERT_EQ(GetModuleHandleW(L"comdlg32.dll"), nullptr) << "linked at the start after all";
    auto* const printDialog = SystemFunctionOf<decltype(PrintDlgW)>(L"comdlg32.dll", "PrintDlgW");
    ASSERT_NE(printDialog, nullptr);
    EXPECT_NE(GetModuleHandleW(L"comdlg32.dll"), nullptr);
    EXPECT_EQ(SystemFunctionOf<decltype(PrintDlgW)>(L"comdlg32.dll", "PrintDlgW"), printDialog);
    EXPECT_NE(SystemFunction(L"comdlg32.dll", "GetSaveFileNameW"), nullptr);

    EXPECT_EQ(SystemFunction(L"comdlg32.dll", "NoSuchFunction"), nullptr);
    EXPECT_EQ(SystemFunction(L"no-such-library.dll", "PrintDlgW"), nullptr);
}

}  // namespace
}  // namespace revo::win32
