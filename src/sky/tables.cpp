/*
 * Holds the fixed texts and mean orbital elements of the sky and answers lookups by body, sign or
 * weekday number. The text lookups check the index first and give an empty view when it is out of
 * range, so callers need no check of their own. SignOf turns a longitude into the row number that
 * SignName and SignCharacter expect. The elements are built once, on first use, and then shared
 * read-only.
 */
#include "sky/tables.h"

#include <cmath>

namespace revo::sky {

namespace {

// Row 0 is the Earth and a valid index, so the bodies with a longitude are 1..10.
constexpr int kBodyCount = 11;
constexpr int kSignRows = 13;  // row 0 is empty: sign numbers run from 1
constexpr int kWeekdayCount = 7;

// The views point at string literals, which live as long as the program, so the lookups can return
// them without copying.
struct BodyTexts {
    std::string_view japanese, english, theme;
};

// The longer character texts are written as adjacent literals, which the compiler joins with
// nothing between them; where a literal is split does not show in the text.
struct SignTexts {
    std::string_view japanese, latin, character;
};

struct WeekdayNames {
    std::string_view japanese, english;
};

// By body 0..10; the Earth has no theme word.
constexpr BodyTexts kBodies[kBodyCount] = {
    {"地球", "Earth", ""},
    {"水　星", "Mercury", "知性"},
    {"金　星", "Venus", "愛情"},
    {"太　陽", "Sun", "性格"},
    {"火　星", "Mars", "積極性"},
    {"木　星", "Jupiter", "成功や幸運"},
    {"土　星", "Saturn", "仕事や学業についての努力"},
    {"天王星", "Uranus", "思いがけない出来事"},
    {"海王星", "Neptune", "旅行やインスピレーション"},
    {"冥王星", "Pluto", "劇的な変化"},
    {"月　　 ", "Moon", "感情"},
};

// By sign 0..12.
constexpr SignTexts kSigns[kSignRows] = {
    {"", "", ""},
    {"白羊宮", "Aries",
     "トップバッターとして、常に最先端を行くことを目指す開拓精神旺盛なタイプ。負けず嫌いでせっかち"
     "、"
     "人に追従することを好まない独立心をもちます。"},
    {"金牛宮", "Taurus",
     "受身で保守的、安定を求めて着実に努力を積み重ねていくタイプ。おっとりしているようにみえて内面"
     "は、"
     "かなり頑固。五感が発達していて自分の好みに忠実です。"},
    {"双子宮", "Gemini",
     "状況に応じて適切な対処が出来る判断力をもちます。好奇心は旺盛ですが、持久力に乏しく深みに欠け"
     "がち。"
     "複数の知識を同時に扱い、伝達する才能をもちます。"},
    {"巨蟹宮", "Cancer",
     "保護本能に富み、身内や家族を大切にするタイプ。仲間意識が強く閉鎖的。敵と判断したAさんにはガー"
     "ドを"
     "固めます。くよくよしやすく気分の浮き沈みが激しく不安定。"},
    {"獅子宮", "Leo",
     "ドラマティックで理想主義。周囲から注目を浴びることが、自信につながるタイプ。明るく素直な性格"
     "をもち"
     "親分肌な一面もありますが、短気さと虚栄心の強さが難点。"},
    {"処女宮", "Virgo",
     "几帳面で礼儀正しく、細やかな神経の持ち主。分析能力に優れ、物事の仕組みを正確に把握します。"
     "補佐的な立場として認められるタイプ。過剰な批判が欠点です。"},
    {"天秤宮", "Libra",
     "優雅で上品、優れたバランス感覚をもつ平和主義者。人当たりがよく、どんな状況においても公平さを"
     "失いません。苦労を避け怠惰になりやすい点があります。"},
    {"天蠍宮", "Scorpius",
     "内に秘めた深い感情と洞察力のもち主。思い込みが激しく一途。どうしてもやりたいと思うことはどん"
     "な"
     "妨害にもめげず最後まで貫き通します。嫉妬心の強さで苦しむタイプ。"},
    {"人馬宮", "Sagittarius",
     "束縛を嫌う自由人。平凡さに満足せず、常に高い目標を掲げて向上していくことを望みます。自ら頭を"
     "下げる"
     "謙虚さに欠け、アウトロー的な生き方をしやすいタイプ。"},
    {"魔羯宮", "Capricornus",
     "将来を見越して、役に立つと確信出来るものに関して、長期的な努力を惜しまない合理主義者であり、"
     "野心家。"
     "つまらないと判断したことには無関心になるクールさがあります。"},
    {"宝瓶宮", "Aquarius",
     "理性的でクール。独自の考え方にこだわり、干渉を嫌うタイプ。多種多様な人々と交流しますが、真に"
     "影響は"
     "受けない頑固さが特徴。あからさまな感情表現を軽視します。"},
    {"双魚宮", "Pisces",
     "同情心と自己犠牲精神に溢れる純粋な心をもちます。親しみやすく魅力的なキャラクタアーで人気を得"
     "ますが、"
     "人の言葉を信用しやすく移り気で持続力に欠けるのが特徴です。"},
};

// By weekday 0..6 (0 = Sunday).
constexpr WeekdayNames kWeekdays[kWeekdayCount] = {
    {"日", "Sun"}, {"月", "Mon"}, {"火", "Tue"}, {"水", "Wed"},
    {"木", "Thu"}, {"金", "Fri"}, {"土", "Sat"},
};

// The lower bound matters as much as the upper one: a negative number would otherwise index before
// the table.
bool InRange(int i, int count) {
    return i >= 0 && i < count;
}

// The position in each list is the body number, so dropping a value would shift those of all later
// bodies. Row 3 is the Earth's orbit here, while row 3 of the name table is the Sun.
OrbitalElements MakeMeanElements() {
    OrbitalElements el{};  // index 0 and the entries computed for each instant stay 0
    // Body:        1 Mercury  2 Venus    3 Earth  4 Mars     5 Jupiter  6 Saturn
    //              7 Uranus   8 Neptune  9 Pluto  10 Moon
    el.semiMajorAxis = {0,       0.3871,   0.72333,  1,        1.52368,  5.2026,
                        9.55491, 19.21845, 30.11039, 39.54044, 1.1 / 400};
    el.eccentricity = {0,       0.20563, 0.00677, 0,       0.0934, 0.0485,
                       0.05554, 0.04638, 0.00946, 0.24901, 0};
    el.inclination = {0,      7.005,  3.3947, 0,      1.8497,  1.3032,
                      2.4888, 0.7732, 1.7698, 17.145, 5.129835};
    el.perihelionLongitude = {0,       0,        131.5777, 0,        336.0787, 14.3473,
                              93.0769, 173.0202, 48.1345,  224.1555, 0};
    el.nodeLongitude = {0,        0,       76.6889,  0,        49.5658, 100.4746,
                        113.6743, 74.0112, 131.7951, 110.3317, 0};
    // The Moon's period comes to about 27.55 days, the time from one perigee to the next, not the
    // 27.32 days of a turn against the stars.
    el.periodYears = {0,        0.240852, 0.615207, 0,        1.880866,       11.86155,
                      29.53216, 84.253,   165.2269, 248.6449, 0.0754418590789};
    return el;
}

}  // namespace

std::string_view BodyName(Language language, int body) {
    if (!InRange(body, kBodyCount)) return {};
    switch (language) {
        case Language::Japanese:
            return kBodies[body].japanese;
        case Language::English:
            return kBodies[body].english;
    }
    // Reached only for a value that is neither language. Without a default label, a compiler that
    // checks enum switches can point out a newly added language.
    return {};
}

std::string_view BodyTheme(int body) {
    return InRange(body, kBodyCount) ? kBodies[body].theme : std::string_view();
}

std::string_view SignName(Language language, int sign) {
    if (!InRange(sign, kSignRows)) return {};
    switch (language) {
        case Language::Japanese:
            return kSigns[sign].japanese;
        // The Latin names serve as the English ones, so sign 8 reads Scorpius and sign 10
        // Capricornus.
        case Language::English:
            return kSigns[sign].latin;
    }
    return {};
}

std::string_view SignCharacter(int sign) {
    return InRange(sign, kSignRows) ? kSigns[sign].character : std::string_view();
}

std::string_view WeekdayName(Language language, int weekday) {
    if (!InRange(weekday, kWeekdayCount)) return {};
    switch (language) {
        case Language::Japanese:
            return kWeekdays[weekday].japanese;
        case Language::English:
            return kWeekdays[weekday].english;
    }
    return {};
}

const OrbitalElements& MeanElements() {
    // The object is const and shared by all callers, so elements that vary with the instant have
    // to be set in a copy.
    static const OrbitalElements elements = MakeMeanElements();
    return elements;
}

// Each sign covers 30 degrees and includes its lower edge: 29.9 gives 1, 30 gives 2 and 45 gives
// 2.
int SignOf(double longitude) {
    if (!std::isfinite(longitude)) return 0;  // no sign: row 0 of the sign table is empty
    double l = longitude;
    // Brings the longitude into one turn by keeping the fraction of l / 360: -15 becomes 345 and
    // so sign 12, and 360 becomes 0 and so sign 1.
    if (l < 0 || l >= 360) l = 360 * (l / 360 - std::floor(l / 360));
    int sign = static_cast<int>(std::floor(l / 30)) + 1;
    // The upper limit is needed because of rounding: for -1e-20 the line above yields exactly 360,
    // which would give sign 13, one row past the table.
    return sign > 12 ? 12 : (sign < 1 ? 1 : sign);
}

}  // namespace revo::sky
