#!/usr/bin/env bash
# Makes docs/chart-window.png, the README's picture of the chart window, with
# the program itself: builds tools/screenshot/chart_screenshot in build/
# (configure it first with scripts/setup.sh) and runs it offscreen. It prints
# what the windows showed on the way.
#   bash tools/screenshot/make_screenshot.sh [WIDTHxHEIGHT]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
cmake --build "$BUILD_DIR" --parallel "${JOBS:-4}" --target chart_screenshot
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/tools/screenshot/chart_screenshot" \
  "$ROOT/docs/chart-window.png" "${1:-1366x768}"
