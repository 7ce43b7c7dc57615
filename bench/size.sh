#!/usr/bin/env bash
# What ToolBtn.exe is made of, section by section, next to the bare
# one-window program: a markdown table with the size goals. Builds nothing;
# reads build/win/ToolBtn.exe and build/win/BareWindow.exe (or the two files
# given). A report: always exits 0.
# Usage: bench/size.sh [TOOLBTN.exe BARE.exe]
root=$(cd "$(dirname "$0")/.." && pwd)
exe=${1:-$root/build/win/ToolBtn.exe}
bare=${2:-$root/build/win/BareWindow.exe}
objdump=${OBJDUMP:-i686-w64-mingw32-objdump}
command -v "$objdump" >/dev/null 2>&1 || objdump=objdump

for f in "$exe" "$bare"; do
  if [ ! -f "$f" ]; then
    echo "size: $f is missing (build it first: build_windows ToolBtn BareWindow)"
    exit 0
  fi
done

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
exit 0
