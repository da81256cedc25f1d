// The settings values of the optional settings file rovovira.dat (read in store/): b1, b2, b3,
// je, Dho, Dmi and the choice of the precise sky, and the texts the program shows for them.
#pragma once

#include <array>
#include <string>

#include "sky/sky.h"
#include "sky/tables.h"

namespace revo::reading {

struct Settings {
    double b1 = sky::kProgramPi * 90 / 180;  // radians, shown in degrees in record 0's label box
    double b2 = 0;                           // radians, shown in degrees in record 1's label box
    double b3 = 20;                          // shown in record 2's label box
    int je = 1;  // language column: 0 Japanese, 1 English/Latin (any other counts as 1)
    double Dho = 9;
    double Dmi = 0;
    bool precise = false;  // seventh value 1: the precise sky

    sky::Zone zone() const { return sky::Zone{Dho, Dmi}; }
};

// "+" when Dho > 0, otherwise "-".
std::string DhText(double Dho);
// "00" when Dmi = 0, otherwise the signed number text of Dmi (" 30", "-30").
std::string DmText(double Dmi);
// The texts shown in the label boxes of records 0, 1 and 2 ("90", "0", "20" by default).
std::array<std::string, 3> SettingsBoxTexts(const Settings& s);

}  // namespace revo::reading
