#!/usr/bin/env bash
# Installs a built wallconsole .deb into a clean root and starts the installed programs:
# `wallctl --version` and `wallconsole --screenshot` (offscreen).
#   scripts/package-test.sh build-package/wallconsole_1.3.0_amd64.deb
# With debootstrap (and root) the clean root is a minimal Debian 12 chroot, kept as
# build-package/root.tar for the next run, and apt installs the package with its dependencies
# there. Without it the package is checked here: its file list, `dpkg -i --dry-run`, and the
# programs started from the package unpacked into an empty folder.
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(realpath "$1")
work=$(mktemp -d)
cleanup() {
  if mountpoint -q "$work/root/proc" 2>/dev/null; then umount "$work/root/proc"; fi
  rm -rf "$work"
}
trap cleanup EXIT

echo "package-test: contents"
dpkg-deb --contents "$deb" | awk '{print $6}' >"$work/files"
for f in ./usr/bin/wallconsole ./usr/bin/wallctl ./usr/bin/wallsim \
  ./usr/share/applications/wallconsole.desktop ./usr/share/icons/hicolor/256x256/apps/wallconsole.png \
  ./usr/share/icons/hicolor/48x48/apps/wallconsole.png ./usr/share/man/man1/wallctl.1.gz \
  ./usr/share/man/man1/wallsim.1.gz ./usr/share/wallconsole/styleSheet/default.css \
  ./usr/share/wallconsole/Protocol/TEMB.data ./usr/share/wallconsole/ProtocolMatrix/TextMatrix.data \
  ./usr/share/wallconsole/translations/main_zh_CN.qm ./usr/share/wallconsole/MixHelp.pdf \
  ./usr/share/wallconsole/MixHelpEng.pdf ./usr/share/wallconsole/ProcesserHelp.pdf \
  ./usr/share/wallconsole/ProcesserHelpEng.pdf; do
  if ! grep -qxF "$f" "$work/files"; then
    echo "package-test: $f is missing from the package" >&2
    exit 1
  fi
done
echo "  all expected files present ($(wc -l <"$work/files") entries)"

# Starts the installed programs. $1: command that runs a program in the root ("chroot DIR" or
# "env"), $2: the root's bin folder as that command sees it, $3: the user's home there.
run_checks() {
  local run=$1 bin=$2 home=$3 version pid
  version=$($run "$bin/wallctl" --version)
  echo "  wallctl --version: $version"
  [[ "$version" == wallctl\ * ]] || { echo "package-test: wallctl --version failed" >&2; exit 1; }
  $run env HOME="$home" XDG_CONFIG_HOME= XDG_DATA_HOME= QT_QPA_PLATFORM=offscreen timeout 60 \
    "$bin/wallconsole" --screenshot "$home/shot.png" --screenshot-delay 300 >"$work/console.out" 2>&1 &
  pid=$!
  for _ in $(seq 300); do
    grep -q "screenshot saved" "$work/console.out" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if ! grep -q "screenshot saved" "$work/console.out"; then
    cat "$work/console.out" >&2
    echo "package-test: wallconsole --screenshot failed" >&2
    exit 1
  fi
  echo "  wallconsole --screenshot: $(grep "screenshot saved" "$work/console.out")"
}

if [ "$(id -u)" = 0 ] && command -v debootstrap >/dev/null 2>&1 && [ "${WALL_PACKAGE_CHROOT:-1}" = 1 ]; then
  cache="${PACKAGE_BUILD_DIR:-build-package}/root.tar"
  mkdir -p "$work/root"
  if [ -f "$cache" ]; then
    tar -C "$work/root" -xf "$cache"
  else
    echo "package-test: making a minimal Debian 12 root (once; kept in $cache)"
    debootstrap --variant=minbase bookworm "$work/root" >"$work/debootstrap.log" 2>&1 ||
      { tail -20 "$work/debootstrap.log" >&2; exit 1; }
    tar -C "$work/root" -cf "$cache" .
  fi
  cp /etc/resolv.conf "$work/root/etc/resolv.conf" 2>/dev/null || true
  mount -t proc proc "$work/root/proc"
  cp "$deb" "$work/root/tmp/"
  echo "package-test: apt-get install in the clean root"
  chroot "$work/root" /bin/sh -c "apt-get update -qq && DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends /tmp/$(basename "$deb")" >"$work/apt.log" 2>&1 ||
    { tail -30 "$work/apt.log" >&2; exit 1; }
  mkdir -p "$work/root/home/tester"
  run_checks "chroot $work/root" /usr/bin /home/tester
  # Data went to the user's folders, nothing into the installed ones.
  [ -f "$work/root/home/tester/.local/share/wallconsole/styleSheet/default.css" ] ||
    { echo "package-test: no per-user data folder" >&2; exit 1; }
  echo "  per-user data folder: /home/tester/.local/share/wallconsole"
else
  # Say why the weaker test runs and how to get the full one.
  if [ "$(id -u)" != 0 ]; then
    why="it needs root (run: sudo scripts/package.sh --test)"
  elif ! command -v debootstrap >/dev/null 2>&1; then
    why="debootstrap is missing (install it: sudo apt-get install debootstrap)"
  else
    why="WALL_PACKAGE_CHROOT=0 turned it off"
  fi
  echo "package-test: no clean Debian 12 root to install into: $why."
  echo "package-test: falling back to dpkg -i --dry-run and the programs of the unpacked package"
  dpkg -i --dry-run "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; exit 1; }
  mkdir -p "$work/root" "$work/home"
  dpkg-deb -x "$deb" "$work/root"
  run_checks env "$work/root/usr/bin" "$work/home"
  [ -f "$work/home/.local/share/wallconsole/styleSheet/default.css" ] ||
    { echo "package-test: no per-user data folder" >&2; exit 1; }
fi
echo "package-test: ok"
