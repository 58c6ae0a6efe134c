#!/usr/bin/env bash
# Whole-process start figures, side by side with the smallest Qt Widgets program:
#   - process start to the splash window painted (Corvane against minimal_qt);
#   - the press on the splash to the main window painted on a folder of 1,000 files;
#   - peak memory at start, and showing a folder of 1,000,000 files.
# Usage: bench/start-times.sh [runs, default 11]. Offscreen unless a display is set.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-11}"
cd "$root"
command -v /usr/bin/time >/dev/null || apt-get install -y -q time </dev/null
cmake --preset bench >/dev/null
cmake --build --preset bench --target start_probe_qt minimal_qt -j"$(nproc)" >/dev/null
probe="$root/build/bench/bench/start_probe_qt"
minimal="$root/build/bench/bench/minimal_qt"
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
echo "peak memory, main window on 1,000 files: $(($(peak "$small" main) / 1024)) MB"
big="$(prefix 1000000)"
export WINEPREFIX="$big"
echo "peak memory, main window on 1,000,000 files: $(($(peak "$big" main) / 1024)) MB"
