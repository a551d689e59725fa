#!/usr/bin/env bash
# Configures and builds the tree into build/ (programs in build/bin).
#   scripts/build.sh                 everything: programs, manuals, tests, benchmarks
#   scripts/build.sh TARGET...       only those targets (and what they need)
# Uses ccache and mold when they are installed; the cache is keyed relative to the checkout, so
# several checkouts of the tree share it. Extra configure options go in CMAKE_ARGS.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
extra=()
if command -v ccache >/dev/null 2>&1; then
  extra=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
fi
# mold links the test programs several times faster than ld.bfd.
if command -v mold >/dev/null 2>&1; then
  extra+=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=mold -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=mold)
fi
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  # shellcheck disable=SC2086
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}" ${CMAKE_ARGS:-} >/dev/null
fi
targets=()
if [ $# -gt 0 ]; then targets=(--target "$@"); fi
cmake --build "$BUILD_DIR" -j"${JOBS:-2}" "${targets[@]}"
