#!/usr/bin/env bash
# Installs what is missing, builds Quorvel with every test and benchmark and
# runs every test with CTest, and each benchmark program once at its
# shortest (label "bench-once") to show that it runs and exits cleanly. The
# timed benchmark runs (label "benchmark") are left out: run them with
# `cd build && ctest -L benchmark --output-on-failure`.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
# Node packages that some tests compare against, pinned by their lockfile.
if [ -f "$ROOT/tests/reference/package-lock.json" ]; then
  (cd "$ROOT/tests/reference" && npm ci --no-audit --no-fund --loglevel=error)
fi
export QT_QPA_PLATFORM=offscreen
cd "$BUILD_DIR"
ctest --output-on-failure --parallel "$(nproc)" -LE benchmark "$@"
