// The session as the page runs it, compiled to WebAssembly with the standard code page: for the
// clicks of the Windows end-to-end test (record 1's reading, then 相性診断 of records 2 and 5 and
// its reading) it writes into the program folder the bytes that the Linux and Windows programs
// write (tests/e2e_win32/expected/). The folder is in memory, as the page's own is the browser's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "codepage/cp932.h"
#include "session/session.h"
#include "support/fake_files.h"
#include "support/fake_view.h"
#include "support/fakes.h"

namespace revo {
namespace {

const std::filesystem::path kReference =
    std::filesystem::path(REVO_SOURCE_DIR) / "tests" / "e2e_win32";

std::string BytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(in) << file;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WebReferenceDocuments, ReadingsWriteTheBytesOfTheOtherPrograms) {
    const std::string folder = "/Revororer";
    testing::FakeFiles files;
    files.files[folder + "/astrodata.dat"] = BytesOf(kReference / "records.dat");
    codepage::Cp932Codec codec;
    testing::FixedClock clock;
    testing::SequenceRandom random;
    testing::RecordingBrowser browser;
    // The client area of a window on a screen of 1280 x 1024 pixels.
    constexpr double kWidthTwips = 1280 * 15, kHeightTwips = 960 * 15;
    testing::RecordingSurface surface(kWidthTwips, kHeightTwips);
    testing::FakeView view(surface);
    testing::RecordingFileManager fileManager;
    const session::Ports ports{clock, random, browser, fileManager, files, codec, folder, surface};
    session::Session session(ports, view, kWidthTwips, kHeightTwips);

    session.activate();
    session.recordButtonPressed(1);
    session.reportPressed();
    session.compatibilityPressed("2", "5");
    session.reportPressed();

    EXPECT_TRUE(view.notices.empty()) << view.notices.front();
    EXPECT_EQ(browser.paths.size(), 2U);

    std::map<std::string, std::string> expected;
    for (const auto& entry : std::filesystem::directory_iterator(kReference / "expected")) {
        const std::u8string name = entry.path().filename().u8string();
        expected[folder + "/" + std::string(name.begin(), name.end())] = BytesOf(entry.path());
    }
    ASSERT_EQ(expected.size(), 3U);  // the two documents and the record file
    std::map<std::string, std::string> written(files.files.begin(), files.files.end());
    for (const auto& [path, bytes] : expected) {
        SCOPED_TRACE(path);
        ASSERT_EQ(written.count(path), 1U);
        EXPECT_EQ(written.at(path), bytes);
    }
    EXPECT_EQ(written.size(), expected.size());
}

}  // namespace
}  // namespace revo
