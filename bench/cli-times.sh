#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole-process figures of the command line over one folder of N files (default
# 1,000,000; three quarters *.unr), side by side in one run, alternating:
#   - corvane list --output F DIR       (all names, sorted, written and flushed to disk)
#   - one bare readdir pass over DIR     (the floor)
#   - find DIR -maxdepth 1 -type f ! -name '.*' -printf '%f\r\n' > F  (unsorted)
# Usage: bench/cli-times.sh [files] [runs, default 7]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
files="${1:-1000000}"
runs="${2:-7}"
cd "$root"
cmake --preset bench >/dev/null
cmake --build --preset bench --target corvane readdir_pass -j"$(nproc)" >/dev/null
corvane="$(head -n1 build/bench/corvane-executable.txt)"
readdir_pass="$root/build/bench/bench/readdir_pass"

work="$(mktemp -d "${TMPDIR:-/tmp}/corvane-cli.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir "$work/dir"
(cd "$work/dir" && seq -f 'map%07g.unr' 1 $((files * 3 / 4)) | xargs touch &&
  seq -f 'tex%07g.utx' 1 $((files - files * 3 / 4)) | xargs touch)

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
ms() {
  local t0 t1
  t0=$(date +%s%N)
  "$@" >/dev/null
  t1=$(date +%s%N)
  echo $(((t1 - t0) / 1000000))
}
run_find() { find "$work/dir" -maxdepth 1 -type f ! -name '.*' -printf '%f\r\n' >"$work/find.txt"; }
run_corvane() { "$corvane" list --output "$work/list.txt" "$work/dir"; }

run_corvane; run_find; "$readdir_pass" "$work/dir" >/dev/null  # warm the caches
c=() r=() f=() cr=() cf=()
for ((i = 0; i < runs; i++)); do
  tc=$(ms run_corvane)
  tr=$(ms "$readdir_pass" "$work/dir" 2>/dev/null)
  tf=$(ms run_find)
  c+=("$tc") r+=("$tr") f+=("$tf")
  cr+=("$(awk -v a="$tc" -v b="$tr" 'BEGIN {printf "%.2f", a / b}')")
  cf+=("$(awk -v a="$tc" -v b="$tf" 'BEGIN {printf "%.2f", a / b}')")
done
[[ "$(wc -l <"$work/list.txt")" -eq "$files" ]] || { echo "corvane wrote the wrong count" >&2; exit 1; }
echo "$files files, medians of $runs runs, each ratio taken pair by pair:"
echo "  corvane list --output: $(printf '%s\n' "${c[@]}" | median) ms"
echo "  bare readdir pass:     $(printf '%s\n' "${r[@]}" | median) ms"
echo "  find -printf > file:   $(printf '%s\n' "${f[@]}" | median) ms"
echo "  corvane / readdir:     $(printf '%s\n' "${cr[@]}" | median) (target at most 2.5)"
echo "  corvane / find:        $(printf '%s\n' "${cf[@]}" | median) (target below 1)"
