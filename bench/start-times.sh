#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole-process start figures, side by side with the smallest Qt Widgets program:
#   - process start to the splash window painted (Corvane against minimal_qt);
#   - the press on the splash to the main window painted on a folder of 1,000 files;
#   - peak memory at start, and showing a folder of 1,000,000 files;
#   - the press on the splash to the main window painted on a folder of 1,000,000
#     files, against one bare readdir pass over the same folder timed just before it
#     (a ratio each run; median, least and most), and the peak memory per listed name
#     beyond the names' bytes (the peak over that of the same window on 1,000 files);
#   - process start to the main window painted when the game is looked for past ten
#     launcher prefixes of other games, against a home whose ~/.wine holds it (the
#     first place looked at), side by side; each prefix's system.reg the size of a
#     fresh Wine 8 prefix's;
#   - process start to the main window painted with every launcher's records and
#     prefixes present (Steam native, Flatpak and Snap with a second library,
#     Lutris, Heroic and Bottles, each with games and prefixes of other games, the
#     game in none of them), against an empty home, side by side; both open at C:\.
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
  # What makes drive_c/UT the game's folder: System/ with its ini, and Maps/.
  mkdir -p "$p/dosdevices" "$p/drive_c/UT/System" "$p/drive_c/UT/Maps"
  touch "$p/drive_c/UT/System/UnrealTournament.ini"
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

# The look for the game. A home whose ~/.wine holds the game, and one with ten Lutris
# prefixes of other games before the Bottles prefix that holds it; every system.reg
# about 1.7 MB, as a fresh Wine 8 prefix writes it (keys of the same shape, made up).
registry_body() {
  awk 'BEGIN {
    print "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n"
    for (i = 0; i < 9000; i++) {
      printf "[Software\\\\Classes\\\\CLSID\\\\{%08X-0000-0000-C000-000000000046}\\\\InprocServer32] 1733000000\n", i
      print "#time=1db4c2f3a1b2c3d"
      print "@=\"C:\\\\windows\\\\system32\\\\ole32.dll\""
      print "\"ThreadingModel\"=\"Both\"\n"
    }
    print "[Software\\\\Wine\\\\Drives] 1733000000\n\"c:\"=\"hd\"\n"
  }'
}
game_prefix() {  # $1 prefix, $2: with the game's key
  mkdir -p "$1/dosdevices" "$1/drive_c/UT"
  ln -s ../drive_c "$1/dosdevices/c:"
  ln -s / "$1/dosdevices/z:"
  cp "$work/registry.reg" "$1/system.reg"
  if [[ "$2" == game ]]; then
    printf '[Software\\\\Wow6432Node\\\\Unreal Technology\\\\Installed Apps\\\\UnrealTournament] 1\n"folder"="C:\\\\UT"\n' >>"$1/system.reg"
    mkdir -p "$1/drive_c/UT/System" "$1/drive_c/UT/Maps"
    touch "$1/drive_c/UT/System/UnrealTournament.ini"
    (cd "$1/drive_c/UT" && seq -f 'map%07g.unr' 1 1000 | xargs touch)
  fi
}
registry_body >"$work/registry.reg"
one="$work/home-one" ten="$work/home-ten"
game_prefix "$one/.wine" game
for i in $(seq -w 1 10); do game_prefix "$ten/Games/other-game-$i" none; done
game_prefix "$ten/.local/share/bottles/bottles/UT" game
unset WINEPREFIX
printf 'system.reg of each prefix: %s bytes\n' "$(stat -c %s "$ten/Games/other-game-01/system.reg")"
started_ms() {  # $1 home, $2 start folder: start to main window painted
  (cd "$2" && HOME="$1" PROBE_T0_NS=$(date +%s%N) "$probe" main 2>&1 >/dev/null |
    sed -n 's/^start to main window painted: \([0-9.]*\) ms, at .*/\1/p')
}
o=() t=()
for ((i = 0; i < runs; i++)); do
  o+=("$(started_ms "$one" "$one/.wine/drive_c")")
  t+=("$(started_ms "$ten" "$ten/.local/share/bottles/bottles/UT/drive_c")")
done
(cd "$ten/.local/share/bottles/bottles/UT/drive_c" && HOME="$ten" PROBE_T0_NS=$(date +%s%N) "$probe" main 2>&1 >/dev/null | sed -n 's/^start to main window painted: [0-9.]* ms, \(at .*\)/ten prefixes: the main window opened \1/p')
mo=$(printf '%s\n' "${o[@]}" | median)
mt=$(printf '%s\n' "${t[@]}" | median)
printf 'start to main window painted, game in ~/.wine: %s ms; past ten prefixes: %s ms (medians of %s)\n' "$mo" "$mt" "$runs"
awk -v a="$mt" -v b="$mo" 'BEGIN {printf "the look past ten prefixes costs %.1f ms\n", a - b}'

# Every launcher present, the game in none: the whole look runs, every record and
# prefix read. Against an empty home; neither finds the game, so both open at C:\ (/).
full="$work/home-full" empty="$work/home-empty"
mkdir -p "$empty"
steam_root() {  # $1 root, $2 library listed
  mkdir -p "$1/steamapps/common"
  printf '"libraryfolders"\n{\n\t"0"\n\t{\n\t\t"path"\t\t"%s"\n\t\t"apps"\n\t\t{\n\t\t\t"220"\t\t"1"\n\t\t}\n\t}\n\t"1"\n\t{\n\t\t"path"\t\t"%s"\n\t}\n}\n' "$1" "$2" >"$1/steamapps/libraryfolders.vdf"
  for app in 220 400 620; do
    printf '"AppState"\n{\n\t"appid"\t\t"%s"\n\t"installdir"\t\t"Game %s"\n}\n' "$app" "$app" >"$1/steamapps/appmanifest_$app.acf"
    game_prefix "$1/steamapps/compatdata/$app/pfx" none
  done
}
steam_root "$full/.local/share/Steam" "$work/SteamLibrary"
mkdir -p "$full/.steam" && ln -s "$full/.local/share/Steam" "$full/.steam/steam"
ln -s "$full/.local/share/Steam" "$full/.steam/root"
steam_root "$full/.var/app/com.valvesoftware.Steam/.local/share/Steam" "$work/SteamLibrary"
steam_root "$full/snap/steam/common/.local/share/Steam" "$work/SteamLibrary"
mkdir -p "$work/SteamLibrary/steamapps"
for i in 1 2 3 4 5; do
  game_prefix "$full/Games/other-$i" none
  mkdir -p "$full/.config/lutris/games"
  printf 'game:\n  exe: %s/Games/other-%s/drive_c/Game/game.exe\n  prefix: %s/Games/other-%s\nsystem: {}\n' "$full" "$i" "$full" "$i" >"$full/.config/lutris/games/other-$i-1733000000.yml"
  game_prefix "$full/Games/Heroic/Prefixes/default/Other $i" none
  mkdir -p "$full/.config/heroic/GamesConfig" "$full/.config/heroic/gog_store" "$full/Games/Heroic/Other $i"
  printf '{"%s": {"winePrefix": "%s/Games/Heroic/Prefixes/default/Other %s"}}\n' "$i" "$full" "$i" >"$full/.config/heroic/GamesConfig/$i.json"
done
printf '{"installed": [' >"$full/.config/heroic/gog_store/installed.json"
for i in 1 2 3 4 5; do printf '{"appName": "%s", "install_path": "%s/Games/Heroic/Other %s", "platform": "windows"},' "$i" "$full" "$i"; done >>"$full/.config/heroic/gog_store/installed.json"
printf '{"appName": "0", "install_path": "/nowhere"}]}\n' >>"$full/.config/heroic/gog_store/installed.json"
for i in 1 2 3; do game_prefix "$full/.local/share/bottles/bottles/other-$i" none; done
mkdir -p "$full/.var/app/com.usebottles.bottles/data/bottles/bottles/far"
printf 'Path: %s/FarBottles/far\n' "$work" >"$full/.var/app/com.usebottles.bottles/data/bottles/bottles/far/placeholder.yml"
printf 'custom_bottles_path: %s/FarBottles\n' "$work" >"$full/.local/share/bottles/data.yml"
game_prefix "$work/FarBottles/far" none
printf 'every launcher present: %s prefixes of other games, %s launcher records\n' \
  "$(find "$full" "$work/FarBottles" -name system.reg | wc -l)" \
  "$(find "$full" \( -name '*.vdf' -o -name '*.acf' -o -name '*.yml' -o -name '*.json' \) | wc -l)"
e=() f=()
for ((i = 0; i < runs; i++)); do
  e+=("$(started_ms "$empty" /)")
  f+=("$(started_ms "$full" /)")
done
me=$(printf '%s\n' "${e[@]}" | median)
mf=$(printf '%s\n' "${f[@]}" | median)
printf 'start to main window painted, empty home: %s ms; every launcher present: %s ms (medians of %s)\n' "$me" "$mf" "$runs"
awk -v a="$mf" -v b="$me" 'BEGIN {printf "every launcher costs %.1f ms (target at most 20)\n", a - b}'
# The same in processor time (user and system), which a busy machine inflates less
# than the time on the clock.
cpu_ms() {  # $1 home: user + system time of the start to the main window, in ms
  (cd / && HOME="$1" /usr/bin/time -f '%U %S' "$probe" main 2>&1 >/dev/null | tail -n 1 |
    awk '{printf "%.0f\n", ($1 + $2) * 1000}')
}
e=() f=()
for ((i = 0; i < runs; i++)); do
  e+=("$(cpu_ms "$empty")")
  f+=("$(cpu_ms "$full")")
done
me=$(printf '%s\n' "${e[@]}" | median)
mf=$(printf '%s\n' "${f[@]}" | median)
printf 'processor time to the main window, empty home: %s ms; every launcher present: %s ms (medians)\n' "$me" "$mf"
