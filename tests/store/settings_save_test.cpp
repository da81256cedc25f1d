// rovovira.dat as the settings dialog writes it: read back by the program as any rovovira.dat,
// the label boxes' values kept as the file wrote them, CP932 with CR LF, and a file that does
// not read as the format kept as rovovira.dat.bak before it is replaced.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "reading/settings.h"
#include "store/settings_file.h"
#include "support/fake_files.h"
#include "support/system_ports.h"

namespace revo::store {
namespace {

using reading::SettingsChoice;

// Serves as the front part of the keys in the fake's map of paths to bytes; no such folder has to
// exist.
constexpr const char* kFolder = "/data";

std::string PathOf(const std::string& name) {
    return InFolder(kFolder, name);
}

// Gives each test an empty folder in memory: put plants a file, SaveSettings and LoadSettings work
// through folder, and file looks at the result. GoogleTest builds a new fixture for each test, so
// only a test that loops over several cases has to clear the state itself.
class SettingsSaveTest : public ::testing::Test {
  protected:
    // An empty optional means that there is no such file, which is how the tests check that no
    // copy was kept.
    std::optional<std::string> file(const std::string& name) const {
        return files.fileAt(PathOf(name));
    }
    // Goes past the store into the fake's map, so the bytes can be ones that a save would not
    // produce, such as UTF-8, broken characters or too many values.
    void put(const std::string& name, const std::string& bytes) {
        files.files[PathOf(name)] = bytes;
    }

    testing::FakeFiles files;
    testing::SystemCodec codec;
    // Stays below files and codec, because members are built in the order of their declaration and
    // this one is built from both. It sees what a test later changes in files, such as a planted
    // file or a full disk.
    ProgramFolder folder{kFolder, files, codec};
};

// A file there before the save (nothing: none), the choice, and what the program reads back.
struct SaveCase {
    const char* name;
    // An empty string plants an empty file, unlike nullopt, yet both lead to the same defaults in
    // the saved file.
    std::optional<std::string> present;
    // In order: language, zone hours, zone minutes, precise sky. {0, 5, 45, false} ends the line
    // with 0,5,45, and true would add a seventh value, 1.
    SettingsChoice choice;
    const char* written;  // the file's bytes after the save
    // What the label boxes show at the next start.
    const char* shown[3] = {"90", "0", "20"};
};

// Uses WithParamInterface, since SettingsSaveTest already is a testing::Test and TestWithParam
// would bring in that base a second time.
class SettingsSaveCases : public SettingsSaveTest,
                          public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SettingsSaveCases, ReadsBackAsChosenWithTheFilesOwnValues) {
    const SaveCase& c = GetParam();
    if (c.present) put(kSettingsFileName, *c.present);

    // The choice holds nothing of the first three values, so the save takes them from the present
    // file as text: "20.0" stays "20.0", and only the blanks around it go. Those that the file
    // lacks get their defaults, so a file of just "0" begins with 0,0,20 afterwards.
    const auto saved = SaveSettings(folder, c.choice);
    // Has to stop the test on failure, as the next line reaches into the result.
    ASSERT_TRUE(saved.ok());
    // The files of these cases all read wholly as the format, so neither the result nor the folder
    // may show a copy.
    EXPECT_FALSE(saved->kept);
    EXPECT_EQ(file(kSettingsFileName), c.written);
    EXPECT_FALSE(file(kKeptSettingsFileName));

    const reading::Settings s = LoadSettings(folder);
    EXPECT_EQ(reading::ChoiceOf(s), c.choice);
    const auto shown = reading::SettingsBoxTexts(s);
    // The boxes show the angles in degrees, so 0.7853981633975 in the file appears as 45, and a
    // number written 20.0 appears as 20.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(shown[i], c.shown[i]) << "label box " << i;
}

// A case without the last list expects 90, 0 and 20 in the boxes, which fits a file that lacks the
// first three values or holds just these.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsSaveCases,
    ::testing::Values(
        SaveCase{"NoFileJapanese", std::nullopt, {0, 9, 0, false}, "1.570796326795,0,20,0,9,0\r\n"},
        SaveCase{"NoFileEnglishPrecise",
                 std::nullopt,
                 {1, 9, 0, true},
                 "1.570796326795,0,20,1,9,0,1\r\n"},
        SaveCase{"FullFileKeepsItsFirstThree",
                 "0.7853981633975,3.14159265359,35,1,9,0\r\n",
                 {0, 5, 45, false},
                 "0.7853981633975,3.14159265359,35,0,5,45\r\n",
                 {"45", "180", "35"}},
        SaveCase{"OnePerLineBecomesOneLine",
                 "0\n0\n15\n1\n9\n0\n1\n",
                 {1, -5, 0, false},
                 "0,0,15,1,-5,0\r\n",
                 {"0", "0", "15"}},
        SaveCase{"ShortFileGetsTheDefaultsItLacks",
                 "3.14159265359,1.570796326795",
                 {0, 9, 0, false},
                 "3.14159265359,1.570796326795,20,0,9,0\r\n",
                 {"180", "90", "20"}},
        SaveCase{"OneValueOnly", "0\r\n", {1, 9, 30, false}, "0,0,20,1,9,30\r\n", {"0", "0", "20"}},
        SaveCase{"TextAsTheFileWroteIt",
                 " 1.57079632679500 ,\t0.0,20.0,1,9,0",
                 {1, 9, 0, false},
                 "1.57079632679500,0.0,20.0,1,9,0\r\n"},
        SaveCase{"NegativeZoneWithMinutes",
                 "0,0,20,0,9,0,1\r\n",
                 {0, -3, 30, false},
                 "0,0,20,0,-3,30\r\n",
                 {"0", "0", "20"}},
        SaveCase{"EastWithoutHours",
                 std::nullopt,
                 {0, 0, -30, true},
                 "1.570796326795,0,20,0,0,-30,1\r\n"},
        SaveCase{"PreciseOffDropsTheSeventh",
                 "0,0,20,1,9,0,1",
                 {1, 9, 0, false},
                 "0,0,20,1,9,0\r\n",
                 {"0", "0", "20"}},
        SaveCase{"EmptyFile", "", {0, 9, 0, false}, "1.570796326795,0,20,0,9,0\r\n"}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return info.param.name; });

TEST_F(SettingsSaveTest, BytesAreCp932WithCrLf) {
    // Full-width digits in the first value, as a Japanese input method types them: kept in
    // CP932 and read as 2.
    put(kSettingsFileName, "\x82\x51,0,20,1,9,0\r\n");  // ２
    // Only the language changes. The first value is not turned into an ASCII 2, so its two bytes
    // come out again.
    ASSERT_TRUE(SaveSettings(folder, {0, 9, 0, false}).ok());
    EXPECT_EQ(file(kSettingsFileName), "\x82\x51,0,20,0,9,0\r\n");
    EXPECT_EQ(LoadSettings(folder).record0LabelAngle, 2);

    // A file saved as UTF-8 with a byte-order mark is written back in CP932, without the mark.
    put(kSettingsFileName, "\xEF\xBB\xBF\xEF\xBC\x92,0,20,1,9,0");  // ２ in UTF-8
    // The three UTF-8 bytes EF BC 92 become the two CP932 bytes 82 51: same text, other encoding.
    // UTF-8 alone does not count as foreign, so no copy is kept.
    ASSERT_TRUE(SaveSettings(folder, {1, 9, 0, false}).ok());
    EXPECT_EQ(file(kSettingsFileName), "\x82\x51,0,20,1,9,0\r\n");
    EXPECT_FALSE(file(kKeptSettingsFileName));
}

// A file the format does not wholly read: the save keeps it as it was, then writes, and the
// program reads the choice back.
TEST_F(SettingsSaveTest, FileThatIsNotWhollyTheFormatIsKeptFirst) {
    struct Case {
        const char* name;
        // An std::string because one case is joined from a line and a long run of blanks.
        std::string present;
        const char* written;
    };
    // The first three values are carried over even when unreadable, so "abc" and the empty field
    // return as they stood. The note, the eighth value and the broken bytes survive only in the
    // copy. In the last case the line is valid and only blanks follow, so its size alone makes the
    // save keep it.
    const Case cases[] = {
        {"value that is no number", "abc,0,20,1,9,0\r\n", "abc,0,20,0,9,0\r\n"},
        {"empty field", ",0,20,1,9,0", ",0,20,0,9,0\r\n"},
        {"a note after the values", "0,0,20,1,9,0,0,my note\r\n", "0,0,20,0,9,0\r\n"},
        {"an eighth value", "0,0,20,1,9,0,1,1", "0,0,20,0,9,0\r\n"},
        {"a value too large", "0,0,20,1,1e999,0", "0,0,20,0,9,0\r\n"},
        {"bytes that are no CP932", "0,0,20,1,9,0\r\n\x81\x20", "0,0,20,0,9,0\r\n"},
        {"larger than what is read", "0,0,20,1,9,0\r\n" + std::string(kSettingsReadLimit, ' '),
         "0,0,20,0,9,0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also removes the copy of the case before, so the checks below can only find one made in
        // this round.
        files.files.clear();
        put(kSettingsFileName, c.present);
        const auto saved = SaveSettings(folder, {0, 9, 0, false});
        ASSERT_TRUE(saved.ok());
        EXPECT_TRUE(saved->kept);
        // The copy has the raw bytes, including the broken 81 20 and the blanks beyond the read
        // limit.
        EXPECT_EQ(file(kKeptSettingsFileName), c.present);
        EXPECT_EQ(file(kSettingsFileName), c.written);
        // The planted files all had language 1, so a 0 can only come from the new file.
        EXPECT_EQ(LoadSettings(folder).language, 0);
    }
}

TEST_F(SettingsSaveTest, FileUnderAnotherLetterCaseIsKeptAndNotRead) {
    files.caseInsensitive = true;
    put("ROVOVIRA.DAT", "0,0,35,0,5,0\r\n");
    const auto saved = SaveSettings(folder, {0, 9, 0, false});
    ASSERT_TRUE(saved.ok());
    // The result gives the name as the folder spells it, not as the program asks for it.
    EXPECT_EQ(*saved, (SettingsSaved{true, "ROVOVIRA.DAT"}));
    EXPECT_EQ(file(kKeptSettingsFileName), "0,0,35,0,5,0\r\n");
    // The program never read its values, so the new file has the defaults.
    EXPECT_EQ(files.files.at(PathOf(kSettingsFileName)), "1.570796326795,0,20,0,9,0\r\n");
    // Asks the map itself, where names must match exactly: the old spelling has to be gone.
    EXPECT_EQ(files.files.count(PathOf("ROVOVIRA.DAT")), 0u);
}

// Nothing is written, and the file stays as it was.
TEST_F(SettingsSaveTest, FailedSaveChangesNothing) {
    // This one needs no copy and goes straight to the write, while the foreign one is copied
    // first. The same full disk therefore gives SaveFailed here and KeepFailed there.
    const std::string present = "0,0,20,1,9,0\r\n";
    const std::string foreign = "abc,0,20,1,9,0\r\n";
    struct Case {
        const char* name;
        std::string file;
        std::function<void(testing::FakeFiles&)> fault;
        SettingsFileCode code;
    };
    const Case cases[] = {
        {"full disk", present, [](testing::FakeFiles& f) { f.diskFull = true; },
         SettingsFileCode::SaveFailed},
        {"folder not writable, no file", "",
         [](testing::FakeFiles& f) { f.folderNotWritable = true; }, SettingsFileCode::SaveFailed},
        {"unreadable", present,
         [](testing::FakeFiles& f) { f.unreadable.insert(PathOf(kSettingsFileName)); },
         SettingsFileCode::Unreadable},
        {"a folder of the name", "",
         [](testing::FakeFiles& f) { f.others[PathOf(kSettingsFileName)] = EntryKind::Folder; },
         SettingsFileCode::NotAFile},
        {"copy of a foreign file fails", foreign, [](testing::FakeFiles& f) { f.diskFull = true; },
         SettingsFileCode::KeepFailed},
        {"copy fails in a folder not writable", foreign,
         [](testing::FakeFiles& f) { f.folderNotWritable = true; }, SettingsFileCode::KeepFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One fixture serves all the cases, so whatever a fault can set is put back here; a new
        // kind of fault needs its own reset.
        files.files.clear();
        files.unreadable.clear();
        files.others.clear();
        files.diskFull = files.folderNotWritable = false;
        // Here an empty text means no file, unlike in SaveCase, where it is an empty file.
        if (!c.file.empty()) put(kSettingsFileName, c.file);
        // Has to follow the reset above, which would undo it.
        c.fault(files);
        const auto before = files.files;

        // Differs from the planted files in language, hours, minutes and precise sky, so a write
        // that slipped through would change the bytes.
        const auto saved = SaveSettings(folder, {0, -3, 30, true});
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.failure().code, c.code);
        // These two codes report a write that failed, so the cause must carry an error number.
        if (c.code == SettingsFileCode::SaveFailed || c.code == SettingsFileCode::KeepFailed) {
            EXPECT_NE(saved.failure().cause.error, 0);
        }
        EXPECT_EQ(files.files, before);
        // The list is not cleared between cases, so an entry left by an earlier one would fail
        // here too.
        EXPECT_TRUE(files.written.empty());
    }
}

// Takes decoded text in UTF-8, not the bytes of the file. The foreign files above, whose old
// contents the save must keep, show what hangs on the answer.
TEST(SettingsTextInFormat, SevenNumbersAtMost) {
    EXPECT_TRUE(SettingsTextInFormat(""));
    EXPECT_TRUE(SettingsTextInFormat("0\n0\n20\n1\n9\n0\n1\n"));
    // A comma followed by a line end separates once, so this is six values without an empty one.
    EXPECT_TRUE(SettingsTextInFormat("0, 0,20,\n1,-9,30"));
    EXPECT_TRUE(SettingsTextInFormat("\xEF\xBC\x92"));  // ２, a full-width digit
    // Eight good numbers are still one too many.
    EXPECT_FALSE(SettingsTextInFormat("0,0,20,1,9,0,1,0"));
    EXPECT_FALSE(SettingsTextInFormat("0,,20"));
    EXPECT_FALSE(SettingsTextInFormat("90deg"));
    // EF BF BD is U+FFFD, the character that decoders commonly put in place of bytes they cannot
    // read; it spoils the text even behind a complete set of values.
    EXPECT_FALSE(SettingsTextInFormat("0,0,20,1,9,0\xEF\xBF\xBD"));
}

}  // namespace
}  // namespace revo::store
