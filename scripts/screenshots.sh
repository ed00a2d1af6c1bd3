#!/usr/bin/env bash
# Renders the README's pictures (docs/main-window.png, docs/export-form.png,
# docs/annex-i.png) and the help window's picture
# (src/app/images/help-export-form.png) with the
# program's own widgets under the offscreen platform, after the demo city
# hall's December run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target sagres_screenshots_test reports_screenshots_test --parallel "$(nproc)"
for t in sagres/sagres_screenshots_test reports/reports_screenshots_test; do
  MAROVIA_SCREENSHOTS="$root/docs" QT_QPA_PLATFORM=offscreen MAROVIA_SOURCE_DIR="$root" "$build/tests/$t"
done
mv "$root/docs/help-export-form.png" "$root/src/app/images/help-export-form.png"
