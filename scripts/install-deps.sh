#!/usr/bin/env bash
# Installs, from Debian's packages, what a fresh Debian 12 machine lacks to
# build, test and run MAROVIA. Quick when everything is already there.
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config iproute2 procps
      qt6-base-dev libqt6printsupport6 libgl-dev fonts-dejavu-core
      libgtest-dev libgmock-dev
      firebird3.0-server-core firebird3.0-utils libfbclient2 firebird-dev firebird3.0-server
      poppler-utils qt6-translations-l10n tango-icon-theme
      clang-format clang-14 libclang-rt-14-dev
      libreoffice-dev libreoffice-dev-common)
# LibreOffice Calc runs the spreadsheets; either package gives soffice and
# they conflict, so the full one is kept where it is already installed.
dpkg-query -W -f='${Status}' libreoffice-calc 2>/dev/null | grep -q "install ok installed" ||
  pkgs+=(libreoffice-calc-nogui)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q "${missing[@]}"
fi
