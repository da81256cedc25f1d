#include "platform/font_warm_up.h"

#if REVO_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace revo::platform {

FontWarmUp::FontWarmUp() {
#if REVO_HAVE_FONTCONFIG
    // Loads the configuration files and the font caches; the toolkit's own call later finds
    // them loaded. Fontconfig may be called from any thread.
    reader_ = std::thread([] { FcInit(); });
#endif
}

FontWarmUp::~FontWarmUp() {
    wait();
}

void FontWarmUp::wait() {
    if (reader_.joinable()) reader_.join();
}

}  // namespace revo::platform
