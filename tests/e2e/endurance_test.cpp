// The window over a long run and over a hostile program folder: a thousand readings in one
// process with the records changed between them, a record file of random bytes, and a folder
// that cannot be written.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/astrology.h"
#include "codepage/cp932.h"
#include "platform/services.h"
#include "store/record_file.h"
#include "support/fake_files.h"
#include "support/fakes.h"
#include "support/window_controls.h"

#if defined(__SANITIZE_ADDRESS__)
#define REVO_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define REVO_UNDER_ASAN 1
#endif
#endif

namespace revo::app {
namespace {

using Phase = drawing::StartScreen::Phase;

// The record file in CP932: 花子, 太郎, 山田, 能登 (a trail byte 0x5C), 佐藤,鈴木 and an empty
// record.
const std::string kRecordFile =
    "1985,5,3,14,30,\"\x89\xd4\x8e\x71\"\r\n"
    "1990,12,24,8,15,\"\x91\xbe\x98\x59\"\r\n"
    "2000,1,1,0,0,\"\x8e\x52\x93\x63\"\r\n"
    "1975,7,7,7,7,\"\x94\x5c\x93\x6f\"\r\n"
    "1962,11,30,23,59,\"\x8d\xb2\x93\xa1,\x97\xe9\x96\xd8\"\r\n"
    ",,,,,\"\"\r\n";

// Resident memory of this process in kB, 0 where /proc is not there.
long ResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

class Endurance : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    void writeRecordFile(const std::string& bytes) {
        QFile f(dir.filePath("astrodata.dat"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    // The record file as it is on disk, read back as the program reads it.
    std::optional<reading::RecordStore> recordFileOnDisk() {
        const auto file = disk.readStart(InFolder(folder, "astrodata.dat"), std::size_t(-1));
        if (!file) return std::nullopt;
        return store::ParseRecordFile(codec.decode(file->bytes), codec);
    }

    Astrology& showActivated(FileSystem& files) {
        window = std::make_unique<Astrology>(
            Services{clock, random, browser, fileManager, box, files, codec, folder});
        window->show();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return window->session().startScreen().phase() != Phase::Idle; }));
        return *window;
    }

    QLineEdit* labelBox(int record) const { return testing::labelBox(*window, record); }
    QLineEdit* numberBox(int record, int field) const {
        return testing::numberBox(*window, record, static_cast<reading::Field>(field));
    }
    QComboBox* combo(const char* name) const { return window->findChild<QComboBox*>(name); }
    void click(const char* name) {
        auto* button = window->findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QTemporaryDir dir;
    std::string folder = dir.path().toStdString();
    testing::FixedClock clock{{2009, 1, 20, 9, 5}};
    testing::SequenceRandom random{{0.1, 0.7, 0.35, 0.9, 0.55, 0.02}};
    testing::RecordingBrowser browser;
    testing::RecordingFileManager fileManager;
    testing::RecordingMessageBox box;
    platform::DiskFileSystem disk;
    codepage::Cp932Codec codec;
    std::unique_ptr<Astrology> window;
};

TEST_F(Endurance, AThousandReadingsKeepTheRecordFileIntactAndTheMemoryFlat) {
    // About 10 ms a reading, 25 ms under AddressSanitizer, on a desktop machine.
    const int readings = 1000;
    writeRecordFile(kRecordFile);
    showActivated(disk);
    ASSERT_TRUE(box.messages.empty());

    // A few labels in turn, so the documents and the glyphs in use stay a bounded set.
    const std::vector<QString> labels = {QString::fromUtf8("花子"), QString::fromUtf8("山田,太郎"),
                                         QString::fromUtf8("能登"), QString::fromUtf8("ソフィー"),
                                         QStringLiteral("Anna"),    QString::fromUtf8("髙橋①")};
    const auto started = std::chrono::steady_clock::now();
    [[maybe_unused]] long rssAfterWarmUp = 0;
    for (int i = 0; i < readings; ++i) {
        SCOPED_TRACE(i);
        // Change one record: a new label (records 2..6 take it at once), date and time.
        const int r = 1 + i % 6;
        if (r >= 2) labelBox(r)->setText(labels[static_cast<std::size_t>(i) % labels.size()]);
        const int date[5] = {1900 + i % 200, 1 + i % 12, 1 + i % 28, i % 24, i % 60};
        for (int f = 0; f < 5; ++f) numberBox(r, f + 1)->setText(QString::number(date[f]));

        // Every third reading compares two records, the others read one.
        if (i % 3 == 2) {
            combo("firstPartner")->setEditText(QString::number(i % 7));
            combo("secondPartner")->setEditText(QString::number((i + 3) % 7));
            click("compatibilityButton");
        } else {
            click(app::RecordButtonName(i % 7).toUtf8().constData());
        }
        const std::size_t shown = browser.paths.size();
        click("reportButton");
        ASSERT_EQ(browser.paths.size(), shown + 1) << "no document shown";

        const auto onDisk = recordFileOnDisk();
        ASSERT_TRUE(onDisk.has_value());
        ASSERT_EQ(*onDisk, window->session().records())
            << "the record file differs from the records";
        if (i + 1 == 100) rssAfterWarmUp = ResidentKb();
    }
    EXPECT_TRUE(box.messages.empty()) << box.messages.front().first;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%d readings in %.1f s\n", readings, seconds);

#if !REVO_UNDER_ASAN
    const long growthKb = ResidentKb() - rssAfterWarmUp;
    std::printf("resident memory after 100 readings %ld kB, growth since %ld kB\n", rssAfterWarmUp,
                growthKb);
    EXPECT_LT(growthKb, 4 * 1024) << "resident memory grew by " << growthKb << " kB";
#endif
}

// Random bytes, or numbers and quotes gone wrong, as the record file: the window still starts
// and shows, and a reading still writes a record file that holds the records in memory.
TEST_F(Endurance, ABrokenRecordFileStillLetsTheWindowStartAndShow) {
    // Bytes of every value, with quotes, commas and line ends more often than chance.
    const auto randomBytes = [](std::size_t size, unsigned seed) {
        std::mt19937 gen(seed);
        const char special[] = {'"', ',', '\r', '\n', ' ', '\t'};
        std::string bytes(size, '\0');
        for (auto& b : bytes)
            b = gen() % 4 == 0 ? special[gen() % sizeof special] : static_cast<char>(gen());
        return bytes;
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"empty", ""},
        {"a few bytes", randomBytes(7, 2)},
        {"a page", randomBytes(4096, 3)},
        {"large", randomBytes(300000, 4)},
        {"numbers beyond a double", "1e400,-1e400,1e-400,&H7FFFFFFFFFFFFFFFFFFF,9e307,\"x\"\r\n"},
        {"a label without its closing quote", "1,2,3,4,5,\"\x89\xd4\r\n6,7,8,9,10,\"y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeRecordFile(c.bytes);
        box.messages.clear();

        showActivated(disk);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->session().activated());

        click("recordButton0");
        click("reportButton");
        const auto onDisk = recordFileOnDisk();
        ASSERT_TRUE(onDisk.has_value());
        EXPECT_EQ(*onDisk, window->session().records());
        window.reset();
    }
}

// A program folder that cannot be written: each reading tells the user, nothing crashes and the
// records in memory, edits included, stay.
class UnwritableFolder : public Endurance, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnwritableFolder, ReadingsShowTheirMessagesAndTheRecordsStayInMemory) {
    const std::string how = GetParam();
    // The program folder is a folder of its own inside the temporary one.
    folder = dir.filePath("program").toStdString();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    {
        QFile f(QString::fromStdString(InFolder(folder, "astrodata.dat")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kRecordFile.data(), static_cast<qint64>(kRecordFile.size()));
    }
    // Reads work and every write is refused, as on a full disk.
    testing::FakeFiles refusing(&disk);
    refusing.diskFull = true;
    FileSystem& files = how == std::string("refused") ? static_cast<FileSystem&>(refusing) : disk;
    showActivated(files);
    ASSERT_TRUE(box.messages.empty());
    const reading::RecordStore loaded = window->session().records();
    ASSERT_EQ(loaded.labels[1], "花子");

    if (how == std::string("replaced")) {
        // The folder gives way to a plain file of the same name: no one, root included, can
        // create anything in it.
        ASSERT_TRUE(QDir(QString::fromStdString(folder)).removeRecursively());
        QFile f(QString::fromStdString(folder));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    struct Step {
        const char* what;
        const char* button;  // the record button, or 相性診断 for a compatibility reading
    };
    const std::vector<Step> steps = {{"today", "recordButton0"},
                                     {"record 1", "recordButton1"},
                                     {"compatibility", "compatibilityButton"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        const std::size_t messages = box.messages.size();
        click(s.button);
        click("reportButton");
        EXPECT_GT(box.messages.size(), messages) << "a failed reading told the user nothing";
        EXPECT_TRUE(browser.paths.empty()) << "the browser was asked for a file not written";
        EXPECT_EQ(window->session().records(), loaded);
        EXPECT_TRUE(window->isVisible());
    }
    // An edit after the failures is kept in memory, and the next reading fails as politely.
    numberBox(2, reading::kYear)->setText("1999");
    click("recordButton2");
    click("reportButton");
    EXPECT_EQ(window->session().records().birthNumbers[2][1], 1999.0);
    EXPECT_EQ(window->session().records().labels, loaded.labels);
    if (how == std::string("refused")) {
        EXPECT_GT(refusing.refused, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Folder, UnwritableFolder, ::testing::Values("replaced", "refused"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace revo::app
