#!/usr/bin/env bash
# Builds and starts the console beside the device simulator. It installs what running needs
# when missing (scripts/setup.sh run) and builds only the three programs and the manuals, not
# the tests or benchmarks (scripts/test.sh builds those). Without a display it first starts a
# virtual X server (Xvfb) and says so. Every argument goes to wallconsole, for example
#   scripts/run.sh --data-dir /tmp/wall --screenshot /tmp/login.png
set -euo pipefail
cd "$(dirname "$0")/.."
if ! scripts/setup.sh run; then
  echo "run: cannot start before the packages above are installed (scripts/setup.sh run)" >&2
  exit 1
fi
BUILD_DIR=${BUILD_DIR:-build}
BIN="$BUILD_DIR/bin"
mkdir -p "$BUILD_DIR"
build_log="$BUILD_DIR/run-build.log"
# The build's progress goes to a log, so that what the user should do next is all this script
# prints to the terminal.
echo "run: building wallconsole, wallctl, wallsim and the manuals (progress in $build_log)"
build_start=$SECONDS
if ! BUILD_DIR="$BUILD_DIR" scripts/build.sh wallconsole wallctl wallsim wallmanuals >"$build_log" 2>&1; then
  echo "run: the build failed; the end of $build_log:" >&2
  tail -n 30 "$build_log" >&2
  exit 1
fi
echo "run: built in $((SECONDS - build_start)) s"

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

# The device simulator stands in for the wall: a video processor, a matrix switcher and the
# screens on loopback, with a window showing what the wall would show. The console runs in a
# data folder of its own (unless --data-dir is given), pointed at the simulator over TCP, so the
# user's own settings are never touched.
data_dir="$(cd "$BUILD_DIR" && pwd)/demo-data"
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  case "${args[$i]}" in
    --data-dir) data_dir="${args[$((i + 1))]:-$data_dir}" ;;
    --data-dir=*) data_dir="${args[$i]#--data-dir=}" ;;
  esac
done
mkdir -p "$data_dir"
sim_out="$data_dir/wallsim.out"
"$BIN/wallsim" --view --data-dir "$data_dir" --tcp 127.0.0.1:0 >"$sim_out" 2>&1 &
sim_pid=$!
cleanup() {
  kill "$sim_pid" 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
port=""
for _ in $(seq 100); do
  port=$(sed -n 's/^tcp 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$sim_out" | head -n 1)
  [ -n "$port" ] && break
  kill -0 "$sim_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$port" ]; then
  echo "run: the simulator did not start:" >&2
  cat "$sim_out" >&2
  exit 1
fi
for kv in "Sercial/Open 0" "Net/Open 1" "Net/IP 127.0.0.1" "Net/Port $port"; do
  # shellcheck disable=SC2086
  "$BIN/wallctl" --data-dir "$data_dir" config set $kv >/dev/null
done
# The demo drives the simulated screens and matrix with the sample protocols, and its login
# offers the processor terminal, unless the folder already holds choices of its own.
settings=$("$BIN/wallctl" --data-dir "$data_dir" config)
for kv in "Mix_Protocol/Name TEMB" "Matrix_Protocol/Name TextMatrix" "Login/Dev 1"; do
  key=${kv% *}
  if grep -Eq "^$key=[^ ]* *\(default\)$|^$key= *$" <<<"$settings"; then
    "$BIN/wallctl" --data-dir "$data_dir" config set "$key" "${kv#* }" >/dev/null
  fi
done
echo "run: simulator on 127.0.0.1:$port; console data folder $data_dir"
echo "run: log in with the password \"operator\"; the device \"Video processor terminal\" is selected and"
echo "     connects at once; pick \"Video control system\" for the screens and the matrix."
if [ -n "$xvfb_pid" ]; then
  echo "run: the windows are on the virtual display $DISPLAY; to see them from a desktop install"
  echo "     the package x11vnc (sudo apt-get install x11vnc), run"
  echo "     x11vnc -display $DISPLAY -localhost   and connect a VNC viewer to localhost:5900"
  echo "     (or pass --screenshot FILE to save a picture of the first window)"
fi
echo "run: logs in $data_dir/Log, crash reports in $data_dir/Dump"

# The console runs as a child so that stopping this script (Ctrl+C, kill) stops it too and the
# virtual X server is taken down after it.
set +e
"$BIN/wallconsole" --data-dir "$data_dir" "$@" &
console_pid=$!
trap 'kill "$console_pid" 2>/dev/null' INT TERM
wait "$console_pid"
status=$?
if kill -0 "$console_pid" 2>/dev/null; then
  wait "$console_pid"
  status=$?
fi
exit "$status"
