// The messages of the window's behaviour, in one place. Japanese, short, and each says what to
// do; every one is shown with the program's caption.
#pragma once

#include <string>

namespace revo::session {

// 相性診断 with a partner that is not a number requests nothing: the user mends the selector
// and presses again.
extern const char* const kFirstPartnerNotANumber;
extern const char* const kSecondPartnerNotANumber;

// Another Revororer♪ window already works in the program folder.
std::string FolderInUseMessage(const std::string& folder);

}  // namespace revo::session
