// A record file that the window's tests share, in CP932 bytes (so the encoding of the source
// file never matters).
#pragma once

#include <string>

namespace revo::testing {

// Record 1 花子 (the CP932 bytes of the name), records 2 and 5 labelled A and B, record 3 C,
// record 4 with empty fields, record 6 G.
inline const std::string kWindowRecordFile =
    "1985,5,3,14,30,\"\x89\xd4\x8e\x71\"\r\n"
    "1970,12,24,6,15,\"A\"\r\n"
    "1980,5,3,14,5,\"C\"\r\n"
    ",,,,,\"\"\r\n"
    "2000,2,29,23,59,\"B\"\r\n"
    "1960,7,7,7,7,\"G\"\r\n";

}  // namespace revo::testing
