#!/usr/bin/env bash
# Installs the Debian 12 packages the program, its tests and its benchmarks need.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-l10n-tools libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-odbc libgl-dev
  libsodium-dev libsqlite3-dev libzint-dev libxlsxwriter-dev libminizip-dev tdsodbc unixodbc-dev
  libgtest-dev libgmock-dev
  fonts-liberation2 fonts-dejavu-core adwaita-icon-theme poppler-utils xvfb xauth unzip
  postgresql postgresql-contrib
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
