// The reader against random and damaged files: it must never fail, and what it reads must
// survive being written and read again.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "store/record_file.h"
#include "store_fakes.h"

namespace revo::store {
namespace {

class RecordFileFuzz : public ::testing::Test {
  protected:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    std::optional<double> RandomCell() {
        switch (Pick(5)) {
            case 0:
                return std::nullopt;
            case 1:
                return Pick(6000) - 3000;
            case 2:
                return (Pick(2000) - 1000) / 8.0;
            case 3:
                return Pick(13);
            default:
                return 1900 + Pick(200);
        }
    }

    // Labels made of pieces that the format treats specially; no literal reference of the
    // written form, since that is read back as the character it names.
    std::string RandomLabel() {
        static const std::vector<std::string> pieces = {
            "花子", "山田", ",",  "\"", "𠮷",       "😀", "é", " ",    "\t",          "&",
            "#",    ";",    "&#", "12", "&#12354;", "a", "①", "\r\n", "\xE3\x80\x80"};
        std::string label;
        for (int n = Pick(5); n > 0; --n) label += pieces[Pick(static_cast<int>(pieces.size()))];
        return label;
    }

    reading::RecordStore RandomStore() {
        reading::RecordStore s;
        for (int r = 1; r <= 6; ++r) {
            for (int f = 1; f <= 5; ++f) s.birthNumbers[r][f] = RandomCell();
            s.labels[r] = RandomLabel();
        }
        return s;
    }

    std::string Mutate(std::string text) {
        static const std::string inserts = "\",\r\n \t&#;0123456789.-E";
        for (int n = 1 + Pick(4); n > 0; --n) {
            const int at = text.empty() ? 0 : Pick(static_cast<int>(text.size()));
            switch (Pick(5)) {
                case 0:  // flip a byte
                    if (!text.empty()) text[at] = static_cast<char>(Pick(256));
                    break;
                case 1:  // cut the file
                    text.resize(at);
                    break;
                case 2:  // insert a character that matters to the format
                    text.insert(text.begin() + at, inserts[Pick(static_cast<int>(inserts.size()))]);
                    break;
                case 3:  // drop a byte
                    if (!text.empty()) text.erase(at, 1);
                    break;
                default:  // repeat a piece
                    text.insert(at, text.substr(at, Pick(20)));
                    break;
            }
        }
        return text;
    }

    std::string RandomBytes() {
        static const std::string alphabet = "\",\r\n \t&#;0123456789.-+EH\x81\x82\x88\xff\xe3";
        std::string text;
        for (int n = Pick(250); n > 0; --n)
            text += alphabet[Pick(static_cast<int>(alphabet.size()))];
        return text;
    }

    // Reads the text, writes what was read and reads it again: the same records (numbers to 15
    // significant digits, the precision they are written with), and the same text when written
    // once more.
    void CheckSurvives(const std::string& text) {
        const reading::RecordStore first = ParseRecordFile(text, codec);
        const std::string written = FormatRecordFile(first, codec);
        const reading::RecordStore second = ParseRecordFile(written, codec);
        bool allFinite = true;
        for (int r = 1; r <= 6; ++r) {
            EXPECT_EQ(second.labels[r], first.labels[r]) << "input: " << text;
            for (int f = 1; f <= 5; ++f) {
                const auto& a = first.birthNumbers[r][f];
                const auto& b = second.birthNumbers[r][f];
                ASSERT_EQ(a.has_value(), b.has_value()) << "input: " << text;
                if (!a) continue;
                if (!std::isfinite(*a)) {
                    allFinite = false;
                    continue;
                }
                EXPECT_NEAR(*b, *a, std::abs(*a) * 1e-14) << "input: " << text;
            }
        }
        if (allFinite) {
            EXPECT_EQ(FormatRecordFile(second, codec), written) << "input: " << text;
        }
    }

    std::mt19937 rng{20261222};
    testing::Utf8Codec codec;
};

TEST_F(RecordFileFuzz, WrittenRecordsReadBackExactly) {
    for (int i = 0; i < 1000; ++i) {
        const reading::RecordStore s = RandomStore();
        ASSERT_EQ(ParseRecordFile(FormatRecordFile(s, codec), codec), s);
    }
}

TEST_F(RecordFileFuzz, DamagedFilesAreReadAndSurviveASave) {
    for (int i = 0; i < 3000 && !HasFailure(); ++i)
        CheckSurvives(Mutate(FormatRecordFile(RandomStore(), codec)));
}

TEST_F(RecordFileFuzz, RandomBytesAreReadAndSurviveASave) {
    for (int i = 0; i < 2000 && !HasFailure(); ++i) CheckSurvives(RandomBytes());
}

}  // namespace
}  // namespace revo::store
