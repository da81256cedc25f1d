// The record file's text: what the reader accepts, what the writer produces, and loading and
// saving through the program folder (in-memory stand-ins).
#include "store/record_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "store_fakes.h"
#include "support/outcomes.h"

namespace revo::store {
namespace {

using testing::Cells;
using testing::FailureOf;
using testing::kEmpty;
using testing::RecordFileFailed;
using testing::SavedKeeping;
using testing::SetRecord;
using testing::SystemCallFailed;
using testing::ValueOf;

struct Row {
    Cells cells;
    std::string label;
};

reading::RecordStore StoreOf(const std::map<int, Row>& rows) {
    reading::RecordStore s;
    for (const auto& [r, row] : rows) SetRecord(s, r, row.cells, row.label);
    return s;
}

constexpr const char* kEmptyLine = ",,,,,\"\"\r\n";

// ---- Reading ----------------------------------------------------------------------------

struct ReadCase {
    std::string name;
    std::string text;
    std::map<int, Row> rows;  // records not listed are empty
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadRecordFile : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadRecordFile, GivesTheRecords) {
    testing::Utf8Codec codec;
    EXPECT_EQ(ParseRecordFile(GetParam().text, codec), StoreOf(GetParam().rows));
}

const std::vector<ReadCase> kReadCases = {
    {"ExampleLine", "1985,5,3,14,30,\"花子\"\r\n", {{1, {{1985, 5, 3, 14, 30}, "花子"}}}},
    {"EmptyFieldsAndEmptyLabel",
     ",,,,,\"\"\r\n2000,1,2,3,4,\"b\"\r\n",
     {{2, {{2000, 1, 2, 3, 4}, "b"}}}},
    {"CommaInsideQuotes",
     "1,2,3,4,5,\"山田,太郎\"\r\n6,7,8,9,10,\"x\"\r\n",
     {{1, {{1, 2, 3, 4, 5}, "山田,太郎"}}, {2, {{6, 7, 8, 9, 10}, "x"}}}},
    {"BlanksAndTabsBeforeFields",
     " 1985,\t5, \t3,14 ,30  , \t\"花子\"\r\n",
     {{1, {{1985, 5, 3, 14, 30}, "花子"}}}},
    {"JunkAfterClosingQuoteSkipped",
     "\"1985\"x,5,3,14,30,\"花子\" ab c\r\n1,2,3,4,5,\"次\"\r\n",
     {{1, {{1985, 5, 3, 14, 30}, "花子"}}, {2, {{1, 2, 3, 4, 5}, "次"}}}},
    {"NotANumberKeepsItsLeadingNumber",
     "1990年,abc,,-2.5,&H1F,太郎\r\n",
     {{1, {{1990, 0, kEmpty, -2.5, 31}, "太郎"}}}},
    {"LineEndsInAnyMix",
     "1985\n5\r3\r\n14\n30\n\"花子\"\r7,8,9,10,11,\"x\"",
     {{1, {{1985, 5, 3, 14, 30}, "花子"}}, {2, {{7, 8, 9, 10, 11}, "x"}}}},
    {"EmptyLineIsAnEmptyField", "\r\n2,3,4,5,\"a\"\r\n", {{1, {{kEmpty, 2, 3, 4, 5}, "a"}}}},
    {"UnquotedLabelLosesTrailingBlanksOnly",
     "1,2,3,4,5,山田 太郎  \r\n",
     {{1, {{1, 2, 3, 4, 5}, "山田 太郎"}}}},
    {"FileEndsEarly", "1985,5,3", {{1, {{1985, 5, 3, kEmpty, kEmpty}, ""}}}},
    {"OpenQuoteRunsToTheEnd", "1,2,3,4,5,\"abc\r\n7,8", {{1, {{1, 2, 3, 4, 5}, "abc\r\n7,8"}}}},
    {"EmptyFile", "", {}},
    {"ReferencesTurnedBackOnlyInTheWrittenForm",
     "1,2,3,4,5,\"a&#34;b&#134071;c&#233;d&#12354;e&#0034;f&#34g&#55296;h&#99999999;\"\r\n",
     {{1, {{1, 2, 3, 4, 5}, "a\"b𠮷céd&#12354;e&#0034;f&#34g&#55296;h&#99999999;"}}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReadRecordFile, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return info.param.name; });

TEST(ReadRecordFile, TakesSixRecordsAndIgnoresTheRest) {
    std::string text;
    for (int r = 1; r <= 7; ++r)
        text += std::to_string(1980 + r) + ",1,2,3,4,\"r" + std::to_string(r) + "\"\r\n";
    testing::Utf8Codec codec;
    const reading::RecordStore s = ParseRecordFile(text, codec);
    EXPECT_EQ(s.birthNumbers[6][1], 1986);
    EXPECT_EQ(s.labels[6], "r6");
    EXPECT_EQ(s.labels[0], "");  // nothing spills into the unused entries
    EXPECT_EQ(s.birthNumbers[0], (std::array<std::optional<double>, 6>{}));
}

// ---- Writing ----------------------------------------------------------------------------

struct WriteCase {
    std::string name;
    std::map<int, Row> rows;
    std::string text;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class WriteRecordFile : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteRecordFile, GivesTheText) {
    testing::Utf8Codec codec;
    EXPECT_EQ(FormatRecordFile(StoreOf(GetParam().rows), codec), GetParam().text);
}

std::string SixLines(std::map<int, std::string> lines) {
    std::string text;
    for (int r = 1; r <= 6; ++r) text += lines.count(r) ? lines[r] : kEmptyLine;
    return text;
}

const std::vector<WriteCase> kWriteCases = {
    {"ExampleLine",
     {{1, {{1985, 5, 3, 14, 30}, "花子"}}},
     SixLines({{1, "1985,5,3,14,30,\"花子\"\r\n"}})},
    {"FirstSaveWithoutAFile", {{2, {{}, "20"}}}, SixLines({{2, ",,,,,\"20\"\r\n"}})},
    {"PlainNumbers",
     {{3, {{12.5, 0.1, -3, 0, 1234567.25}, ""}}},
     SixLines({{3, "12.5,0.1,-3,0,1234567.25,\"\"\r\n"}})},
    {"SomeCellsEmpty",
     {{1, {{1985, kEmpty, 3, kEmpty, kEmpty}, "x"}}},
     SixLines({{1, "1985,,3,,,\"x\"\r\n"}})},
    {"QuoteAndUnencodableAsReferences",
     {{6, {{}, "a\"𠮷é😀"}}},
     SixLines({{6, ",,,,,\"a&#34;&#134071;&#233;&#128512;\"\r\n"}})},
};

INSTANTIATE_TEST_SUITE_P(Cases, WriteRecordFile, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return info.param.name; });

// ---- Round trips ------------------------------------------------------------------------

TEST(RecordFileRoundTrip, LabelsComeBackUnchanged) {
    const std::vector<std::string> labels = {
        "山田,太郎", "\"引用\"",  "𠮷野家",     "😀",         "", "  前後の空白  ",
        "&#12354;",  "a,\"b\",c", "タブ\tあり", "&amp;&#;&", "é"};
    testing::Utf8Codec codec;
    for (const auto& label : labels) {
        reading::RecordStore s;
        SetRecord(s, 4, {1985, 5, 3, 14, 30}, label);
        SetRecord(s, 5, {}, label);
        EXPECT_EQ(ParseRecordFile(FormatRecordFile(s, codec), codec), s) << label;
    }
}

TEST(RecordFileRoundTrip, TheLargestNumbersStayNumbers) {
    // Written to 15 digits, the largest numbers once came back as infinity.
    const double largest = std::numeric_limits<double>::max();
    testing::Utf8Codec codec;
    reading::RecordStore s;
    SetRecord(s, 1, {largest, -largest, std::nextafter(largest, 0.0), 1e308, -1.79769313486231e308},
              "");
    const reading::RecordStore back = ParseRecordFile(FormatRecordFile(s, codec), codec);
    for (int f = 1; f <= 5; ++f) {
        const double written = *s.birthNumbers[1][f];
        ASSERT_TRUE(back.birthNumbers[1][f].has_value()) << written;
        EXPECT_NEAR(*back.birthNumbers[1][f], written, std::fabs(written) * 1e-14) << written;
    }
}

TEST(DecodeRecordFile, TextAfterAByteOrderMarkIsAlwaysWellFormed) {
    testing::Utf8Codec codec;
    EXPECT_EQ(DecodeRecordFile("\xEF\xBB\xBF"
                               "1,2,3,4,5,\"花子\"",
                               codec),
              "1,2,3,4,5,\"花子\"");
    // Bytes that are no UTF-8 once came through as they were, and a save changed them.
    EXPECT_EQ(DecodeRecordFile("\xEF\xBB\xBF\"a\xA7"
                               "b\xE8\x8A\"",
                               codec),
              "\"a\uFFFDb\uFFFD\uFFFD\"");
}

// ---- Loading and saving -----------------------------------------------------------------

class LoadAndSave : public ::testing::Test {
  protected:
    const std::string folder = "/home/user/revo";
    const std::string path = InFolder(folder, "astrodata.dat");
    const std::string kept = InFolder(folder, "astrodata.dat.bak");
    testing::FakeFiles fs;
    testing::Utf8Codec codec;
    ProgramFolder programFolder{folder, fs, codec};
    RecordFile file{programFolder};
};

constexpr const char* kHanakoLine = "1985,5,3,14,30,\"花子\"\r\n";
const Saved kNothingKept{};

TEST_F(LoadAndSave, MissingFileIsToldAsMissing) {
    EXPECT_EQ(FailureOf(file.load()), RecordFileFailed(RecordFileCode::Missing));
    EXPECT_EQ(fs.reads, 0);
    EXPECT_FALSE(file.refused());  // the first reading creates the file
}

// On a case-sensitive disk ASTRODATA.DAT is another file: not read, and never touched.
TEST_F(LoadAndSave, NameInOtherLetterCaseCountsAsMissing) {
    fs.files[InFolder(folder, "ASTRODATA.DAT")] = kHanakoLine;
    EXPECT_EQ(FailureOf(file.load()), RecordFileFailed(RecordFileCode::Missing));
    EXPECT_EQ(ValueOf(file.save(StoreOf({{2, {{1999}, "太郎"}}}))), kNothingKept);
    EXPECT_EQ(fs.files.at(InFolder(folder, "ASTRODATA.DAT")), kHanakoLine);
    EXPECT_EQ(fs.files.count(kept), 0u);
}

// On a case-insensitive disk (FAT, NTFS) the name reaches ASTRODATA.DAT. It still counts as
// missing at the start, since its name is not astrodata.dat, but the save that would replace
// it keeps it first and says under which name it was found.
TEST_F(LoadAndSave, FileUnderAnotherLetterCaseIsKeptBeforeItIsReplaced) {
    fs.caseInsensitive = true;
    const std::string capital = InFolder(folder, "ASTRODATA.DAT");
    fs.files[capital] = kHanakoLine;
    EXPECT_EQ(FailureOf(file.load()), RecordFileFailed(RecordFileCode::Missing));
    EXPECT_FALSE(file.refused());

    const reading::RecordStore typed = StoreOf({{2, {{1999}, "太郎"}}});
    EXPECT_EQ(ValueOf(file.save(typed)), SavedKeeping(Kept::OtherCase, "ASTRODATA.DAT"));
    EXPECT_EQ(fs.fileAt(kept), kHanakoLine);
    EXPECT_EQ(fs.files.count(capital), 0u);
    EXPECT_EQ(fs.files.at(path), FormatRecordFile(typed, codec));

    // Now it is the program's own file under its own name: nothing more is kept.
    fs.files[kept] = "older";
    EXPECT_EQ(ValueOf(file.save(typed)), kNothingKept);
    EXPECT_EQ(fs.files.at(kept), "older");
}

TEST_F(LoadAndSave, FileUnderAnotherLetterCaseThatCannotBeKeptIsNotReplaced) {
    struct Case {
        const char* what;
        bool folderNotWritable;
        std::optional<EntryKind> other;  // something that is no file, under the other name
        RecordFileFailure failure;
    };
    const Case cases[] = {
        {"no copy can be made", true, std::nullopt,
         RecordFileFailed(RecordFileCode::KeepFailed,
                          SystemCallFailed(WriteCode::CannotCreate, EACCES))},
        {"a folder", false, EntryKind::Folder,
         RecordFileFailed(RecordFileCode::NotAFileUnderOtherCase, "ASTRODATA.DAT")},
        {"a pipe", false, EntryKind::Other,
         RecordFileFailed(RecordFileCode::NotAFileUnderOtherCase, "ASTRODATA.DAT")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::FakeFiles files;
        files.caseInsensitive = true;
        const std::string capital = InFolder(folder, "ASTRODATA.DAT");
        files.files[capital] = kHanakoLine;
        if (c.other) files.others[capital] = *c.other;
        ProgramFolder inFolder(folder, files, codec);
        RecordFile f(inFolder);
        EXPECT_EQ(FailureOf(f.load()), RecordFileFailed(RecordFileCode::Missing));
        files.folderNotWritable = c.folderNotWritable;
        EXPECT_EQ(FailureOf(f.save(StoreOf({{1, {{1999}, "太郎"}}}))), c.failure);
        EXPECT_EQ(files.files, (std::map<std::string, std::string>{{capital, kHanakoLine}}));
    }
}

TEST_F(LoadAndSave, PresentFileIsRead) {
    fs.files[path] = kHanakoLine;
    EXPECT_EQ(ValueOf(file.load()), StoreOf({{1, {{1985, 5, 3, 14, 30}, "花子"}}}));
}

TEST_F(LoadAndSave, SaveWritesAllSixRecordsAndReadsBack) {
    const reading::RecordStore s =
        StoreOf({{1, {{1985, 5, 3, 14, 30}, "花子"}}, {2, {{}, "20"}}, {6, {{}, "\"𠮷\""}}});
    EXPECT_EQ(ValueOf(file.save(s)), kNothingKept);
    EXPECT_EQ(fs.files.at(path), SixLines({{1, "1985,5,3,14,30,\"花子\"\r\n"},
                                           {2, ",,,,,\"20\"\r\n"},
                                           {6, ",,,,,\"&#34;&#134071;&#34;\"\r\n"}}));
    EXPECT_EQ(ValueOf(file.load()), s);
    EXPECT_EQ(fs.files.count(kept), 0u);
}

TEST_F(LoadAndSave, FailedSaveIsReportedAndKeepsTheOldFile) {
    fs.files[path] = SixLines({{1, kHanakoLine}});
    ASSERT_TRUE(file.load());
    fs.diskFull = true;
    // The write's step, errno and the system's words: the message says the disk is full.
    EXPECT_EQ(FailureOf(file.save(StoreOf({{1, {{1999}, "太郎"}}}))),
              RecordFileFailed(RecordFileCode::SaveFailed,
                               SystemCallFailed(WriteCode::WriteFailed, ENOSPC)));
    EXPECT_EQ(fs.files.at(path), SixLines({{1, kHanakoLine}}));
    // Once there is room again, the next reading saves.
    fs.diskFull = false;
    EXPECT_EQ(ValueOf(file.save(StoreOf({{1, {{1999}, "太郎"}}}))), kNothingKept);
    EXPECT_EQ(fs.files.at(path).substr(0, 10), "1999,,,,,\"");
}

// A folder the program makes for itself starts with six empty records: the bytes a save of
// records nothing has filled writes, which load back as six empty records.
TEST_F(LoadAndSave, EmptyRecordFileIsWhatASaveOfNothingWrites) {
    EXPECT_EQ(EmptyRecordFile(codec), SixLines({}));
    EXPECT_EQ(ValueOf(file.createEmpty()), true);
    EXPECT_EQ(fs.files.at(path), EmptyRecordFile(codec));
    EXPECT_EQ(fs.written, std::vector<std::string>{path});
    EXPECT_EQ(ValueOf(file.load()), reading::RecordStore{});
    // Read back unchanged, it is the program's own: the first save keeps nothing.
    EXPECT_EQ(ValueOf(file.save(StoreOf({{1, {{1999}, "太郎"}}}))), kNothingKept);
}

TEST_F(LoadAndSave, EmptyRecordFileIsNotWrittenOverWhatIsThere) {
    struct Case {
        const char* what;
        std::string stored;  // the path of what is there
        std::optional<EntryKind> other;
        bool caseInsensitive;
    };
    const Case cases[] = {
        {"a record file", InFolder("/home/user/revo", "astrodata.dat"), std::nullopt, false},
        {"a record file under another letter case", InFolder("/home/user/revo", "ASTRODATA.DAT"),
         std::nullopt, true},
        {"a folder", InFolder("/home/user/revo", "astrodata.dat"), EntryKind::Folder, false},
        {"a pipe or a dangling link", InFolder("/home/user/revo", "astrodata.dat"),
         EntryKind::Other, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::FakeFiles files;
        files.caseInsensitive = c.caseInsensitive;
        files.files[c.stored] = kHanakoLine;
        if (c.other) files.others[c.stored] = *c.other;
        ProgramFolder inFolder(folder, files, codec);
        RecordFile f(inFolder);
        EXPECT_EQ(ValueOf(f.createEmpty()), false);
        EXPECT_EQ(files.files, (std::map<std::string, std::string>{{c.stored, kHanakoLine}}));
        EXPECT_TRUE(files.written.empty());
    }
}

TEST_F(LoadAndSave, EmptyRecordFileThatCannotBeWrittenIsReported) {
    fs.diskFull = true;
    EXPECT_EQ(FailureOf(file.createEmpty()),
              RecordFileFailed(RecordFileCode::SaveFailed,
                               SystemCallFailed(WriteCode::WriteFailed, ENOSPC)));
    EXPECT_TRUE(fs.files.empty());
    EXPECT_EQ(FailureOf(file.load()), RecordFileFailed(RecordFileCode::Missing));
}

// Something under the name that the program cannot read is reported and never replaced.
TEST_F(LoadAndSave, WhatCannotBeReadIsReportedAndNeverReplaced) {
    struct Case {
        const char* what;
        EntryKind kind;  // File: a file the user may not read
        RecordFileCode code;
    };
    const Case cases[] = {
        {.what = "unreadable", .kind = EntryKind::File, .code = RecordFileCode::Unreadable},
        {.what = "folder", .kind = EntryKind::Folder, .code = RecordFileCode::IsFolder},
        {.what = "pipe", .kind = EntryKind::Other, .code = RecordFileCode::IsOther},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::FakeFiles files;
        files.files[path] = kHanakoLine;
        if (c.kind == EntryKind::File)
            files.unreadable.insert(path);
        else
            files.others[path] = c.kind;
        ProgramFolder inFolder(folder, files, codec);
        RecordFile f(inFolder);
        EXPECT_EQ(FailureOf(f.load()), RecordFileFailed(c.code));
        EXPECT_TRUE(f.refused());
        EXPECT_EQ(FailureOf(f.save(StoreOf({{1, {{1999}, "太郎"}}}))),
                  RecordFileFailed(RecordFileCode::NotReplaced));
        EXPECT_EQ(files.files.at(path), kHanakoLine);
        EXPECT_TRUE(files.written.empty());
    }
}

// A file that holds what a save would not write back is kept as astrodata.dat.bak, once.
TEST_F(LoadAndSave, ForeignFileIsKeptBeforeTheFirstSave) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {.what = "a seventh line", .bytes = SixLines({{1, kHanakoLine}}) + "extra\r\n"},
        {.what = "line feeds only", .bytes = "1985,5,3,14,30,\"花子\"\n"},
        {.what = "an unquoted label", .bytes = "1985,5,3,14,30,花子\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::FakeFiles files;
        files.files[path] = c.bytes;
        ProgramFolder inFolder(folder, files, codec);
        RecordFile f(inFolder);
        const auto loaded = f.load();
        ASSERT_TRUE(loaded) << ::testing::PrintToString(loaded.failure());
        EXPECT_EQ(loaded->labels[1], "花子");

        EXPECT_EQ(ValueOf(f.save(*loaded)), SavedKeeping(Kept::Foreign));
        EXPECT_EQ(files.files.at(kept), c.bytes);
        EXPECT_EQ(files.files.at(path), FormatRecordFile(*loaded, codec));

        // The file now is the program's own: the next save keeps nothing more.
        files.files[kept] = "older";
        EXPECT_EQ(ValueOf(f.save(*loaded)), kNothingKept);
        EXPECT_EQ(files.files.at(kept), "older");
    }
}

TEST_F(LoadAndSave, FileInTheProgramsOwnFormIsNotKept) {
    fs.files[path] = SixLines({{1, kHanakoLine}, {3, "1990,12,31,0,5,\"山田,太郎\"\r\n"}});
    const auto loaded = file.load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(ValueOf(file.save(*loaded)), kNothingKept);
    EXPECT_EQ(ValueOf(file.save(*loaded)), kNothingKept);
    EXPECT_EQ(fs.files.count(kept), 0u);
}

TEST_F(LoadAndSave, FileChangedByAnotherProgramIsKeptBeforeItIsReplaced) {
    fs.files[path] = SixLines({{1, kHanakoLine}});
    const auto loaded = file.load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(ValueOf(file.save(*loaded)), kNothingKept);  // a first reading

    const std::string edited = SixLines({{1, kHanakoLine}, {2, "2001,1,1,0,0,\"編集\"\r\n"}});
    fs.files[path] = edited;  // another program changes the file
    EXPECT_EQ(ValueOf(file.save(*loaded)), SavedKeeping(Kept::Changed));
    EXPECT_EQ(fs.files.at(kept), edited);
    EXPECT_EQ(fs.files.at(path), SixLines({{1, kHanakoLine}}));
}

TEST_F(LoadAndSave, FileThatAppearedAfterAStartWithoutOneIsKept) {
    ASSERT_FALSE(file.load());     // missing
    fs.files[path] = kHanakoLine;  // then made by someone else
    EXPECT_EQ(ValueOf(file.save(StoreOf({{2, {{1999}, "太郎"}}}))), SavedKeeping(Kept::Changed));
    EXPECT_EQ(fs.files.at(kept), kHanakoLine);
}

TEST_F(LoadAndSave, WhenTheOldFileCannotBeKeptNothingIsSaved) {
    fs.files[path] = "1985,5,3,14,30,花子\n";  // not the program's form
    ASSERT_TRUE(file.load());
    fs.folderNotWritable = true;  // the file itself could be rewritten, but no copy made
    // The copy could not be made because the folder may not be written.
    EXPECT_EQ(FailureOf(file.save(StoreOf({{1, {{1999}, "太郎"}}}))),
              RecordFileFailed(RecordFileCode::KeepFailed,
                               SystemCallFailed(WriteCode::CannotCreate, EACCES)));
    EXPECT_EQ(fs.files.at(path), "1985,5,3,14,30,花子\n");
}

TEST_F(LoadAndSave, ReadOnlyFolderWithAWritableFileIsSavedInPlace) {
    fs.files[path] = SixLines({{1, kHanakoLine}});
    ASSERT_TRUE(file.load());
    fs.folderNotWritable = true;
    EXPECT_EQ(ValueOf(file.save(StoreOf({{1, {{1999}, "太郎"}}}))), kNothingKept);
    EXPECT_EQ(fs.files.at(path).substr(0, 10), "1999,,,,,\"");
}

// A rewrite in place (in a folder that cannot be written) that fails at its last step leaves the
// new records followed by blanks up to the old size. That is no change by another program: the
// next save goes ahead, although no copy could be made there, keeps nothing and leaves exactly
// its bytes. At the next start such a file is the program's own.
TEST_F(LoadAndSave, RewriteInPlaceThatFailedDoesNotStopLaterSaves) {
    const std::string old = SixLines({{1, "1985,5,3,14,30,\"花子花子花子\"\r\n"}});
    fs.files[path] = old;
    ASSERT_TRUE(file.load());
    fs.folderNotWritable = true;
    fs.failAfterTheBytes = true;
    const reading::RecordStore first = StoreOf({{1, {{1999}, "太郎"}}});
    EXPECT_EQ(
        FailureOf(file.save(first)),
        RecordFileFailed(RecordFileCode::SaveFailed, SystemCallFailed(WriteCode::NotOnDisk, EIO)));
    const std::string firstBytes = FormatRecordFile(first, codec);
    ASSERT_LT(firstBytes.size(), old.size());
    EXPECT_EQ(fs.files.at(path), firstBytes + std::string(old.size() - firstBytes.size(), ' '));

    fs.failAfterTheBytes = false;
    const reading::RecordStore second = StoreOf({{1, {{2000}, "次郎"}}});
    EXPECT_EQ(ValueOf(file.save(second)), kNothingKept);
    EXPECT_EQ(fs.files.at(path), FormatRecordFile(second, codec));

    fs.files[path] = firstBytes + "    ";
    RecordFile nextStart(programFolder);
    EXPECT_EQ(ValueOf(nextStart.load()), first);
    EXPECT_EQ(ValueOf(nextStart.save(first)), kNothingKept);
    EXPECT_EQ(fs.files.at(path), firstBytes);
    EXPECT_EQ(fs.files.count(kept), 0u);
}

// However large the file, only its start is read: the six records when they lie within it.
TEST_F(LoadAndSave, HugeFileIsReadInBoundedMemoryOrRefused) {
    const std::string records = SixLines({{1, kHanakoLine}});
    struct Case {
        const char* what;
        std::string bytes;
        bool reads;
    };
    const std::size_t huge = kRecordFileReadLimit + 100;
    const Case cases[] = {
        {.what = "six records, then more",
         .bytes = records + std::string(huge, 'x'),
         .reads = true},
        {.what = "a label longer than the limit",
         .bytes = "1985,5,3,14,30,\"" + std::string(huge, 'x') + "\"\r\n",
         .reads = false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::FakeFiles files;
        files.files[path] = c.bytes;
        ProgramFolder inFolder(folder, files, codec);
        RecordFile f(inFolder);
        const auto loaded = f.load();
        EXPECT_EQ(loaded.ok(), c.reads);
        if (c.reads) {
            EXPECT_EQ(loaded->labels[1], "花子");
            EXPECT_EQ(ValueOf(f.save(*loaded)), SavedKeeping(Kept::Foreign));
            EXPECT_EQ(files.files.at(kept), c.bytes);  // nothing of it is lost
        } else {
            EXPECT_EQ(FailureOf(loaded), RecordFileFailed(RecordFileCode::TooLarge));
            EXPECT_EQ(FailureOf(f.save(StoreOf({{1, {{1999}, "太郎"}}}))),
                      RecordFileFailed(RecordFileCode::NotReplaced));
            EXPECT_EQ(files.files.at(path), c.bytes);
        }
    }
}

}  // namespace
}  // namespace revo::store
