#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for SECONDS
# (default 60) with a memory cap. Corpora are kept in build-fuzz/corpus/<target>, seeded from
# the committed fuzz/corpus/<target>.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-60}
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
RSS_MB=${FUZZ_RSS_MB:-2048}

if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DWALL_FUZZ=ON -DWALL_BENCH=OFF >/dev/null
fi
targets=$(cd fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//')
# shellcheck disable=SC2086
cmake --build "$BUILD_DIR" -j"${JOBS:-2}" --target $targets

status=0
for t in $targets; do
  mkdir -p "$BUILD_DIR/corpus/$t"
  # The committed corpus (fuzz/corpus/<target>, replayed by CI) seeds the run; new inputs go to
  # the first folder only.
  seeds=""
  if [ -d "fuzz/corpus/$t" ]; then seeds="fuzz/corpus/$t"; fi
  echo "== $t: ${SECONDS_EACH}s"
  # shellcheck disable=SC2086
  if ! LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp" "$BUILD_DIR/fuzz/$t" -max_total_time="$SECONDS_EACH" -rss_limit_mb="$RSS_MB" -print_final_stats=1 \
      -artifact_prefix="$BUILD_DIR/corpus/$t-" "$BUILD_DIR/corpus/$t" $seeds 2>"$BUILD_DIR/$t.log"; then
    echo "!! $t failed; see $BUILD_DIR/$t.log"
    status=1
  fi
  grep -E "^stat::(number_of_executed_units|peak_rss_mb)|^Done|ERROR" "$BUILD_DIR/$t.log" || true
done
exit $status
