// The messages of the window's behaviour, in one place. Japanese, short, and each says what to
// do; every one is shown with the program's caption.
#pragma once

#include <string>

#include "reading/reading.h"
#include "sky/sky.h"

namespace revo::session {

// 相性診断 with a partner that is not a number requests nothing: the user mends the selector
// and presses again.
extern const char* const kFirstPartnerNotANumber;
extern const char* const kSecondPartnerNotANumber;

// Another Revororer♪ window already works in the program folder.
std::string FolderInUseMessage(const std::string& folder);
// The lock of the program folder cannot be taken for another reason than a running program:
// what stands in the way (`lockPath`), the system's reason (`error`, an errno value; 0 when the
// path is no regular file) and what to do.
std::string FolderLockFailedMessage(const std::string& folder, const std::string& lockPath,
                                    int error);

// Why the precise sky has no chart of an instant, with the library's own words where it gave
// them.
std::string PreciseSkyMessage(const sky::SkyFailure& failure);
// A reading that cannot be made: what to fix, in which record and box.
std::string RefusalMessage(const reading::Refusal& refusal);

}  // namespace revo::session
