#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs walk.py against PROGRAM under a private D-Bus session with its own
# accessibility bus, on a virtual X server. Exits 77 (skipped) when the
# accessibility stack is not installed.
# Usage: run.sh PROGRAM
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [[ -x $candidate ]] && launcher=$candidate && break
done
if [[ -z $launcher ]] || ! command -v dbus-run-session >/dev/null || ! command -v xvfb-run >/dev/null ||
  ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
  echo "SKIP: at-spi2-core, python3-pyatspi, dbus and xvfb are needed (scripts/deps test)" >&2
  exit 77
fi
export CORVANE_A11Y_LAUNCHER="$launcher"
program="$(realpath "$1")"
# -a looks for a free display from -n on: a random start keeps runs that begin at
# the same moment (parallel tests) from taking the same one.
exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x1024x24" dbus-run-session -- bash -c '
  "$CORVANE_A11Y_LAUNCHER" --launch-immediately &
  launcher=$!
  trap "kill $launcher 2>/dev/null || true" EXIT
  /usr/bin/python3 "$1" "$2"
' bash "$here/walk.py" "$program"
