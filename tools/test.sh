#!/usr/bin/env bash
# Builds everything and runs every test. With PGHOST set (pg_virtualenv does it) the database tests
# run on PostgreSQL as well as on the embedded database.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j"$(nproc)" "$@"
