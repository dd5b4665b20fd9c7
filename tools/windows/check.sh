#!/usr/bin/env bash
# A quick check that the program and its tests still compile for Windows, for use once the
# dependency cache exists (tools/windows/build.sh deps): configures and builds build-windows/
# incrementally, runs nothing. Kept out of CI (.ci/run), whose machines have no cache.
set -euo pipefail
source "$(dirname "$0")/common.sh"
source "$windows_tools/program.sh"

[ -f "$qt_prefix/lib/cmake/Qt6/Qt6Config.cmake" ] ||
  { echo "no Windows Qt in $qt_prefix: run tools/windows/build.sh deps first" >&2; exit 1; }
start=$(date +%s)
build_program
log "the Windows build is up to date ($(($(date +%s) - start)) s)"
