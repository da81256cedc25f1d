// The record file's text: what the reader accepts, what the writer produces, and loading and
// saving through the program folder (in-memory stand-ins).
#include "store/record_file.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "store_fakes.h"
#include "support/fakes.h"

namespace revo::store {
namespace {

using testing::Cells;
using testing::kEmpty;
using testing::SetRecord;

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
    EXPECT_EQ(s.BirthData[6][1], 1986);
    EXPECT_EQ(s.RecordLabel[6], "r6");
    EXPECT_EQ(s.RecordLabel[0], "");  // nothing spills into the unused entries
    EXPECT_EQ(s.BirthData[0], (std::array<std::optional<double>, 6>{}));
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

// ---- Loading and saving -----------------------------------------------------------------

class LoadAndSave : public ::testing::Test {
  protected:
    const std::string folder = "/home/user/revo";
    const std::string path = folder + "/astrodata.dat";
    testing::MemoryFileSystem fs;
    testing::Utf8Codec codec;
    testing::RecordingMessageBox box;
};

TEST_F(LoadAndSave, MissingFileShowsTheMessage) {
    EXPECT_EQ(LoadRecords(folder, fs, codec, box), std::nullopt);
    ASSERT_EQ(box.messages.size(), 1u);
    EXPECT_EQ(box.messages[0].first, "astrodata.datがありません");
    EXPECT_EQ(box.messages[0].second, "Revororer♪");
    EXPECT_EQ(fs.reads, 0);
}

TEST_F(LoadAndSave, NameInOtherLetterCaseCountsAsMissing) {
    fs.files[folder + "/ASTRODATA.DAT"] = "1985,5,3,14,30,\"花子\"\r\n";
    EXPECT_EQ(LoadRecords(folder, fs, codec, box), std::nullopt);
    ASSERT_EQ(box.messages.size(), 1u);
    EXPECT_EQ(box.messages[0].first, "astrodata.datがありません");
}

TEST_F(LoadAndSave, UnreadableFileIsReportedAndGivesNothing) {
    fs.files[path] = "1985,5,3,14,30,\"花子\"\r\n";
    fs.unreadable.insert(path);
    EXPECT_EQ(LoadRecords(folder, fs, codec, box), std::nullopt);
    ASSERT_EQ(box.messages.size(), 1u);
    EXPECT_NE(box.messages[0].first.find("astrodata.datを読み込めませんでした"), std::string::npos);
    EXPECT_EQ(box.messages[0].second, "Revororer♪");
}

TEST_F(LoadAndSave, PresentFileIsRead) {
    fs.files[path] = "1985,5,3,14,30,\"花子\"\r\n";
    const auto loaded = LoadRecords(folder, fs, codec, box);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, StoreOf({{1, {{1985, 5, 3, 14, 30}, "花子"}}}));
    EXPECT_TRUE(box.messages.empty());
}

TEST_F(LoadAndSave, SaveWritesAllSixRecordsAndReadsBack) {
    const reading::RecordStore s =
        StoreOf({{1, {{1985, 5, 3, 14, 30}, "花子"}}, {2, {{}, "20"}}, {6, {{}, "\"𠮷\""}}});
    EXPECT_TRUE(SaveRecords(folder, s, fs, codec, box));
    EXPECT_TRUE(box.messages.empty());
    EXPECT_EQ(fs.files.at(path), SixLines({{1, "1985,5,3,14,30,\"花子\"\r\n"},
                                           {2, ",,,,,\"20\"\r\n"},
                                           {6, ",,,,,\"&#34;&#134071;&#34;\"\r\n"}}));
    EXPECT_EQ(LoadRecords(folder, fs, codec, box), s);
}

TEST_F(LoadAndSave, FailedSaveIsReportedAndKeepsTheOldFile) {
    fs.files[path] = "old";
    fs.failWrites = true;
    EXPECT_FALSE(SaveRecords(folder, StoreOf({{1, {{1985}, "花子"}}}), fs, codec, box));
    ASSERT_EQ(box.messages.size(), 1u);
    EXPECT_EQ(box.messages[0].first,
              "記録をastrodata.datに保存できませんでした。ディスクがいっぱいです。");
    EXPECT_EQ(box.messages[0].second, "Revororer♪");
    EXPECT_EQ(fs.files.at(path), "old");
}

}  // namespace
}  // namespace revo::store
