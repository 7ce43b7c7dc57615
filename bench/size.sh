#!/usr/bin/env bash
# What ToolBtn.exe is made of, section by section, next to the bare
# one-window program: a markdown table with the size goals. Then the same
# bytes by unit, read from the measuring link's map (build/win/size, target
# ToolBtn_size: the same objects without link-time optimisation): each of our
# libraries, its largest functions, the standard library's templates in them,
# and the C++ and C runtimes' members with what pulls each in. Builds
# nothing; reads build/win/ToolBtn.exe, build/win/BareWindow.exe and
# build/win/size/ToolBtn.map (or the files given). A report: always exits 0.
# Usage: bench/size.sh [TOOLBTN.exe BARE.exe [MAP]]
#        bench/size.sh --units MAP    the tables by unit alone
root=$(cd "$(dirname "$0")/.." && pwd)
objdump=${OBJDUMP:-i686-w64-mingw32-objdump}
command -v "$objdump" >/dev/null 2>&1 || objdump=objdump
cxxfilt=i686-w64-mingw32-c++filt
command -v "$cxxfilt" >/dev/null 2>&1 || cxxfilt=c++filt

# "name size flags" per section; PE keeps names to 8 characters.
sections() {
  "$objdump" -h "$1" 2>/dev/null | awk '
    function hex(h,   i, v) {
      v = 0
      for (i = 1; i <= length(h); i++) v = v * 16 + index("0123456789abcdef", tolower(substr(h, i, 1))) - 1
      return v
    }
    $1 ~ /^[0-9]+$/ && NF >= 7 { name = $2; size = hex($3); getline; gsub(/ /, ""); print name, size, $0 }'
}

# "TEXT RDATA EH_FRAME": the three sections the code goal counts, in bytes.
code_sections() {
  sections "$1" | awk '{ s[$1 == ".eh_fram" ? ".eh_frame" : $1] = $2 }
    END { printf "%d %d %d\n", s[".text"], s[".rdata"], s[".eh_frame"] }'
}

# units MAP [SHIPPED.exe]: the tables by unit. The units must add up to the
# sections of the ToolBtn.exe beside the map, the file that the map describes.
units() {
  local map=$1 shipped="" measured=""
  [ -n "${2:-}" ] && shipped=$(code_sections "$2")
  [ -f "$(dirname "$map")/ToolBtn.exe" ] && measured=$(code_sections "$(dirname "$map")/ToolBtn.exe")
  awk -v shipped="$shipped" -v measured="$measured" -f "$root/bench/size-units.awk" "$map" |
    "$cxxfilt" -n | awk -f "$root/bench/size-units.awk"
}

if [ "${1:-}" = --units ]; then
  if [ ! -f "${2:-}" ]; then echo "size: no map ${2:-} (usage: bench/size.sh --units MAP)"; exit 0; fi
  units "$2"
  exit 0
fi

exe=${1:-$root/build/win/ToolBtn.exe}
bare=${2:-$root/build/win/BareWindow.exe}
map=${3:-$(dirname "$exe")/size/ToolBtn.map}
shown=$(realpath -m --relative-base="$root" "$map")
for f in "$exe" "$bare"; do
  if [ ! -f "$f" ]; then
    echo "size: $f is missing (build it first: build_windows ToolBtn BareWindow)"
    exit 0
  fi
done

{
  sections "$exe" | sed 's/^/T /'
  sections "$bare" | sed 's/^/B /'
  echo "F $(stat -c %s "$exe") $(stat -c %s "$bare")"
} | awk '
  function group(n) {  # 1234567 -> 1,234,567
    n = sprintf("%d", n)
    while (n ~ /[0-9][0-9][0-9][0-9]/) sub(/[0-9][0-9][0-9]([,]|$)/, ",&", n)
    return n
  }
  function ratio(a, b) { return b > 0 ? sprintf("%.1f", a / b) : "-" }
  function goal(v, limit) { return sprintf("<= %s: %s", group(limit), v <= limit ? "met" : "not met") }
  # Code and read-only data: every read-only section but the loader relocations
  # and the resources, which have a goal of their own.
  function counted(name, flags) { return flags ~ /READONLY/ && name != ".reloc" && name != ".rsrc" }
  $1 == "T" || $1 == "B" {
    name = ($2 == ".eh_fram") ? ".eh_frame" : $2
    if (!(name in seen)) { seen[name] = 1; order[++n] = name }
    if ($1 == "T") t[name] = $3; else b[name] = $3
    if (counted(name, $4)) {
      if (!(name in ro)) { ro[name] = 1; rolist = rolist (rolist ? " " : "") name }
      if ($1 == "T") tro += $3; else bro += $3
    }
  }
  $1 == "F" { tf = $2; bf = $3 }
  END {
    limit_ro = 65536; limit_rsrc = 102400
    print "| section | ToolBtn bytes | bare bytes | ratio | goal |"
    print "|---|---:|---:|---:|---|"
    for (i = 1; i <= n; i++) {
      s = order[i]
      g = (s == ".rsrc") ? goal(t[s] + 0, limit_rsrc) : ""
      printf "| %s | %s | %s | %s | %s |\n", s, group(t[s] + 0), group(b[s] + 0), ratio(t[s], b[s]), g
    }
    printf "| code + read-only (%s) | %s | %s | %s | %s |\n", rolist, group(tro), group(bro), ratio(tro, bro), goal(tro, limit_ro)
    printf "| whole file | %s | %s | %s | |\n", group(tf), group(bf), ratio(tf, bf)
  }'

echo
echo "### By unit"
echo
if [ ! -f "$map" ]; then
  echo "No table by unit: $shown is missing (build it: build_windows ToolBtn_size)."
  exit 0
fi
# The libraries are relinked into the map's file only when it is built.
libs=$(dirname "$map")/..
for lib in ui runtime elements schemas app base; do
  if [ "$libs/$lib/lib$lib.a" -nt "$map" ]; then
    echo "The map is older than lib$lib.a: build ToolBtn_size for a current table."
    echo
    break
  fi
done
echo "Link-time optimisation merges the units into one, so these bytes come from the same objects linked"
echo "without it, with a map, into ${shown%.map}.exe: compiled alike (-Os, -ffunction-sections"
echo "-fdata-sections), linked alike (--gc-sections). The last row is the shipped file, with LTO."
echo
units "$map" "$exe"
exit 0
