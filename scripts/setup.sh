#!/usr/bin/env bash
# Installs Debian's packages for one of two uses when they are missing. Non-interactive,
# idempotent, quiet when everything is there.
#   scripts/setup.sh run          what building and running the programs needs (scripts/run.sh)
#   scripts/setup.sh dev          the above, plus what the tests, sanitizer builds, fuzzers and
#                                 package checks need (scripts/test.sh, .ci/run); the default
#   scripts/setup.sh SET --check  install nothing; name what is missing and exit 1 if anything is
# Installing asks sudo when not root.
set -euo pipefail
set_name=dev
check_only=0
for arg in "$@"; do
  case "$arg" in
    run | dev) set_name=$arg ;;
    --check) check_only=1 ;;
    *)
      echo "setup: unknown argument '$arg' (use: run | dev, and --check)" >&2
      exit 2
      ;;
  esac
done

# Running: the compiler and Qt to build the three programs and their manuals, the Chinese font,
# and a virtual X server for machines without a display.
run_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-tools-dev qt6-tools-dev-tools
  qt6-l10n-tools qt6-translations-l10n qt6-qpa-plugins libqt6svg6 libgl-dev
  xvfb xauth fonts-wqy-microhei
)
# Developing: clang for the fuzzers, ccache and mold for fast rebuilds of the many test
# programs, and the checkers of the package's metadata.
dev_packages=(
  clang ccache mold
  appstream desktop-file-utils
)

packages=("${run_packages[@]}")
if [ "$set_name" = dev ]; then packages+=("${dev_packages[@]}"); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ] && [ "$check_only" = 1 ]; then
  echo "missing packages: ${missing[*]}" >&2
  echo "install them once with scripts/setup.sh $set_name (it uses sudo apt-get)" >&2
  exit 1
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
