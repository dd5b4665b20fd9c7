#!/usr/bin/env bash
# Runs the Windows test programs (built by tools/windows/build.sh) under wine64 on SQLite with the
# offscreen platform, and prints each program's count of passed, failed and skipped tests.
#
#   bash tools/windows/test.sh                     every test program
#   bash tools/windows/test.sh test_platform ...   the ones named
#   GTEST_FILTER='Cipher*' bash tools/windows/test.sh test_platform
#
# The full output of each program is in build-windows/wine-logs/<program>.log.
set -uo pipefail
source "$(dirname "$0")/common.sh"
source "$windows_tools/program.sh"
source "$windows_tools/wine.sh"

ensure_wine_prefix
wine_environment
export QT_QPA_PLATFORM=offscreen
unset PGHOST # the Windows build is tested on SQLite

logs=$program_build/wine-logs
mkdir -p "$logs"
programs=("$@")
if ((${#programs[@]} == 0)); then
  for exe in "$program_build"/tests/test_*.exe; do programs+=("$(basename "$exe" .exe)"); done
fi

status=0
printf '%-18s %7s %7s %7s\n' program passed failed skipped
for name in "${programs[@]}"; do
  log_file=$logs/$name.log
  (cd "$program_build/tests" && timeout "${KYBZEMO_WINDOWS_TEST_TIMEOUT:-3600}" "${idle_command[@]}" "$wine" "./$name.exe" \
    --gtest_color=no >"$log_file" 2>&1)
  rc=$?
  passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) test.*/\1/p' "$log_file" | tail -1)
  failed=$(sed -n 's/^\[  FAILED  \] \([0-9]*\) test.*/\1/p' "$log_file" | tail -1)
  skipped=$(sed -n 's/^\[  SKIPPED \] \([0-9]*\) test.*/\1/p' "$log_file" | tail -1)
  printf '%-18s %7s %7s %7s%s\n' "$name" "${passed:-0}" "${failed:-0}" "${skipped:-0}" \
    "$( ((rc != 0)) && echo "   (exit $rc)")"
  grep '^\[  FAILED  \] [A-Za-z]' "$log_file" | sed 's/^/    /'
  ((rc == 0)) || status=1
done
exit $status
