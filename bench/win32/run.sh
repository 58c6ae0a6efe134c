#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the Win32 benchmarks under Wine on a virtual X server, in a fresh prefix:
# the in-process timings (corvane_win32_bench), then whole-process start times of
# corvane.exe against a minimal Win32 program (process start to its first window on
# the X server, medians of 7 alternating runs), the exe's size and its peak memory at
# start. Build first: cmake --preset mingw -DCORVANE_BUILD_WIN32_BENCH=ON and the targets
# corvane corvane_win32_bench minimal_win32.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$root/build/mingw"
work="$(mktemp -d "${TMPDIR:-/tmp}/corvane-bench.XXXXXX")"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
wineboot -i </dev/null >/dev/null 2>&1
wineserver -w
wine reg add 'HKLM\SOFTWARE\Unreal Technology\Installed Apps\UnrealTournament' \
  /v folder /t REG_SZ /d 'C:\UnrealTournament' /reg:32 /f </dev/null >/dev/null
mkdir -p "$WINEPREFIX/drive_c/UnrealTournament" "$WINEPREFIX/drive_c/big"
(cd "$WINEPREFIX/drive_c/big" && seq 0 99999 | sed 's/^/n/; s/$/.unr/' | xargs touch)
# The desktop that the commands above started has no display; wait for it to go, or
# the programs below would join it and show nothing.
wineserver -w
wineserver -p 60  # a warm server for every run, as a user's session has

xvfb-run -a -s "-screen 0 1024x768x24" bash -s "$build" <<'RUN'
set -euo pipefail
build="$1"
wine "$build/bench/win32/corvane_win32_bench.exe" 'C:\big'

# Process start to the first window of a title shown on the X server, in ms.
first_window() {
  local exe="$1" title="$2" start end pid
  start=$(date +%s%N)
  wine "$exe" </dev/null & pid=$!
  until xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; do sleep 0.002; done
  end=$(date +%s%N)
  # Peak resident memory of the program's process, while it shows the window.
  local hwm
  hwm=$(grep -h VmHWM /proc/$(pgrep -n -f "$(basename "$exe")" )/status 2>/dev/null | awk '{print $2}')
  kill $pid 2>/dev/null
  wait $pid 2>/dev/null || true
  echo "$(( (end - start) / 1000000 )) ${hwm:-0}"
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
for i in 1 2 3 4 5 6 7; do
  first_window "$build/bench/win32/minimal_win32.exe" Minimal >>/tmp/corvane-min.$$
  first_window "$build/src/corvane.exe" Form1 >>/tmp/corvane-exe.$$
done
min=$(cut -d' ' -f1 /tmp/corvane-min.$$ | median)
exe=$(cut -d' ' -f1 /tmp/corvane-exe.$$ | median)
echo "start to first window: minimal $min ms, corvane.exe $exe ms (ratio $(awk "BEGIN {printf \"%.2f\", $exe/$min}"))"
minkb=$(cut -d' ' -f2 /tmp/corvane-min.$$ | median)
exekb=$(cut -d' ' -f2 /tmp/corvane-exe.$$ | median)
echo "peak resident memory at start (Wine's own included): minimal $minkb KB, corvane.exe $exekb KB ($((exekb - minkb)) KB more than the minimal program)"
rm -f /tmp/corvane-min.$$ /tmp/corvane-exe.$$
echo "corvane.exe: $(stat -c %s "$build/src/corvane.exe") bytes"
RUN
