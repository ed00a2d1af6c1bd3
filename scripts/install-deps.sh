#!/usr/bin/env bash
# Installs, from Debian's packages, what a fresh Debian 12 machine lacks to
# build, test and run MAROVIA. Quick when everything is already there.
# The reports are laid out in Arial: fonts-liberation2 gives its metrics, so
# no column runs into the next (the office only recommends it). The fuzz
# smoke links fontconfig itself, to prove its leak suppressions.
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config iproute2 procps
      qt6-base-dev libqt6printsupport6 libgl-dev fonts-dejavu-core fonts-liberation2
      libgtest-dev libgmock-dev
      firebird3.0-server-core firebird3.0-utils libfbclient2 firebird-dev firebird3.0-server
      poppler-utils qt6-translations-l10n tango-icon-theme
      clang-format clang-14 libclang-rt-14-dev libfontconfig-dev
      libreoffice-dev libreoffice-dev-common)
# Usage: scripts/install-deps.sh [--desktop]
# LibreOffice Calc runs the spreadsheets; either package gives soffice and
# they conflict. Builds and tests need only the headless one; --desktop (the
# run command) installs the full one, which can show the expense spreadsheet
# in a window, in its place, with its Brazilian Portuguese menus and dialogs
# (libreoffice-l10n-pt-br; builds and tests need no language pack). The full
# one is kept wherever it is installed.
desktop=no
[ "${1:-}" = --desktop ] && desktop=yes
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
office=()
if ! installed libreoffice-calc; then
  if [ "$desktop" = yes ]; then office=(libreoffice-calc); else pkgs+=(libreoffice-calc-nogui); fi
fi
if [ "$desktop" = yes ] && ! installed libreoffice-l10n-pt-br; then office+=(libreoffice-l10n-pt-br); fi
missing=()
for p in "${pkgs[@]}"; do
  installed "$p" || missing+=("$p")
done
if ((${#missing[@]} + ${#office[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  ((${#missing[@]} == 0)) || apt-get install -y -q "${missing[@]}"
  # Without its recommendations: they are sound and video codecs a
  # spreadsheet does not use (some 160 packages).
  ((${#office[@]} == 0)) || apt-get install -y -q --no-install-recommends "${office[@]}"
fi
