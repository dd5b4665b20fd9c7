# Running the Windows programs of the build under Wine.
# shellcheck shell=bash

winpath() { echo "Z:${1//\//\\}"; }

# A Wine prefix of our own, made once, with fonts that stand in for Windows' own: Liberation Sans
# and Serif have Arial's and Times New Roman's metrics (and Vietnamese letters), DejaVu the rest.
ensure_wine_prefix() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    log "making the Wine prefix $WINEPREFIX"
    idle "$wine" wineboot --init >/dev/null 2>&1 || true
    idle "${wine%64}server" -w 2>/dev/null || true
  fi
  local fonts=$WINEPREFIX/drive_c/windows/Fonts f
  mkdir -p "$fonts"
  for f in /usr/share/fonts/truetype/liberation2/*.ttf /usr/share/fonts/truetype/dejavu/*.ttf; do
    [ -f "$f" ] && [ ! -f "$fonts/$(basename "$f")" ] && cp "$f" "$fonts/"
  done
  # Windows' own font names map to their metric twins, as on a PC that has them.
  local reg=$cache/font-substitutes.reg
  cat >"$reg" <<'REG'
REGEDIT4

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"Arial"="Liberation Sans"
"Times New Roman"="Liberation Serif"
"Courier New"="Liberation Mono"
REG
  "$wine" regedit /S "$(winpath "$reg")" >/dev/null 2>&1 || true
}

# The DLLs of the build are found without copying them beside each test program.
wine_environment() {
  local dirs=() d
  for d in $(dll_folders); do dirs+=("$(winpath "$d")"); done
  WINEPATH=$(IFS=';'; echo "${dirs[*]}")
  export WINEPATH
  export QT_PLUGIN_PATH="$qt_prefix/plugins"
}
