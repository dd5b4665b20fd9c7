#!/usr/bin/env bash
# Installs a built tree into a temporary DESTDIR and runs the installed program from it: creates an
# embedded database with the sample school, exports a list to a workbook and checks that every shipped file is in place, so that
# a file missing from the install rules fails CI.
#   $1  the build folder (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
dest="$(mktemp -d)"
trap 'rm -rf "$dest"' EXIT
DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null
for f in usr/bin/kybzemo usr/share/kybzemo/kybZEMO.zxm usr/share/kybzemo/help/index.html \
  usr/share/applications/kybzemo.desktop usr/share/icons/hicolor/scalable/apps/kybzemo.svg; do
  [ -e "$dest/$f" ] || { echo "install-check: $f is not installed" >&2; exit 1; }
done
# Every picture the guide shows is installed with it.
{ grep -o 'src="[^"]*"' "$dest/usr/share/kybzemo/help/index.html" || true; } | sed 's/^src="//; s/"$//' | while read -r img; do
  [ -e "$dest/usr/share/kybzemo/help/$img" ] || { echo "install-check: the guide's $img is not installed" >&2; exit 1; }
done
home="$dest/home"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
mkdir -p "$home"
printf 'Secret-1\n' >"$dest/pw"
# The installed program keeps its files in the user's data folder, not beside itself.
env -u KYBZEMO_HOME HOME="$home" XDG_DATA_HOME="$home/.local/share" QT_QPA_PLATFORM=offscreen \
  "$dest/usr/bin/kybzemo" --create-db "$home/truong.db" --admin-password-file "$dest/pw" --sample small
[ -s "$home/truong.db" ] || { echo "install-check: the installed program made no database" >&2; exit 1; }
# A list of the database out to a spreadsheet, through the installed program's windows.
env -u KYBZEMO_HOME HOME="$home" XDG_DATA_HOME="$home/.local/share" \
  "$dest/usr/bin/kybzemo" --export allocations:2000 --database "$home/truong.db" --out "$home/phieu.xlsx"
[ "$(head -c 2 "$home/phieu.xlsx")" = PK ] || { echo "install-check: the installed program wrote no workbook" >&2; exit 1; }
# The scripted tasks use the database the windows use: the one in the user's data folder.
own="$home/.local/share/kybzemo/kybzemo"
mkdir -p "$own"
env -u KYBZEMO_HOME HOME="$home" XDG_DATA_HOME="$home/.local/share" QT_QPA_PLATFORM=offscreen \
  "$dest/usr/bin/kybzemo" --create-db "$own/kybZEMO.db" --admin-password-file "$dest/pw" >/dev/null
printf 'Secret-2\n' >"$dest/pw2"
env -u KYBZEMO_HOME HOME="$home" XDG_DATA_HOME="$home/.local/share" \
  "$dest/usr/bin/kybzemo" --set-password ADMIN --password-file "$dest/pw2" ||
  { echo "install-check: --set-password did not find the database in the user's data folder" >&2; exit 1; }
[ "$(ls "$dest/usr/bin")" = kybzemo ] || { echo "install-check: the program wrote beside itself" >&2; exit 1; }
echo "install-check: the installed program runs"
