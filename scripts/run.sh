#!/usr/bin/env bash
# Installs what is missing, builds the program (not the tests nor the
# benchmarks: scripts/test.sh builds those) and starts Quorvel.
set -euo pipefail
BUILD_TARGET=quorvel
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
exec "$BUILD_DIR/src/app/quorvel" "$@"
