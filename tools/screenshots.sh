#!/usr/bin/env bash
# Remakes the pictures of the user guide (resources/help/img) and of the README (docs/screenshots)
# from the real program on the "school" sample, under a virtual screen. Run it after a window
# changes; `--only NAME[,NAME…]` remakes some of them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-deps.sh
build="${QLTS_BUILD_DIR:-build}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${QLTS_CMAKE_FLAGS:-} >/dev/null
cmake --build "$build" -j"$(nproc)" --target kybzemo kyb-screens
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf 'Secret-1\n' >"$work/pw"
export KYBZEMO_HOME="$work/home"
mkdir -p "$KYBZEMO_HOME"
"$build/kybzemo" --create-db "$KYBZEMO_HOME/kybZEMO.db" --admin-password-file "$work/pw" --sample school >/dev/null 2>&1
# One fixed look: a known screen size, the Fusion style, the fonts the package depends on.
xvfb-run -a -s "-screen 0 1600x1000x24" \
  env QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion LANG=vi_VN.UTF-8 \
  "$build/kyb-screens" --password-file "$work/pw" --out "$work/shots" "$@" || status=$?
mkdir -p resources/help/img docs/screenshots
# A full run replaces every picture, so that none of a window that no longer opens stays behind.
[ "$#" -gt 0 ] || rm -f resources/help/img/*.png
cp "$work"/shots/*.png resources/help/img/
# The README shows some of them, under its own names.
copy() { [ ! -f "$work/shots/$1.png" ] || cp "$work/shots/$1.png" "docs/screenshots/$2.png"; }
copy main-window main-window
copy register register-window
copy voucher voucher-window
copy help help-window
copy wear-ledger wear-ledger
ls resources/help/img
exit "${status:-0}"
