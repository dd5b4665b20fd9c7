# Shared by the scripts of tools/windows: where the dependency cache lives, how a Debian source
# package is fetched, and how a build step is run so that it only takes idle CPU.
# shellcheck shell=bash

windows_tools=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo_root=$(cd "$windows_tools/../.." && pwd)
triplet=x86_64-w64-mingw32
cache=${KYBZEMO_WINDOWS_CACHE:-$HOME/.cache/kybzemo-windows}
jobs=${KYBZEMO_WINDOWS_JOBS:-2}
# The small C libraries share one Windows prefix; Qt has its own, being rebuilt on its own.
libs_prefix=$cache/libs
qt_prefix=$cache/qt
export KYB_WINDOWS_PREFIXES="$libs_prefix;$qt_prefix"
toolchain=$windows_tools/mingw-w64-x86_64.cmake
# wine64 sits in wine's library folder, not on PATH.
wine=${KYBZEMO_WINE:-/usr/lib/wine/wine64}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEPREFIX=${WINEPREFIX:-$cache/wineprefix}

log() { printf '[%(%H:%M:%S)T] %s\n' -1 "$*" >&2; }

# Heavy steps run at idle priority: the machine is shared with people compiling.
# `idle_command` is the same as a command prefix, for what runs a program itself (timeout).
idle_command=(nice -n 19 ionice -c3)
idle() { "${idle_command[@]}" "$@"; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Debian's source packages are reached through a deb-src entry beside the deb one.
ensure_deb_src() {
  if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    log "adding a deb-src entry for bookworm"
    as_root tee /etc/apt/sources.list.d/kybzemo-windows-src.sources >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    as_root apt-get update -qq
  fi
}

ensure_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    log "installing ${missing[*]}"
    as_root apt-get update -qq
    DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# The newest version of a Debian source package that apt knows.
source_version() {
  apt-cache showsrc --only-source "$1" | awk '/^Version:/ {print $2}' | while read -r v; do
    echo "$v"
  done | sort -V | tail -n 1
}

# Unpacks a Debian source package (with Debian's patches applied) under the cache and prints its folder.
fetch_source() {
  local pkg=$1 version=$2 upstream dir
  upstream=${version#*:}
  upstream=${upstream%-*}
  dir=$cache/src/$pkg-$upstream
  if [ ! -f "$dir/.kyb-fetched-$version" ]; then
    mkdir -p "$cache/src"
    rm -rf "$dir"
    (cd "$cache/src" && apt-get source -qq "$pkg=$version" >&2)
    touch "$dir/.kyb-fetched-$version"
  fi
  echo "$dir"
}

# A dependency is built again only when its Debian version (or its recipe's revision) changes.
stamp_of() { echo "$cache/stamps/$1"; }
is_current() { [ -f "$(stamp_of "$1")" ] && [ "$(cat "$(stamp_of "$1")")" = "$2" ]; }
mark_current() {
  mkdir -p "$cache/stamps"
  echo "$2" >"$(stamp_of "$1")"
}

# Records how long a step took (the first build of the dependencies is measured here).
timed() {
  local name=$1 start end
  shift
  start=$(date +%s)
  "$@"
  end=$(date +%s)
  printf '%s\t%s\t%ss\t%s\n' "$(date -u +%FT%TZ)" "$name" "$((end - start))" "$(uptime | sed 's/.*load/load/')" \
    >>"$cache/timings.log"
  log "$name took $((end - start)) s"
}
