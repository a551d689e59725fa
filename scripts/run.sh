#!/usr/bin/env bash
# Installs what is missing, builds, and starts the console. Without a display it first starts a
# virtual X server (Xvfb) and says so. Every argument goes to wallconsole, for example
#   scripts/run.sh --data-dir /tmp/wall --screenshot /tmp/login.png
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
BIN="${BUILD_DIR:-build}/bin"

xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != "offscreen" ]; then
  n=99
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "run: Xvfb could not start on :$n" >&2; exit 1; }
    sleep 0.1
  done
  export DISPLAY=":$n"
  echo "run: no display found; started a virtual X server (Xvfb) on $DISPLAY"
fi

# SIMULATOR: the device simulator starts here, in front of the console, on loopback
# ("$BIN/wallsim ..."), and the console is pointed at it.

# The console runs as a child so that stopping this script (Ctrl+C, kill) stops it too and the
# virtual X server is taken down after it.
set +e
"$BIN/wallconsole" "$@" &
console_pid=$!
trap 'kill "$console_pid" 2>/dev/null' INT TERM
wait "$console_pid"
status=$?
if kill -0 "$console_pid" 2>/dev/null; then
  wait "$console_pid"
  status=$?
fi
exit "$status"
