#!/usr/bin/env bash
# Tries the setup program as an IT teacher would, under Wine on a virtual screen: a silent install
# (/S), a database made by the installed program with the "school" sample, then the installed
# program started with the `windows` platform plugin, logged in as ADMIN (screenshots in
# docs/screenshots/windows-*.png: look at them), and the uninstaller, which must leave the users'
# data. DISPLAY_NUM picks the virtual display (97).
set -euo pipefail
source "$(dirname "$0")/common.sh"
source "$windows_tools/program.sh"
source "$windows_tools/wine.sh"

setup=$dist/kybzemo-$version-setup.exe
[ -f "$setup" ] || { echo "no $setup: run tools/windows/build.sh first" >&2; exit 1; }
ensure_wine_prefix
unset QT_PLUGIN_PATH WINEPATH # the installed program finds its own DLLs and plugins
display=:${DISPLAY_NUM:-97}
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
export DISPLAY=$display

log "silent install"
"$wine" "$(winpath "$setup")" /S
installed="$WINEPREFIX/drive_c/Program Files/kybZEMO"
[ -f "$installed/kybzemo.exe" ] || { echo "the setup program installed nothing in $installed" >&2; exit 1; }
ls "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quản lý tài sản kyb@ZEMO/" || true

work=$(mktemp -d)
printf 'Secret-1\n' >"$work/pw"
log "a database with the school sample"
"$wine" "$installed/kybzemo.exe" --create-db "$(winpath "$work/kybZEMO.db")" \
  --admin-password-file "$(winpath "$work/pw")" --sample school
ls -la "$work/kybZEMO.db"

# gui-drive.sh starts its own virtual screen on the same display.
kill $xvfb 2>/dev/null
wait $xvfb 2>/dev/null || true
log "the program on the virtual screen"
cat >"$work/app" <<APP
#!/bin/sh
exec "$wine" "$installed/kybzemo.exe"
APP
chmod +x "$work/app"
KYB_APP="$work/app" KYBZEMO_HOME="$work" DISPLAY_NUM=${DISPLAY_NUM:-97} \
  bash /work/shared/tools/gui-drive.sh "$work/shot" "sleep 20" "shot login" "type ADMIN" "key Tab" \
  "type Secret-1" "key Return" "sleep 15" "shot main"
mkdir -p "$repo_root/docs/screenshots"
for s in login main; do
  [ -f "$work/shot-$s.png" ] && cp "$work/shot-$s.png" "$repo_root/docs/screenshots/windows-$s.png"
done
log "screenshots: docs/screenshots/windows-*.png; the program's output: $work/shot.log"

# The uninstaller removes the program and its shortcuts, never the users' data.
log "uninstall"
appdata="$WINEPREFIX/drive_c/users/$USER/AppData/Roaming/kybzemo"
"$wine" "C:\\Program Files\\kybZEMO\\uninstall.exe" /S || true
"${wine%64}server" -w
[ ! -f "$installed/kybzemo.exe" ] || { echo "the uninstaller left the program" >&2; exit 1; }
ls -R "$appdata" "$installed" 2>/dev/null || true
