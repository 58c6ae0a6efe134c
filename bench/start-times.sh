#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole-process start figures, side by side with the smallest Qt Widgets program:
#   - process start to the splash window painted (Corvane against minimal_qt);
#   - the press on the splash to the main window painted on a folder of 1,000 files;
#   - peak memory at start, and showing a folder of 1,000,000 files;
#   - the press on the splash to the main window painted on a folder of 1,000,000
#     files, against one bare readdir pass over the same folder timed just before it
#     (a ratio each run; median, least and most), and the peak memory per listed name
#     beyond the names' bytes (the peak over that of the same window on 1,000 files).
# Usage: bench/start-times.sh [runs, default 11]. Offscreen unless a display is set.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-11}"
cd "$root"
command -v /usr/bin/time >/dev/null || apt-get install -y -q time </dev/null
cmake --preset bench >/dev/null
cmake --build --preset bench --target start_probe_qt minimal_qt readdir_pass -j"$(nproc)" >/dev/null
probe="$root/build/bench/bench/start_probe_qt"
minimal="$root/build/bench/bench/minimal_qt"
readdir_pass="$root/build/bench/bench/readdir_pass"
[[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]] || export QT_QPA_PLATFORM=offscreen

work="$(mktemp -d "${TMPDIR:-/tmp}/corvane-start.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# A Wine prefix whose registry names drive_c/UT, holding $1 files.
prefix() {
  local p="$work/prefix-$1"
  mkdir -p "$p/dosdevices" "$p/drive_c/UT"
  ln -s ../drive_c "$p/dosdevices/c:"
  printf 'WINE REGISTRY Version 2\n\n#arch=win64\n\n[Software\\\\Wine\\\\Drives] 1\n"c:"="hd"\n\n[Software\\\\Wow6432Node\\\\Unreal Technology\\\\Installed Apps\\\\UnrealTournament] 1\n"folder"="C:\\\\UT"\n' >"$p/system.reg"
  (cd "$p/drive_c/UT" && seq -f 'map%07g.unr' 1 "$1" | xargs touch)
  echo "$p"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# Milliseconds from just before the process starts to its window painted, as the
# program itself reports them; started in folder $1.
painted_ms() {
  local dir="$1"; shift
  (cd "$dir" && PROBE_T0_NS=$(date +%s%N) "$@" 2>&1 >/dev/null | sed -n 's/.*: \([0-9.]*\) ms$/\1/p')
}

small="$(prefix 1000)"
export WINEPREFIX="$small"
a=() b=()
for ((i = 0; i < runs; i++)); do
  a+=("$(painted_ms "$small/drive_c" "$probe" splash)")
  b+=("$(painted_ms "$small/drive_c" "$minimal")")
done
ma=$(printf '%s\n' "${a[@]}" | median)
mb=$(printf '%s\n' "${b[@]}" | median)
echo "start to splash painted: corvane $ma ms, minimal Qt window $mb ms (medians of $runs)"
awk -v a="$ma" -v b="$mb" 'BEGIN {printf "ratio: %.2f (target at most 1.5)\n", a / b}'

for ((i = 0; i < runs; i++)); do
  (cd "$small/drive_c" && "$probe" main 2>&1 >/dev/null | sed -n 's/.*main window painted: \([0-9.]*\) ms.*/\1/p')
done | median | xargs printf 'press to main window painted on 1,000 files: %s ms (median; target under 50)\n'

peak() { (cd "$1/drive_c" && /usr/bin/time -f '%M' "$probe" "$2" 2>&1 >/dev/null | tail -n 1); }
echo "peak memory at start (splash): $(($(peak "$small" splash) / 1024)) MB (target under 40)"
small_kb=$(peak "$small" main)
echo "peak memory, main window on 1,000 files: $((small_kb / 1024)) MB"
big="$(prefix 1000000)"
export WINEPREFIX="$big"
big_kb=$(peak "$big" main)
echo "peak memory, main window on 1,000,000 files: $((big_kb / 1024)) MB"

# The folder change that matters most: the whole program over the big folder against
# the floor, one bare readdir pass, side by side in each run.
ratios=() press=() bare=() listed=0
for ((i = 0; i < runs; i++)); do
  r=$("$readdir_pass" "$big/drive_c/UT" 2>&1 >/dev/null | sed -n 's/^readdir pass: \([0-9.]*\) ms$/\1/p')
  line=$(cd "$big/drive_c" && "$probe" main 2>&1 >/dev/null | grep 'main window painted')
  p=$(sed -n 's/.*painted: \([0-9.]*\) ms.*/\1/p' <<<"$line")
  listed=$(sed -n 's/.*ms, \([0-9]*\) files listed.*/\1/p' <<<"$line")
  bare+=("$r") press+=("$p")
  ratios+=("$(awk -v p="$p" -v r="$r" 'BEGIN {printf "%.3f", p / r}')")
done
ratio_sorted=$(printf '%s\n' "${ratios[@]}" | sort -n)
printf 'press to main window painted on 1,000,000 files: %s ms, bare readdir %s ms (medians of %s)\n' \
  "$(printf '%s\n' "${press[@]}" | median)" "$(printf '%s\n' "${bare[@]}" | median)" "$runs"
printf 'ratio to readdir: median %s, least %s, most %s (target at most 1.5)\n' \
  "$(median <<<"$ratio_sorted")" "$(head -n 1 <<<"$ratio_sorted")" "$(tail -n 1 <<<"$ratio_sorted")"
# Names are map0000001.unr: 14 bytes each.
awk -v big="$big_kb" -v small="$small_kb" -v n="$listed" 'BEGIN {
  if (n > 0) printf "peak memory per listed name beyond its bytes: %.1f B (%d listed; target at most 40)\n", ((big - small) * 1024 - n * 14) / n, n
}' 
