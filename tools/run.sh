#!/usr/bin/env bash
# Builds the program and runs it (on the embedded database unless the settings name another).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target kybzemo
exec ./build/kybzemo "$@"
