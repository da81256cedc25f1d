// Writes, into a program folder holding an astrodata.dat, what the Linux program writes there
// for the clicks of the Windows end-to-end test: record 1's reading, then 相性診断 of records
// 2 and 5 and its reading. The window's behaviour runs with the Linux program's own disk and
// code page; only the clock (the documents of these records do not depend on it) and the
// browser are stand-ins.
//   revo_reference_documents FOLDER
#include <cstdio>
#include <string>

#include "codepage/cp932.h"
#include "platform/disk_files.h"
#include "platform/services.h"
#include "session/session.h"
#include "support/fake_view.h"
#include "support/fakes.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: revo_reference_documents FOLDER\n", stderr);
        return 2;
    }
    revo::platform::DiskFileSystem files;
    revo::codepage::Cp932Codec codec;
    revo::testing::FixedClock clock;
    revo::testing::SequenceRandom random;
    revo::testing::RecordingBrowser browser;
    // The client area of a window on a screen of 1280 x 1024 pixels.
    constexpr double kWidthTwips = 1280 * 15, kHeightTwips = 960 * 15;
    revo::testing::RecordingSurface surface(kWidthTwips, kHeightTwips);
    revo::testing::FakeView view(surface);
    revo::testing::RecordingFileManager fileManager;
    const revo::session::Ports ports{clock, random, browser, fileManager,
                                     files, codec,  argv[1], surface};
    revo::session::Session session(ports, view, kWidthTwips, kHeightTwips);

    session.activate();
    session.recordButtonPressed(1);
    session.reportPressed();
    session.compatibilityPressed("2", "5");
    session.reportPressed();

    for (const std::string& notice : view.notices) std::fprintf(stderr, "%s\n", notice.c_str());
    for (const std::string& path : browser.paths) std::printf("%s\n", path.c_str());
    return view.notices.empty() && browser.paths.size() == 2 ? 0 : 1;
}
