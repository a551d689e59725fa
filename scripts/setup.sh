#!/usr/bin/env bash
# Installs every build, test and run dependency from Debian's packages when missing.
# Non-interactive, idempotent, quiet when everything is there.
#   scripts/setup.sh           install what is missing (asks sudo for it when not root)
#   scripts/setup.sh --check   install nothing; name what is missing and exit 1 if anything is
set -euo pipefail
check_only=0
if [ "${1:-}" = "--check" ]; then check_only=1; fi

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-tools-dev qt6-tools-dev-tools
  qt6-l10n-tools qt6-translations-l10n libqt6svg6 qtkeychain-qt6-dev libgl-dev
  xvfb xauth socat fonts-wqy-microhei
  clang ccache mold
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ] && [ "$check_only" = 1 ]; then
  echo "missing packages: ${missing[*]}" >&2
  echo "install them once with scripts/setup.sh (it uses sudo apt-get)" >&2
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
