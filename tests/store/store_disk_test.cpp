// The record file and the settings file in a real folder, through the disk and the CP932 code
// page. Fixtures are CP932 bytes, so the encoding of this source file does not matter.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "store/record_file.h"
#include "store/settings_file.h"
#include "store_fakes.h"
#include "support/outcomes.h"
#include "support/system_ports.h"

namespace revo::store {
namespace {

namespace fs = std::filesystem;
using testing::FailureOf;
using testing::kEmpty;
using testing::RecordFileFailed;
using testing::SavedKeeping;
using testing::SetRecord;
using testing::StepFailed;
using testing::ValueOf;

const Saved kNothingKept{};

// Labels in CP932 bytes and in UTF-8.
constexpr const char* kHanakoCp932 = "\x89\xd4\x8e\x71";
constexpr const char* kHanako = "\xe8\x8a\xb1\xe5\xad\x90";
constexpr const char* kNecIbmCp932 = "\x87\x40\x87\x8a\xfb\xfc";  // ① ㈱ 髙
constexpr const char* kNecIbm = "\xe2\x91\xa0\xe3\x88\xb1\xe9\xab\x99";
constexpr const char* kYoshi = "\xf0\xa0\xae\xb7";  // 𠮷, which CP932 cannot hold

class StoreOnDisk : public ::testing::Test {
  protected:
    static std::string MakeFolder() { return testing::NewTemporaryFolder("revo-store-"); }
    void TearDown() override {
        fs::remove_all(folder);
        fs::remove_all(elsewhere);
    }

    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) { return ReadPath(folder + "/" + name); }
    static std::string ReadPath(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // A file outside the program folder, and a link in the folder that points to it.
    std::string Outside(const std::string& name, const std::string& bytes) {
        std::string path = elsewhere + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Symbolic links: on Windows only an administrator (or the developer mode) may make them;
    // the tests that plant them run on Linux.
    static bool NoLinks() { return testing::kWindows; }
    void Link(const std::string& target, const std::string& name) {
        fs::create_symlink(target, folder + "/" + name);
    }
    bool IsRegular(const std::string& name) {
        return fs::symlink_status(folder + "/" + name).type() == fs::file_type::regular;
    }

    std::string folder = MakeFolder();
    std::string elsewhere = MakeFolder();
    testing::SystemFiles disk;
    testing::SystemCodec codec;
    ProgramFolder programFolder{folder, disk, codec};
    RecordFile file{programFolder};
};

// The record file that the Windows zip ships for its first start is, byte for byte, what the
// program writes into a folder it makes for itself.
TEST_F(StoreOnDisk, ShippedEmptyRecordFileIsWhatTheProgramWrites) {
    const std::string shipped = ReadPath(REVO_SOURCE_DIR "/data/astrodata.dat");
    ASSERT_FALSE(shipped.empty());
    EXPECT_EQ(shipped, EmptyRecordFile(codec));
    RecordFile file(programFolder);
    ASSERT_EQ(ValueOf(file.createEmpty()), true);
    EXPECT_EQ(Read("astrodata.dat"), shipped);
}

TEST_F(StoreOnDisk, ReadThenWriteReproducesTheFileByteForByte) {
    const std::string bytes =
        std::string("1985,5,3,14,30,\"") + kHanakoCp932 + "\"\r\n" + ",,,,,\"20\"\r\n" +
        "1990,12,31,0,5,\"\x8e\x52\x93\x63,\x91\xbe\x98\x59\"\r\n" + "2000,1,1,12.5,-3,\"" +
        kNecIbmCp932 + "\"\r\n" + ",,,,,\"\"\r\n" + "1,2,3,4,5,\"\xb1\xb2 C:\\~\"\r\n";
    Write("astrodata.dat", bytes);

    const auto loaded = file.load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->birthNumbers[1][1], 1985);
    EXPECT_EQ(loaded->labels[1], kHanako);
    EXPECT_EQ(loaded->labels[3], "\xe5\xb1\xb1\xe7\x94\xb0,\xe5\xa4\xaa\xe9\x83\x8e");
    EXPECT_EQ(loaded->labels[4], kNecIbm);
    EXPECT_EQ(loaded->birthNumbers[5][1], std::nullopt);

    EXPECT_EQ(ValueOf(file.save(*loaded)), kNothingKept);
    EXPECT_EQ(Read("astrodata.dat"), bytes);
}

TEST_F(StoreOnDisk, NecAndIbmCharactersAreWrittenBackUnchanged) {
    reading::RecordStore s;
    SetRecord(s, 1, {1985, 5, 3, 14, 30}, kNecIbm);
    ASSERT_TRUE(file.save(s));
    const std::string line = std::string("1985,5,3,14,30,\"") + kNecIbmCp932 + "\"\r\n";
    EXPECT_EQ(Read("astrodata.dat").substr(0, line.size()), line);
}

TEST_F(StoreOnDisk, QuoteAndUnencodableCharactersSurviveSaveAndLoad) {
    reading::RecordStore s;
    SetRecord(s, 1, {1985, 5, 3, 14, 30}, std::string("\"") + kYoshi + "\"");
    SetRecord(s, 2, {kEmpty, 1, kEmpty, 2, kEmpty}, "\xf0\x9f\x98\x80 and \"");  // an emoji
    EXPECT_EQ(ValueOf(file.save(s)), kNothingKept);
    const std::string lines =
        "1985,5,3,14,30,\"&#34;&#134071;&#34;\"\r\n,1,,2,,\"&#128512; and &#34;\"\r\n";
    EXPECT_EQ(Read("astrodata.dat").substr(0, lines.size()), lines);
    EXPECT_EQ(ValueOf(file.load()), s);
}

TEST_F(StoreOnDisk, FirstSaveWithoutAFileWritesSixRecords) {
    EXPECT_EQ(FailureOf(file.load()), RecordFileFailed(RecordFileCode::Missing));
    reading::RecordStore s;
    s.labels[2] = "20";
    SetRecord(s, 4, {1985, kEmpty, kEmpty, kEmpty, kEmpty}, "");
    ASSERT_TRUE(file.save(s));
    EXPECT_EQ(
        Read("astrodata.dat"),
        ",,,,,\"\"\r\n,,,,,\"20\"\r\n,,,,,\"\"\r\n1985,,,,,\"\"\r\n,,,,,\"\"\r\n,,,,,\"\"\r\n");
}

TEST_F(StoreOnDisk, CapitalNameCountsAsMissing) {
    Write("ASTRODATA.DAT", std::string("1985,5,3,14,30,\"") + kHanakoCp932 + "\"\r\n");
    EXPECT_EQ(FailureOf(file.load()), RecordFileFailed(RecordFileCode::Missing));
}

TEST_F(StoreOnDisk, SaveIntoAFolderThatIsAFileFailsWithTheReason) {
    Write("not-a-folder", "x");
    reading::RecordStore s;
    s.labels[1] = kHanako;
    ProgramFolder notAFolder(folder + "/not-a-folder", disk, codec);
    RecordFile elsewhere(notAFolder);
    EXPECT_EQ(FailureOf(elsewhere.save(s)),
              RecordFileFailed(RecordFileCode::SaveFailed, StepFailed(WriteCode::NoFolder)));
    EXPECT_EQ(Read("not-a-folder"), "x");
}

// ---- What the program did not write is never lost ---------------------------------------

TEST_F(StoreOnDisk, Utf8FileShowsItsLabelsAndIsKeptBeforeTheFirstSave) {
    const std::string utf8 = std::string("1985,5,3,14,30,\"") + kHanako + "\"\r\n";
    Write("astrodata.dat", utf8);
    const auto loaded = file.load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->labels[1], kHanako);
    EXPECT_EQ(ValueOf(file.save(*loaded)), SavedKeeping(Kept::Foreign));
    EXPECT_EQ(Read("astrodata.dat.bak"), utf8);
    EXPECT_EQ(Read("astrodata.dat").substr(0, 21),
              std::string("1985,5,3,14,30,\"") + kHanakoCp932 + "\"");
}

TEST_F(StoreOnDisk, HalfWidthKatakanaThatAreAlsoUtf8ReadBackAsSaved) {
    // Saved in CP932, ﾏｷ (CF B7), ﾕｶ (D5 B6) and ﾃｽ (C3 BD) are well-formed UTF-8 as well, and
    // were once read back as Ϸ, ն and ý.
    reading::RecordStore s;
    SetRecord(s, 1, {1985, 5, 3, 14, 30}, "ﾏｷ");
    SetRecord(s, 2, {}, "ﾕｶ");
    SetRecord(s, 3, {}, "ﾃｽ");
    EXPECT_EQ(ValueOf(file.save(s)), kNothingKept);
    const std::string saved = Read("astrodata.dat");
    EXPECT_EQ(saved.substr(0, 19), "1985,5,3,14,30,\"\xcf\xb7\"");

    RecordFile again{programFolder};  // the next start of the program
    EXPECT_EQ(ValueOf(again.load()), s);
    EXPECT_EQ(ValueOf(again.save(s)), kNothingKept);
    EXPECT_EQ(Read("astrodata.dat"), saved);
    EXPECT_FALSE(std::filesystem::exists(folder + "/astrodata.dat.bak"));
}

// Bytes that are well-formed UTF-8 and all CP932 characters as well, and which way they go: a
// UTF-8 file that another editor saved shows its labels, and is kept before the first save; a
// file of half-width katakana, as this program saves it, reads back as saved. The last cases
// are the guesses that go wrong: a CP932 kanji followed by half-width katakana, or half-width
// katakana beside a Latin letter, read as UTF-8 (and are kept); a lone é in UTF-8 reads as the
// half-width katakana ﾃｩ.
TEST_F(StoreOnDisk, FileThatIsBothUtf8AndCp932IsReadAsItsLabelsSay) {
    struct Case {
        const char* what;
        std::string bytes;  // the label as the file holds it
        std::string label;  // as it is read
        bool kept;          // kept as astrodata.dat.bak before the first save
    };
    const std::vector<Case> cases = {
        {"日本 in UTF-8 (譌･譛ｬ in CP932)", "\xe6\x97\xa5\xe6\x9c\xac", "日本", true},
        {"ああ in UTF-8 (縺ゅ≠)", "\xe3\x81\x82\xe3\x81\x82", "ああ", true},
        {"鈴木 in UTF-8 (驤ｴ譛ｨ)", "\xe9\x88\xb4\xe6\x9c\xa8", "鈴木", true},
        {"東京 in UTF-8 (譚ｱ莠ｬ)", "\xe6\x9d\xb1\xe4\xba\xac", "東京", true},
        {"田中 in UTF-8 (逕ｰ荳ｭ)", "\xe7\x94\xb0\xe4\xb8\xad", "田中", true},
        {"大阪 in UTF-8 (螟ｧ髦ｪ)", "\xe5\xa4\xa7\xe9\x98\xaa", "大阪", true},
        {"佐藤 in UTF-8 (菴占陸)", "\xe4\xbd\x90\xe8\x97\xa4", "佐藤", true},
        {"Jürgen in UTF-8 (Jﾃｼrgen)", "J\xc3\xbcrgen", "Jürgen", true},
        {"José Muñoz in UTF-8", "Jos\xc3\xa9 Mu\xc3\xb1oz", "José Muñoz", true},
        {"ﾏｷ in CP932 (Ϸ in UTF-8)", "\xcf\xb7", "ﾏｷ", false},
        {"ﾕｶ ﾄｼ in CP932 (ն Ĕ)", "\xd5\xb6 \xc4\xbc", "ﾕｶ ﾄｼ", false},
        {"ﾃｽ2 in CP932 (ý2)",
         "\xc3\xbd"
         "2",
         "ﾃｽ2", false},
        {"騾ｱ in CP932 (週 in UTF-8)", "\xe9\x80\xb1", "週", true},
        {"Aﾏｷ in CP932 (AϷ)", "A\xcf\xb7", "AϷ", true},
        {"é in UTF-8 (ﾃｩ in CP932)", "\xc3\xa9", "ﾃｩ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = "1985,5,3,14,30,\"" + c.bytes + "\"\r\n";
        for (int r = 2; r <= 6; ++r) bytes += ",,,,,\"\"\r\n";
        Write("astrodata.dat", bytes);
        fs::remove(folder + "/astrodata.dat.bak");
        RecordFile start{programFolder};
        const auto loaded = start.load();
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->labels[1], c.label);
        EXPECT_EQ(ValueOf(start.save(*loaded)),
                  c.kept ? SavedKeeping(Kept::Foreign) : kNothingKept);
        EXPECT_EQ(fs::exists(folder + "/astrodata.dat.bak"), c.kept);
        if (c.kept) {
            EXPECT_EQ(Read("astrodata.dat.bak"), bytes);
        }
    }
}

TEST_F(StoreOnDisk, BytesThatAreNoCp932AreKeptBeforeTheFirstSave) {
    const std::string bad = "1985,5,3,14,30,\"\x89\xd4\xff\"\r\n";  // 0xFF is no CP932 byte
    Write("astrodata.dat", bad);
    const auto loaded = file.load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(ValueOf(file.save(*loaded)), SavedKeeping(Kept::Foreign));
    EXPECT_EQ(Read("astrodata.dat.bak"), bad);
}

// Bytes that ICU's table for CP932 reads otherwise than Windows's (it swaps the control codes
// 0x1A, 0x1C and 0x7F and has no character for 0x80), which both programs' codec follows (it has
// one for each, and none for 0xA0): every byte of the file is kept, written back as it was or in
// astrodata.dat.bak.
TEST_F(StoreOnDisk, ControlCodesAndBytesThatAreNoCharacterAreKept) {
    struct Case {
        const char* what;
        std::string byte;
        bool writesBack;
    };
    const std::vector<Case> cases = {
        {"0x1A", "\x1a", true}, {"0x1C", "\x1c", true},  {"0x7F", "\x7f", true},
        {"0x80", "\x80", true}, {"0xA0", "\xa0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(folder + "/astrodata.dat.bak");
        const std::string bytes =
            std::string("1985,5,3,14,30,\"") + kHanakoCp932 + c.byte +
            "\"\r\n,,,,,\"\"\r\n,,,,,\"\"\r\n,,,,,\"\"\r\n,,,,,\"\"\r\n,,,,,\"\"\r\n";
        Write("astrodata.dat", bytes);
        RecordFile f(programFolder);
        const auto loaded = f.load();
        ASSERT_TRUE(loaded);
        EXPECT_EQ(ValueOf(f.save(*loaded)),
                  c.writesBack ? kNothingKept : SavedKeeping(Kept::Foreign));
        EXPECT_EQ(Read(c.writesBack ? "astrodata.dat" : "astrodata.dat.bak"), bytes);
    }
}

TEST_F(StoreOnDisk, FileChangedBetweenTwoReadingsIsKept) {
    Write("astrodata.dat", std::string("1985,5,3,14,30,\"") + kHanakoCp932 + "\"\r\n" +
                               ",,,,,\"\"\r\n,,,,,\"\"\r\n,,,,,\"\"\r\n,,,,,\"\"\r\n,,,,,\"\"\r\n");
    const auto loaded = file.load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(ValueOf(file.save(*loaded)), kNothingKept);
    EXPECT_FALSE(fs::exists(folder + "/astrodata.dat.bak"));
    const std::string edited = "2001,1,1,0,0,\"x\"\r\n";
    Write("astrodata.dat", edited);
    EXPECT_EQ(ValueOf(file.save(*loaded)), SavedKeeping(Kept::Changed));
    EXPECT_EQ(Read("astrodata.dat.bak"), edited);
    EXPECT_EQ(file.load()->labels[1], kHanako);
}

TEST_F(StoreOnDisk, FolderOrPipeOfTheNameIsReportedAndLeftAlone) {
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
        RecordFileCode code;
    };
    const std::vector<Case> cases = {
        {.what = "folder",
         .make = [](const std::string& p) { fs::create_directory(p); },
         .code = RecordFileCode::IsFolder},
    // A Windows folder holds no named pipe.
#ifndef _WIN32
        {.what = "pipe",
         .make = [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         .code = RecordFileCode::IsOther},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder + "/astrodata.dat";
        fs::remove_all(path);
        c.make(path);
        RecordFile f(programFolder);
        // And a pipe does not make it wait.
        EXPECT_EQ(FailureOf(f.load()), RecordFileFailed(c.code));
        EXPECT_EQ(FailureOf(f.save(reading::RecordStore{})),
                  RecordFileFailed(RecordFileCode::NotReplaced));
        EXPECT_EQ(fs::status(path).type(),
                  c.what == std::string("folder") ? fs::file_type::directory : fs::file_type::fifo);
    }
}

TEST_F(StoreOnDisk, HugeFileIsReadInBoundedMemoryAndKeptWhole) {
    // 600 MB that take no room on the disk: the records, then a hole.
    const std::string records = std::string("1985,5,3,14,30,\"") + kHanakoCp932 + "\"\r\n" +
                                ",,,,,\"\"\r\n,,,,,\"\"\r\n,,,,,\"\"\r\n,,,,,\"\"\r\n,,,,,\"\"\r\n";
    Write("astrodata.dat", records);
    const std::string path = folder + "/astrodata.dat";
    const std::uintmax_t size = 600ull << 20;
    fs::resize_file(path, size);

    const auto loaded = file.load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->labels[1], kHanako);
    EXPECT_EQ(ValueOf(file.save(*loaded)), SavedKeeping(Kept::Foreign));
    EXPECT_EQ(fs::file_size(folder + "/astrodata.dat.bak"), size);
    EXPECT_EQ(Read("astrodata.dat"), records);
}

TEST_F(StoreOnDisk, LeftoversOfAnInterruptedSaveAreRemovedByTheNextSave) {
    Write(".revororer-Ab3dE6gH.tmp", "half a record file");
    Write("astrodata.dat.backup", "the user's own");  // looks alike, but is no leftover
    EXPECT_EQ(ValueOf(file.save(reading::RecordStore{})), kNothingKept);
    EXPECT_FALSE(fs::exists(folder + "/.revororer-Ab3dE6gH.tmp"));
    EXPECT_EQ(Read("astrodata.dat.backup"), "the user's own");
}

// ---- Links ------------------------------------------------------------------------------

// astrodata.dat links to a file of another folder, which another program changes meanwhile:
// the save keeps those bytes in a regular astrodata.dat.bak, replaces the link by a regular
// file and leaves the target as the other program left it.
TEST_F(StoreOnDisk, LinkedFileChangedElsewhereIsKeptAsBytes) {
    if (NoLinks()) GTEST_SKIP() << "no symbolic links on Windows";
    const std::string real = Outside("real.dat", std::string("1985,5,3,14,30,\"") + kHanakoCp932 +
                                                     "\"\r\n" + ",,,,,\"\"\r\n,,,,,\"\"\r\n" +
                                                     ",,,,,\"\"\r\n,,,,,\"\"\r\n,,,,,\"\"\r\n");
    Link("../" + fs::path(elsewhere).filename().string() + "/real.dat", "astrodata.dat");
    const auto loaded = file.load();  // through the link
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->labels[1], kHanako);

    const std::string edited = "2001,1,1,0,0,\"x\"\r\n";
    Outside("real.dat", edited);
    EXPECT_EQ(ValueOf(file.save(*loaded)), SavedKeeping(Kept::Link));
    EXPECT_TRUE(IsRegular("astrodata.dat.bak"));
    EXPECT_EQ(Read("astrodata.dat.bak"), edited);
    EXPECT_TRUE(IsRegular("astrodata.dat"));
    EXPECT_EQ(file.load()->labels[1], kHanako);
    EXPECT_EQ(ReadPath(real), edited);
}

// Links planted in a folder unpacked from someone else's archive: astrodata.dat and
// astrodata.dat.bak point at files of the user's. Neither file is ever written.
TEST_F(StoreOnDisk, PlantedLinksOutOfTheFolderAreNeverWritten) {
    if (NoLinks()) GTEST_SKIP() << "no symbolic links on Windows";
    const std::string diary = Outside("diary.txt", "dear diary\n");
    const std::string keys = Outside("authorized_keys", "ssh-ed25519 AAAA\n");
    Link(diary, "astrodata.dat");
    Link(keys, "astrodata.dat.bak");
    const auto loaded = file.load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(ValueOf(file.save(*loaded)), SavedKeeping(Kept::Link));
    EXPECT_EQ(ValueOf(file.save(*loaded)), kNothingKept);  // a second reading
    EXPECT_EQ(ReadPath(diary), "dear diary\n");
    EXPECT_EQ(ReadPath(keys), "ssh-ed25519 AAAA\n");
    EXPECT_TRUE(IsRegular("astrodata.dat"));
    EXPECT_TRUE(IsRegular("astrodata.dat.bak"));
    EXPECT_EQ(Read("astrodata.dat.bak"), "dear diary\n");
}

// ---- Which code page -------------------------------------------------------------------

// The code page is decided on the six records alone: whatever follows them (a cut character,
// bytes of no code page) has no say.
TEST_F(StoreOnDisk, CodePageIsDecidedOnTheRecordsAlone) {
    const std::string utf8Records = std::string("1985,5,3,14,30,\"") + kHanako + "\"\r\n" +
                                    ",,,,,\"\"\r\n,,,,,\"\"\r\n,,,,,\"\"\r\n,,,,,\"\"\r\n" +
                                    ",,,,," + kHanako + "\r\n";
    const std::string cp932Records = std::string("1985,5,3,14,30,\"") + kHanakoCp932 + "\"\r\n" +
                                     ",,,,,\"\"\r\n,,,,,\"\"\r\n,,,,,\"\"\r\n,,,,,\"\"\r\n" +
                                     ",,,,," + kHanakoCp932 + "\r\n";
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"UTF-8, then a character cut in two", utf8Records + "\xe6\x98"},
        {"UTF-8, then bytes of no code page", utf8Records + "\xff\xfe" + kHanakoCp932},
        {"UTF-8 with its mark, then a cut character", "\xef\xbb\xbf" + utf8Records + "\xe6"},
        {"CP932, then UTF-8", cp932Records + kHanako},
        {"CP932, then a lead byte at the end", cp932Records + "\x89"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const reading::RecordStore s = ParseRecordFile(DecodeRecordFile(c.bytes, codec), codec);
        EXPECT_EQ(s.labels[1], kHanako);
        EXPECT_EQ(s.labels[6], kHanako);  // an unquoted label, ended by its line end
    }
    // A file that ends before its six records is decided on all of it.
    EXPECT_EQ(DecodeRecordFile(std::string("1985,5,3,14,30,\"") + kHanako + "\xe6", codec),
              codec.decode(std::string("1985,5,3,14,30,\"") + kHanako + "\xe6"));
}

// A UTF-8 file larger than what is read, whose read ends inside a character, keeps its labels.
TEST_F(StoreOnDisk, Utf8FileCutInsideACharacterByTheReadLimitKeepsItsLabels) {
    std::string bytes = std::string("1985,5,3,14,30,\"") + kHanako + "\"\r\n" +
                        ",,,,,\"\"\r\n,,,,,\"\"\r\n,,,,,\"\"\r\n,,,,,\"\"\r\n" + ",,,,,\"" +
                        kNecIbm + "\"\r\n";
    // Then 星 after 星 (three bytes each), placed so that the read ends after the first byte of
    // one.
    while ((kRecordFileReadLimit - bytes.size()) % 3 != 1) bytes += 'x';
    while (bytes.size() < kRecordFileReadLimit + 6) bytes += "\xe6\x98\x9f";
    Write("astrodata.dat", bytes);

    const auto loaded = file.load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->labels[1], kHanako);
    EXPECT_EQ(loaded->labels[6], kNecIbm);
    EXPECT_EQ(ValueOf(file.save(*loaded)), SavedKeeping(Kept::Foreign));
    EXPECT_EQ(Read("astrodata.dat.bak"), bytes);  // kept whole
    const std::string saved = Read("astrodata.dat");
    EXPECT_EQ(saved.substr(0, 21), std::string("1985,5,3,14,30,\"") + kHanakoCp932 + "\"");
    EXPECT_NE(saved.find(kNecIbmCp932), std::string::npos);
}

// ---- The settings file ------------------------------------------------------------------

void ExpectDefaults(const reading::Settings& s) {
    EXPECT_EQ(s.record2LabelNumber, 20);
    EXPECT_EQ(s.language, 1);
    EXPECT_EQ(s.zoneHours, 9);
    EXPECT_EQ(s.zoneMinutes, 0);
}

TEST_F(StoreOnDisk, SettingsDefaultWithoutTheFile) {
    ExpectDefaults(LoadSettings(programFolder));
}

TEST_F(StoreOnDisk, SettingsReadFromTheExactName) {
    Write("rovovira.dat", "0\r\n0\r\n21\r\n0\r\n0\r\n30\r\n");
    const reading::Settings s = LoadSettings(programFolder);
    EXPECT_EQ(s.record0LabelAngle, 0);
    EXPECT_EQ(s.record2LabelNumber, 21);
    EXPECT_EQ(s.language, 0);
    EXPECT_EQ(s.zoneHours, 0);
    EXPECT_EQ(s.zoneMinutes, 30);
}

// A file saved as UTF-8 with a byte-order mark keeps its first value; full-width digits typed
// into it count as well. The same file in CP932 (no mark) reads the same.
TEST_F(StoreOnDisk, SettingsWithAByteOrderMarkOrFullWidthDigits) {
    const std::string values =
        "0.5,0,\xef\xbc\x92\xef\xbc\x91,0,\xef\xbc\x8d\xef\xbc\x95,30";  // ２１, －５
    const std::string valuesCp932 = "0.5,0,\x82\x51\x82\x50,0,\x81\x7c\x82\x54,30";
    for (const std::string& file : {"\xef\xbb\xbf" + values, valuesCp932}) {
        Write("rovovira.dat", file);
        const reading::Settings s = LoadSettings(programFolder);
        EXPECT_EQ(s.record0LabelAngle, 0.5);
        EXPECT_EQ(s.record2LabelNumber, 21);
        EXPECT_EQ(s.language, 0);
        EXPECT_EQ(s.zoneHours, -5);
        EXPECT_EQ(s.zoneMinutes, 30);
    }
}

TEST_F(StoreOnDisk, SettingsInCapitalNameAreNotRead) {
    Write("ROVOVIRA.DAT", "0,0,21,0,0,30\r\n");
    ExpectDefaults(LoadSettings(programFolder));
}

// On a case-insensitive disk the name rovovira.dat reaches ROVOVIRA.DAT, which still is not
// read (a stand-in for such a disk: none can be made here without the rights to mount one).
TEST(StoreSettings, CapitalNameIsNotReadOnACaseInsensitiveDisk) {
    testing::FakeFiles files;
    testing::Utf8Codec codec;
    files.caseInsensitive = true;
    const ProgramFolder folder("/p", files, codec);
    files.files[InFolder("/p", "ROVOVIRA.DAT")] = "0,0,21,0,0,30\r\n";
    ExpectDefaults(LoadSettings(folder));
    files.files = {{InFolder("/p", "rovovira.dat"), "0,0,21,0,0,30\r\n"}};
    EXPECT_EQ(LoadSettings(folder).record2LabelNumber, 21);
}

}  // namespace
}  // namespace revo::store
