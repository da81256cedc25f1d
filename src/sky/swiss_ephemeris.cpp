// Loading Swiss Ephemeris with the POSIX dynamic loader.
#include "sky/swiss_ephemeris.h"

#include <dlfcn.h>
#include <unistd.h>

#ifndef REVO_SWE_LIBRARY
#define REVO_SWE_LIBRARY "libswe.so.2.0"
#endif

namespace revo::sky {
namespace {

struct Library {
    std::string file = REVO_SWE_LIBRARY;  // where the library is looked for
    std::string loadedFile;               // the file it was loaded from, once it was
    SwissEphemeris functions;
    std::string failure;  // why the last attempt failed
};

Library& TheLibrary() {
    static Library library;
    return library;
}

// The function `name` of the library `handle`, as the type of `target`.
template <typename Function>
bool Find(void* handle, const char* name, Function& target) {
    void* found = ::dlsym(handle, name);
    if (found == nullptr) return false;
    target = reinterpret_cast<Function>(found);
    return true;
}

}  // namespace

bool SwissEphemerisInstalled() {
    const Library& library = TheLibrary();
    if (!library.loadedFile.empty() && library.loadedFile == library.file) return true;
    return ::access(library.file.c_str(), R_OK) == 0;
}

const SwissEphemeris* LoadSwissEphemeris() {
    Library& library = TheLibrary();
    if (!library.loadedFile.empty() && library.loadedFile == library.file)
        return &library.functions;
    // The library stays loaded for the rest of the run: its handle is never closed.
    void* handle = ::dlopen(library.file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* error = ::dlerror();
        library.failure = error != nullptr ? error : library.file;
        return nullptr;
    }
    SwissEphemeris functions;
    if (!Find(handle, "swe_calc_ut", functions.calcUt) ||
        !Find(handle, "swe_julday", functions.julday) ||
        !Find(handle, "swe_set_ephe_path", functions.setEphePath)) {
        const char* error = ::dlerror();
        library.failure = error != nullptr ? error : library.file;
        return nullptr;
    }
    library.functions = functions;
    library.loadedFile = library.file;
    library.failure.clear();
    return &library.functions;
}

std::string SwissEphemerisFailure() {
    return TheLibrary().failure;
}

void UseSwissEphemerisFile(const std::string& file) {
    TheLibrary().file = file;
}

std::string SwissEphemerisFile() {
    return TheLibrary().file;
}

}  // namespace revo::sky
