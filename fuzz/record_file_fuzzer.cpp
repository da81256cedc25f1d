// The record-file reader against any bytes, through the real code page: reading never fails,
// and what it read survives a save: the saved bytes, loaded again as the program loads its file,
// give every record back unchanged (numbers to the 15 significant digits they are written with),
// and a second save writes the same bytes as the first; saved bytes that read back as UTF-8 are
// kept before the next save.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/services.h"
#include "store/record_file.h"

namespace {

using revo::fuzz::Check;

revo::platform::Cp932Codec& Codec() {
    static revo::platform::Cp932Codec codec;
    return codec;
}

std::string Cell(const std::optional<double>& cell) {
    return cell ? std::to_string(*cell) : std::string("(empty)");
}

// A record file's bytes: loaded as the program loads them (UTF-8 when they are well-formed
// UTF-8, unless they read as half-width katakana in CP932), saved as it saves them (CP932),
// loaded again and compared.
void CheckSurvivesASave(std::string_view bytes) {
    auto& codec = Codec();
    const std::string text = revo::store::DecodeRecordFile(bytes, codec);
    Check(revo::fuzz::IsUtf8(text), "the text of a record file is not well-formed UTF-8");
    const revo::reading::RecordStore first = revo::store::ParseRecordFile(text, codec);
    const std::string written = codec.encode(revo::store::FormatRecordFile(first, codec));
    bool complete = false;
    const revo::reading::RecordStore second = revo::store::ParseRecordFile(
        revo::store::DecodeRecordFile(written, codec), codec, &complete);
    Check(complete, "a saved file does not hold all six records");
    if (second != revo::store::ParseRecordFile(codec.decode(written), codec)) {
        // Saved CP932 that is well-formed UTF-8 too and does not read as half-width katakana
        // (Aﾏｷ, a kanji and half-width katakana) reads back as UTF-8: the labels then differ,
        // but the file is kept as astrodata.dat.bak before the next save replaces it.
        Check(codec.encode(revo::store::FormatRecordFile(second, codec)) != written,
              "a save that reads back otherwise would not be kept before the next one");
        return;
    }

    bool allFinite = true;
    for (int r = 1; r <= 6; ++r) {
        Check(second.labels[r] == first.labels[r], "a label changed in a save",
              "record " + std::to_string(r) + ": \"" + first.labels[r] + "\" became \"" +
                  second.labels[r] + "\"");
        for (int f = 1; f <= 5; ++f) {
            const auto& a = first.birthNumbers[r][f];
            const auto& b = second.birthNumbers[r][f];
            const std::string where = "record " + std::to_string(r) + " field " +
                                      std::to_string(f) + ": " + Cell(a) + " became " + Cell(b);
            Check(a.has_value() == b.has_value(), "a cell was emptied or filled in a save", where);
            if (!a) continue;
            // A number too large to compute with is kept only as a number; the program refuses
            // to read a sky from it either way.
            if (!std::isfinite(*a)) {
                allFinite = false;
                continue;
            }
            Check(std::isfinite(*b) && std::fabs(*b - *a) <= std::fabs(*a) * 1e-14,
                  "a number changed in a save", where);
        }
    }
    if (allFinite) {
        const std::string again = codec.encode(revo::store::FormatRecordFile(second, codec));
        Check(again == written, "a second save wrote other bytes than the first");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = revo::fuzz::AsText(data, size);
    CheckSurvivesASave(bytes);
    // The same text as a file that another editor saved as UTF-8.
    const std::string text = Codec().decode(bytes);
    if (text != bytes) CheckSurvivesASave(text);
    return 0;
}
