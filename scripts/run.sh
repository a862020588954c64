#!/usr/bin/env bash
# Installs what is missing, builds and starts Quorvel.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
exec "$BUILD_DIR/src/app/quorvel" "$@"
