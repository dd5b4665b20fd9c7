#!/usr/bin/env bash
# Builds the Debian package of the program: build-deb/kybzemo_<version>_<arch>.deb.
# Install it with `apt-get install ./build-deb/kybzemo_*.deb` (apt fetches what it depends on).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-deps.sh
build="${QLTS_PACKAGE_DIR:-build-deb}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DQLTS_BUILD_TESTS=OFF -DQLTS_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target kybzemo
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/kybzemo_*.deb
