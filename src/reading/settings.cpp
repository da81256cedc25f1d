#include "reading/settings.h"

#include "value/value.h"

namespace revo::reading {

std::string DhText(double Dho) {
    return Dho > 0 ? "+" : "-";
}

std::string DmText(double Dmi) {
    return Dmi == 0 ? "00" : SignedNumber(Dmi);
}

std::array<std::string, 3> SettingsBoxTexts(const Settings& s) {
    return {PlainNumber(s.b1 * 180 / sky::kProgramPi), PlainNumber(s.b2 * 180 / sky::kProgramPi),
            PlainNumber(s.b3)};
}

}  // namespace revo::reading
