# Cross-compiles the Windows program (64-bit) with Debian's mingw-w64, in its posix-threads
# flavour (std::thread and friends), and runs what it builds, the tests among them, under Wine.
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(revo_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${revo_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${revo_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${revo_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${revo_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CTest runs each test program through this; so does anything else that runs a built program.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)
