# Cross-compiling for 64-bit Windows with Debian's mingw-w64 compilers (posix threads: std::thread
# and std::mutex need them). Libraries, headers and CMake packages come only from the Windows
# prefixes listed in CMAKE_FIND_ROOT_PATH; programs (moc, rcc, lrelease, ninja) from the build
# machine, so Qt's host tools are Debian's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KYB_MINGW_TRIPLET x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${KYB_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KYB_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KYB_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${KYB_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${KYB_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

# The Windows prefixes of the dependency cache come from the environment (tools/windows/build.sh sets
# KYB_WINDOWS_PREFIXES, separated by ';'), so that CMake's own test projects see them as well.
set(KYB_WINDOWS_PREFIXES "$ENV{KYB_WINDOWS_PREFIXES}")
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${KYB_MINGW_TRIPLET} ${KYB_WINDOWS_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the Windows prefix's .pc files only, never the build machine's.
if(KYB_WINDOWS_PREFIXES)
  list(TRANSFORM KYB_WINDOWS_PREFIXES APPEND /lib/pkgconfig OUTPUT_VARIABLE kyb_pc_dirs)
  string(REPLACE ";" ":" kyb_pc_dirs "${kyb_pc_dirs}")
  set(ENV{PKG_CONFIG_LIBDIR} "${kyb_pc_dirs}")
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()

# Test programs and tools built for Windows run on this machine through Wine.
find_program(KYB_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(KYB_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KYB_WINE64})
endif()
