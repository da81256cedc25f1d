#include "codec/icu_cp932.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

namespace revo::testing {

namespace {

// ICU's name for code page 932; plain Shift_JIS lacks the NEC and IBM extensions.
constexpr const char* kCp932 = "windows-31j";
constexpr auto kStateless = QStringConverter::Flag::Stateless;

// Every character of the text, a byte order mark at its start included (QString::fromUtf8
// drops that one, and the file would lack the reference the Windows program writes for it).
QString FromUtf8(std::string_view s) {
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return utf8.decode(QByteArrayView(s.data(), static_cast<qsizetype>(s.size())));
}

std::string ToStd(const QByteArray& bytes) {
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// True when the CP932 bytes read back as exactly this text. The encoder also takes a few
// characters that CP932 does not hold and writes a similar one (U+F86F as the bytes of №).
bool ReadsBackAs(const QByteArray& cp932, QStringView text) {
    QStringDecoder decoder(kCp932, kStateless);
    const QString back = decoder.decode(cp932);
    return !decoder.hasError() && back == text;
}

}  // namespace

std::string IcuCp932Codec::decode(std::string_view cp932) {
    // The decoder keeps a lead byte at the very end waiting for its trail byte, even when told
    // to be stateless; a line feed (never a trail byte) after the text makes it give that byte
    // back as a bad character instead of dropping it.
    QByteArray bytes(cp932.data(), static_cast<qsizetype>(cp932.size()));
    bytes.append('\n');
    QStringDecoder decoder(kCp932, kStateless);
    QString text = decoder.decode(bytes);
    if (text.endsWith(u'\n')) text.chop(1);
    return ToStd(text.toUtf8());
}

std::string IcuCp932Codec::encode(std::string_view utf8) {
    const QString text = FromUtf8(utf8);
    QStringEncoder encoder(kCp932, kStateless);
    QByteArray whole = encoder.encode(text);
    if (!encoder.hasError() && ReadsBackAs(whole, text)) return ToStd(whole);

    // Some character has no CP932 form: go character by character (a surrogate pair is one
    // character) and write those as numeric character references.
    std::string out;
    out.reserve(static_cast<std::size_t>(whole.size()) + 16);
    for (qsizetype i = 0; i < text.size();) {
        qsizetype length = 1;
        char32_t codePoint = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(text[i], text[i + 1]);
            length = 2;
        }
        // A new encoder for each: resetState() does not clear the error.
        QStringEncoder one(kCp932, kStateless);
        const QStringView character = QStringView(text).sliced(i, length);
        const QByteArray bytes = one.encode(character);
        if (one.hasError() || !ReadsBackAs(bytes, character)) {
            out += "&#" + std::to_string(static_cast<unsigned long>(codePoint)) + ";";
        } else {
            out.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        }
        i += length;
    }
    return out;
}

bool IcuCp932Codec::canEncode(char32_t codePoint) {
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return false;
    const QString text = QString::fromUcs4(&codePoint, 1);
    QStringEncoder encoder(kCp932, kStateless);
    const QByteArray bytes = encoder.encode(text);  // encodes only when converted
    return !encoder.hasError() && !bytes.isEmpty() && ReadsBackAs(bytes, text);
}

}  // namespace revo::testing
