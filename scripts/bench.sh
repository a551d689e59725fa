#!/usr/bin/env bash
# Builds, then runs every benchmark program in build/bench/ in turn. Each prints its
# figures against a baseline measured in the same run. Quiet machines give steadier figures.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
scripts/build.sh
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
status=0
for b in "$BUILD_DIR"/bench/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" || { echo "!! $(basename "$b") exited with $?"; status=1; }
done
exit $status
