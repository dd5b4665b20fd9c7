#!/usr/bin/env bash
# Builds the Windows program on Debian: the Windows dependencies from Debian's source packages
# (once, into the cache), then kybzemo.exe, the test programs and kyb-bench.exe, then the setup
# program and the portable zip in dist/.
#
#   bash tools/windows/build.sh            everything
#   bash tools/windows/build.sh deps       only the dependency cache
#   bash tools/windows/build.sh program    only the program (the cache must exist)
#
# KYBZEMO_WINDOWS_CACHE (default ~/.cache/kybzemo-windows) holds the sources, builds and Windows
# prefixes; KYBZEMO_WINDOWS_JOBS (default 2) the parallel jobs. Every heavy step runs at idle
# priority. Timings of the dependency builds are appended to $cache/timings.log.
set -euo pipefail
source "$(dirname "$0")/common.sh"
source "$windows_tools/deps.sh"
source "$windows_tools/program.sh"

host_packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  wine64 nsis dpkg-dev zip unzip tcl autoconf automake libtool cmake ninja-build pkg-config ccache python3 xvfb
  qt6-base-dev qt6-base-dev-tools qt6-l10n-tools
)

build_deps() {
  ensure_packages "${host_packages[@]}"
  ensure_deb_src
  dep sqlite sqlite3 1
  dep zlib zlib 1
  dep sodium libsodium 1
  dep zint zint 1
  dep xlsxwriter libxlsxwriter 1
  dep googletest googletest 1
  dep qt qt6-base 1
}

case "${1:-all}" in
  deps) build_deps ;;
  program) build_program ;;
  package) package_program ;;
  all)
    build_deps
    timed program build_program
    package_program
    ;;
  *) echo "usage: $0 [all|deps|program|package]" >&2; exit 2 ;;
esac
