#!/usr/bin/env bash
# Installs the missing Debian packages and configures and builds Quorvel.
# Sourced by run.sh and test.sh. Honours BUILD_DIR (default: build),
# BUILD_TYPE (default: RelWithDebInfo) and BUILD_TARGET (default: every
# target; run.sh builds the program alone).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}"

missing=()
while read -r line; do
  line="${line%%#*}"
  [ -z "${line//[[:space:]]/}" ] && continue
  if [[ "$line" == *"=>"* ]]; then
    cmd="${line%%=>*}"; cmd="${cmd//[[:space:]]/}"
    if ! command -v "$cmd" >/dev/null 2>&1; then
      read -r -a pkgs <<< "${line#*=>}"
      missing+=("${pkgs[@]}")
    fi
    continue
  fi
  pkg="${line//[[:space:]]/}"
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done < "$ROOT/tools/deps/debian-packages.txt"

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Paths inside the checkout are hashed relative to it, so a clone in
  # another folder (CI's) reuses what an earlier build compiled.
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ROOT}"
  export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
  # ccache caches compiles that use a precompiled header only with these.
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
  # Each compile maps a precompiled header of 160-210 MB. Without these,
  # ccache hashes that file again at every compile and, on a miss, runs the
  # preprocessor (which loads it once more) before the compiler: a build
  # with an empty cache then spends about half as much CPU again as the
  # compiles themselves. The inode cache hashes each file once; depend mode
  # takes the headers from the compiler's own dependency file.
  export CCACHE_INODECACHE="${CCACHE_INODECACHE:-true}"
  export CCACHE_DEPEND="${CCACHE_DEPEND:-true}"
fi
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" "${launcher[@]}" >/dev/null
cmake --build "$BUILD_DIR" --parallel "$(nproc)" ${BUILD_TARGET:+--target "$BUILD_TARGET"}
