// The system's own disk and code page for the build: the Qt and POSIX ports on Linux, the Win32
// ones on Windows. Tests of real folders and real CP932 name them through this, so one test
// source runs on both.
#pragma once

#ifdef _WIN32
#include "win32/codec.h"
#include "win32/files.h"
#else
#include "platform/disk_files.h"
#include "platform/services.h"
#endif

namespace revo::testing {

#ifdef _WIN32
using SystemFiles = win32::DiskFileSystem;
using SystemCodec = win32::Cp932Codec;
inline constexpr bool kWindows = true;
#else
using SystemFiles = platform::DiskFileSystem;
using SystemCodec = platform::Cp932Codec;
inline constexpr bool kWindows = false;
#endif

}  // namespace revo::testing
