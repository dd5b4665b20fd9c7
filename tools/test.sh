#!/usr/bin/env bash
# Builds everything and runs every test. With PGHOST set (pg_virtualenv does it) the database tests
# run on PostgreSQL as well as on the embedded database.
#   QLTS_BUILD_DIR      build folder (default build)
#   QLTS_CMAKE_FLAGS    extra CMake flags, e.g. "-DQLTS_WERROR=ON -DQLTS_ASAN=ON" (CI uses both)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-deps.sh
build="${QLTS_BUILD_DIR:-build}"
# shellcheck disable=SC2086
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${QLTS_CMAKE_FLAGS:-} >/dev/null
cmake --build "$build" -j"$(nproc)"
# Leaks are not reported: Qt keeps process-wide objects until exit on purpose.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "$@"
