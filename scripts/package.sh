#!/usr/bin/env bash
# Builds the Debian package (CPack) from a release build in build-package/ and checks it:
#   scripts/package.sh            -> build-package/wallconsole_<version>_<arch>.deb
#   scripts/package.sh --test     also installs it into a clean root and starts the programs
# The test uses a Debian 12 chroot made by debootstrap when that can be had (root and the
# debootstrap package; cached in build-package/root.tar); otherwise it says which of the two is
# missing, checks the package's contents, asks dpkg whether it would install here (--dry-run),
# and starts the programs from the package unpacked into an empty folder. When lintian is
# installed the package also goes through it.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${PACKAGE_BUILD_DIR:-build-package}
test_it=0
if [ "${1:-}" = "--test" ]; then test_it=1; fi

extra=()
if command -v ccache >/dev/null 2>&1; then
  extra=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
fi
if command -v mold >/dev/null 2>&1; then extra+=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=mold); fi
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWALL_BENCH=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr "${extra[@]}" >/dev/null
fi
cmake --build "$BUILD_DIR" -j"${JOBS:-2}" --target wallconsole wallctl wallsim walldocs
(cd "$BUILD_DIR" && cpack -G DEB >/dev/null)
deb=$(ls -t "$BUILD_DIR"/wallconsole_*.deb | head -n 1)
echo "package: $deb"
dpkg-deb --info "$deb" | sed -n 's/^ \(Depends\|Recommends\|Version\|Architecture\):/  \1:/p'
# Debian's own checker, when it is installed (sudo apt-get install lintian).
if command -v lintian >/dev/null 2>&1; then
  if lintian -I --pedantic --fail-on error,warning "$deb" >"$BUILD_DIR/lintian.log" 2>&1; then
    echo "lintian: clean$([ -s "$BUILD_DIR/lintian.log" ] && echo " of errors and warnings; notes in $BUILD_DIR/lintian.log")"
  else
    echo "lintian: findings (also in $BUILD_DIR/lintian.log):"
    cat "$BUILD_DIR/lintian.log"
  fi
else
  echo "lintian: not installed; sudo apt-get install lintian to check the package"
fi
[ "$test_it" = 1 ] || exit 0
exec scripts/package-test.sh "$deb"
