#!/usr/bin/env bash
# Installs the Debian packages the console needs, only when some are missing.
# Works as root, or as a normal user through sudo; never asks questions.
# With --list it only prints the packages, one a line (the tests compare
# what the console loads at run time with this list).
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-multimedia-dev libgl-dev
  qt6-declarative-dev qt6-quick3d-dev qt6-shadertools-dev qml6-module-qtquick qml6-module-quick3d
  qml6-module-quick3d-assetutils qml6-module-qtqml-workerscript qt6-quick3d-assetimporters-plugin xvfb xauth libgl1-mesa-dri
  openbox x11-utils e2fsprogs
  # keys, clicks and screenshots on that desktop, for trying the console as an operator does
  xdotool imagemagick
  # where the heap grows on the running console (heaptrack on the benches)
  heaptrack
  libftdi1-dev librtmidi-dev libudev-dev udev
  jackd2 libjack-jackd2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  pulseaudio pulseaudio-utils libpulse-dev
  clang libclang-rt-14-dev
  chromium chromium-driver python3-selenium
)

if [ "${1:-}" = --list ]; then printf '%s\n' "${packages[@]}"; exit 0; fi

missing=()
for p in "${packages[@]}"; do
  # Installed means unpacked and configured: a package removed with its
  # configuration files left behind is still known to dpkg, but missing.
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  if [ "$status" != installed ]; then missing+=("$p"); fi
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  # sudo may ask for a password at a terminal; without one it must not wait.
  if [ -t 0 ]; then as_root=(sudo); else as_root=(sudo -n); fi
fi
export DEBIAN_FRONTEND=noninteractive

# A freshly booted machine's automatic upgrades, or a second set-up started
# beside this one, may hold the package manager's locks for minutes. apt-get
# waits for the dpkg lock itself when told to (DPkg::Lock::Timeout) but not
# for the package lists' lock, and says nothing while it waits: so wait here,
# say so once, and try again until the locks are free or half an hour passed.
# A failure for any other reason ends the set-up at once.
lock_wait=${VARNEL_APT_LOCK_WAIT:-1800}
apt_get() {
  local err rc told= start=$SECONDS
  err=$(mktemp)
  while :; do
    rc=0
    "${as_root[@]}" apt-get -oDPkg::Lock::Timeout="$lock_wait" "$@" </dev/null 2>"$err" || rc=$?
    if [ $rc -eq 0 ] || ! grep -q 'Could not get lock' "$err" || [ $((SECONDS - start)) -ge "$lock_wait" ]; then
      cat "$err" >&2
      rm -f "$err"
      return $rc
    fi
    if [ -z "$told" ]; then
      echo "Waiting for the package manager, which another program is using ($(grep -m1 'Could not get lock' "$err" | sed 's/^E: //'))..." >&2
      told=1
    fi
    sleep 5
  done
}
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
