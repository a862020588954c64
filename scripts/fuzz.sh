#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer (build folder FUZZ_BUILD_DIR, default
# build-fuzz) and runs each for FUZZ_SECONDS seconds (default 20) on a copy
# of its seeds, so that the seeds in the repository are never written.
# Stops with a failure at the first finding and prints the input that
# caused it; copy that input into tests/fuzz/<target>/ as a regression input.
#   bash scripts/fuzz.sh                 every target
#   bash scripts/fuzz.sh nmea diamonds   only these
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
FUZZ_BUILD_DIR="${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
FUZZ_SECONDS="${FUZZ_SECONDS:-20}"
JOBS="${FUZZ_JOBS:-$(nproc)}"

if ! command -v clang++ >/dev/null; then
  echo "clang++ is missing: install the packages of tools/deps/debian-packages.txt (bash scripts/test.sh does)" >&2
  exit 1
fi
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # As in setup.sh: headers taken from the compiler's dependency file, each
  # file hashed once, so a compile that misses the cache costs no more than
  # the compile itself.
  export CCACHE_DEPEND="${CCACHE_DEPEND:-true}" CCACHE_INODECACHE="${CCACHE_INODECACHE:-true}"
fi
cmake -S "$ROOT" -B "$FUZZ_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DQUORVEL_FUZZ=ON "${launcher[@]}" >/dev/null
manifest="$FUZZ_BUILD_DIR/fuzz_targets.txt"
mapfile -t all < <(cut -f1 "$manifest" | uniq)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")
# Only the fuzz programs and the libraries they link: not the program,
# its windows or the tests.
cmake --build "$FUZZ_BUILD_DIR" --parallel "$JOBS" --target "${targets[@]/#/fuzz_}"

# Several targets write each input to a file: keep those in memory.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR="${TMPDIR:-/dev/shm}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
# Leaks of a single input would be real, but Qt's caches live until the end.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
for t in "${targets[@]}"; do
  corpus="$work/$t/corpus"
  artifacts="$FUZZ_BUILD_DIR/findings/$t"
  rm -rf "$artifacts"
  mkdir -p "$corpus" "$artifacts"
  n=0
  while IFS=$'\t' read -r name seed; do
    [ "$name" = "$t" ] || continue
    [[ "$seed" == dict$'\t'* || "$seed" == max_len$'\t'* ]] && continue
    if [ -d "$seed" ]; then
      for f in "$seed"/*; do
        if [ -f "$f" ]; then cp "$f" "$corpus/seed$((n++))"; fi
      done
    else
      cp "$seed" "$corpus/seed$((n++))"
    fi
  done < "$manifest"
  # A dictionary of the format's tokens, when the target names one.
  dict=()
  dname="$(sed -n "s/^$t\tdict\t//p" "$manifest")"
  [ -n "$dname" ] && dict=(-dict="$dname")
  # The longest input: 64 KB unless the target's seeds need more.
  max_len="$(sed -n "s/^$t\tmax_len\t//p" "$manifest")"
  echo "fuzz_$t: $n seeds, ${FUZZ_SECONDS} s"
  if ! "$FUZZ_BUILD_DIR/fuzz/fuzz_$t" -max_total_time="$FUZZ_SECONDS" -timeout=10 -rss_limit_mb=2048 \
       -max_len="${max_len:-65536}" -artifact_prefix="$artifacts/" -print_final_stats=0 "${dict[@]}" "$corpus" \
       >"$work/$t.log" 2>&1; then
    tail -n 60 "$work/$t.log"
    echo "fuzz_$t found a fault; the input is:" >&2
    ls -1 "$artifacts"/* >&2 || true
    exit 1
  fi
  grep -E "^#[0-9]+ +DONE" "$work/$t.log" || tail -n 1 "$work/$t.log"
done
