#!/bin/bash
# Regenerates the sample sea areas under data/ from public data. Run by hand
# (not by the build): bash tools/sample_area/generate.sh
# Needs the Debian packages listed in README.md beside this script.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$here"
npm ci --no-audit --no-fund
mkdir -p build
node predict.mjs build/neaps.json
/usr/bin/python3 make_sample.py
# The sample GRIB wind files; runs alone too and touches no other file.
/usr/bin/python3 make_grib.py
