# Where the bytes of a program come from, read from its GNU ld map (-Map,
# with --cref): the code (.text), read-only data (.rdata) and unwind tables
# (.eh_frame) that each of our libraries, the C++ runtime and the C runtime
# put in; each library's largest functions; the standard library's templates
# compiled into ours; the runtime archive members, and what pulls each in.
#   awk -v shipped="TEXT RDATA EH_FRAME" -v measured="TEXT RDATA EH_FRAME" \
#       -f bench/size-units.awk FILE.map | c++filt -n | awk -f bench/size-units.awk
# The first pass prints its tables as tab-separated rows, functions under
# their mangled names, so that c++filt demangles them whole; the second
# (no map: reads standard input) turns those rows into markdown. shipped is
# printed beside; measured is the measuring file's own section sizes, which
# the units must add up to (else a line says the map was not read whole).
# Plain POSIX awk: mawk runs it.

function hex(h,   i, v) {
  sub(/^0x/, "", h)
  v = 0
  for (i = 1; i <= length(h); i++) v = v * 16 + index("0123456789abcdef", tolower(substr(h, i, 1))) - 1
  return v
}
function group(n) {  # 1234567 -> 1,234,567
  n = sprintf("%d", n)
  while (n ~ /[0-9][0-9][0-9][0-9]/) sub(/[0-9][0-9][0-9]([,]|$)/, ",&", n)
  return n
}
function kb(n) { return sprintf("%.1f KB", n / 1024) }
# The unit of an input file: one of our folders' libraries (app/ also holds
# the program's own objects), the C++ runtime, the C runtime, or other.
function unit_of(file,   i) {
  if (file in unit_cache) return unit_cache[file]
  for (i = 1; i <= nours; i++)
    if (file ~ ("(^|/)" ours[i] "/(lib" ours[i] "\\.a\\(|CMakeFiles/)")) return unit_cache[file] = ours[i]
  if (file ~ /(^|\/)lib(stdc\+\+|supc\+\+)\.a\(/) return unit_cache[file] = CXXRT
  if (file ~ /(^|\/)lib(mingw32|mingwex|msvcrt|moldname|gcc|gcc_eh|pthread|winpthread)\.a\(/ ||
      file ~ /(^|\/)crt[0-9a-z]*\.o$/) return unit_cache[file] = CRT
  return unit_cache[file] = OTHER
}
function is_runtime(u) { return u == CXXRT || u == CRT }
function is_ours(u) { return u in ours_set }
# "/usr/.../libstdc++.a(string-inst.o)" -> "libstdc++.a(string-inst.o)"
function short(file,   a) {
  if (match(file, /\([^()]*\)$/)) {
    a = substr(file, 1, RSTART - 1); sub(/^.*\//, "", a)
    return a substr(file, RSTART)
  }
  sub(/^.*\//, "", file)
  return file
}
# Our object's name alone: "ui/libui.a(Control.cpp.obj)" -> "Control.cpp"
function object_of(file) {
  sub(/\)$/, "", file); sub(/^.*[(\/]/, "", file); sub(/\.obj$/, "", file)
  return file
}
# The (mangled) function a .text input section holds, by the section's name.
function function_of(name) {
  if (name ~ /^\.text\$/) return substr(name, 7)
  if (name ~ /^\.text\.[a-z]+\./) { sub(/^\.text\.[a-z]+\./, "", name); return name }
  return ""
}
# A function of the standard library's (std::, its abbreviations, __gnu_cxx::).
function is_std(mangled) { return mangled ~ /^_ZN?[KVrO]*(S[tabsiod]|9__gnu_cxx)/ }
# Adds WORD to the list in LISTS[KEY], once.
function add_once(lists, key, word) {
  if ((key, word) in once) return
  once[key, word] = 1
  if (key in lists) lists[key] = lists[key] ", " word
  else lists[key] = word
}
# Our objects that use a member or a function, by unit: "ui: A, B; runtime: C".
function users_text(key,   i, s, u) {
  s = ""
  for (i = 1; i <= nours; i++) {
    u = ours[i]
    if ((key, u) in users) s = s (s == "" ? "" : "; ") u ": " users[key, u]
  }
  return s == "" ? "-" : s
}

# An input section of SIZE bytes from FILE in the current output section.
function take(name, size, file,   u, f) {
  last_fn = 0
  if (!(out in counted) || size == 0) return
  u = unit_of(file)
  bytes[u, out] += size
  sum[out] += size
  if (u == OTHER) add_once(other_libs, "", short(file) ~ /\(/ ? substr(short(file), 1, index(short(file), "(") - 1) : short(file))
  if (is_runtime(u)) { member_bytes[file] += size; member_unit[file] = u }
  if (out != ".text" || !is_ours(u)) return
  f = function_of(name)
  if (f == "") f = name
  nfn++
  fn_name[nfn] = f; fn_size[nfn] = size; fn_unit[nfn] = u; fn_file[nfn] = file
  if (is_std(f)) { std_bytes[u] += size; std_fn[++nstd] = nfn }
  last_fn = nfn
}

# Indexes IDX[1..N] sorted by KEYS[IDX[i]], largest first (insertion sort).
function sort_by(idx, n, keys,   i, j, v) {
  for (i = 2; i <= n; i++) {
    v = idx[i]
    for (j = i - 1; j >= 1 && keys[idx[j]] < keys[v]; j--) idx[j + 1] = idx[j]
    idx[j + 1] = v
  }
}

BEGIN {
  FS = (ARGC > 1) ? " " : "\t"
  nours = split("ui runtime elements schemas app base", ours, " ")
  for (i = 1; i <= nours; i++) ours_set[ours[i]] = 1
  CXXRT = "C++ runtime"; CRT = "C runtime"; OTHER = "other"; PAD = "padding and linker data"
  TOP = 10; TOPRT = 15
  nsec = split(".text .rdata .eh_frame", secs, " ")
  for (i = 1; i <= nsec; i++) counted[secs[i]] = 1
  split(shipped, ship, " "); split(measured, meas, " ")
  part = ""
}

# The second pass: tab-separated rows to markdown rows.
ARGC <= 1 {
  if (index($0, "\t") == 0) { print; next }
  line = "|"
  for (i = 1; i <= NF; i++) {
    c = $i
    gsub(/std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >/, "std::string", c)
    gsub(/std::string >/, "std::string>", c)
    gsub(/\|/, "\\|", c)
    line = line " " c " |"
  }
  print line
  next
}

/^Archive member included to satisfy reference by file/ { part = "members"; next }
/^(Discarded input sections|Allocating common symbols|Memory Configuration)/ { part = ""; next }
/^Linker script and memory map/ { part = "map"; next }
/^Cross Reference Table/ { part = "cref"; next }

# "archive(member)" then, on the same line or the next, "file (symbol)".
part == "members" && /^[^ ]/ { member = $1; if (NF == 1) next; sub(/^[^ ]+ +/, "") }
part == "members" && member != "" && NF >= 2 {
  sub(/^ +/, "")
  sym = $0; sub(/^[^ ]+ +\(/, "", sym); sub(/\)$/, "", sym)
  pulled_by[member] = $1; pulled_for[member] = sym
  member = ""
  next
}

part == "map" && /^[^ ]/ { out = $1; pending = ""; last_fn = 0; next }  # an output section
part == "map" && /^ \*fill\*/ {
  if (out in counted) { bytes[PAD, out] += hex($3); sum[out] += hex($3) }
  pending = ""; last_fn = 0
  next
}
part == "map" && /^ [^ *]/ {  # an input section: its name, then address, size, file here or on the next line
  pending = $1
  if (NF >= 3 && $2 ~ /^0x/ && $3 ~ /^0x/) {
    f = $0; sub(/^ *[^ ]+ +[^ ]+ +[^ ]+ */, "", f)
    take(pending, hex($3), f)
    pending = ""
  } else last_fn = 0
  next
}
part == "map" && /^ +0x[0-9a-f]+ +0x[0-9a-f]+( |$)/ {
  if ($3 ~ /^(BYTE|SHORT|LONG|QUAD|SQUAD)$/) {  # data the linker script writes (the constructor list's ends)
    if (out in counted) { bytes[PAD, out] += hex($2); sum[out] += hex($2) }
    last_fn = 0
  } else if (pending != "") {
    f = $0; sub(/^ *[^ ]+ +[^ ]+ */, "", f)
    take(pending, hex($2), f)
  }
  pending = ""
  next
}
# A symbol the section defines, as the cross reference names it too.
part == "map" && last_fn && /^ +0x[0-9a-f]+ +[^ ]/ && !/ = / {
  s = $0; sub(/^ +[^ ]+ +/, "", s)
  if (!(last_fn in fn_sym)) { fn_sym[last_fn] = s; fn_of_sym[s] = last_fn }
  next
}

# "symbol  file that defines it", then one line per file that refers to it.
part == "cref" && /^Symbol +File$/ { next }
part == "cref" && /^[^ ]/ { def = $NF; csym = $0; sub(/ +[^ ]+$/, "", csym); next }
part == "cref" && /^ +[^ ]/ {
  u = unit_of($1)
  if (!is_ours(u)) next
  if (is_runtime(unit_of(def))) { add_once(users, def SUBSEP u, object_of($1)); used_member[def] = 1 }
  if (csym in fn_of_sym && $1 != def) add_once(users, fn_of_sym[csym] SUBSEP u, object_of($1))
  next
}

END {
  if (ARGC <= 1) exit
  T = "\t"
  nrow = split("ui runtime elements schemas app base", rows, " ")
  rows[++nrow] = CXXRT; rows[++nrow] = CRT; rows[++nrow] = OTHER; rows[++nrow] = PAD
  for (i = 1; i <= nsec; i++) all += sum[secs[i]]
  print "unit" T ".text" T "of it std:: templates" T ".rdata" T ".eh_frame" T "together" T "share"
  print "---" T "---:" T "---:" T "---:" T "---:" T "---:" T "---:"
  for (r = 1; r <= nrow; r++) {
    u = rows[r]; t = 0
    for (i = 1; i <= nsec; i++) t += bytes[u, secs[i]]
    if (t == 0 && (u == OTHER || u == PAD)) continue
    name = (u == OTHER && ("" in other_libs)) ? u " (" other_libs[""] ")" : u
    print name T group(bytes[u, ".text"]) T (is_ours(u) ? group(std_bytes[u]) : "") T group(bytes[u, ".rdata"]) T \
      group(bytes[u, ".eh_frame"]) T group(t) T ((all > 0) ? sprintf("%.1f%%", 100 * t / all) : "-")
    stdall += std_bytes[u]
  }
  print "**all, linked without LTO**" T group(sum[".text"]) T group(stdall) T group(sum[".rdata"]) T \
    group(sum[".eh_frame"]) T group(all) " (" kb(all) ")" T ""
  if (shipped != "")
    print "**the shipped file, LTO**" T group(ship[1]) T "" T group(ship[2]) T group(ship[3]) T \
      group(ship[1] + ship[2] + ship[3]) " (" kb(ship[1] + ship[2] + ship[3]) ")" T ""
  if (measured != "")
    for (i = 1; i <= nsec; i++)
      if (sum[secs[i]] != meas[i] + 0)
        printf "\nThe units' %s adds up to %s bytes, the measuring file's is %s: the map was not read whole.\n",
          secs[i], group(sum[secs[i]]), group(meas[i])

  print ""
  printf "### The %d largest functions of each library\n\n", TOP
  print "Code bytes. An inline function or template that several objects share counts once, in the object the"
  print "linker kept its copy from. Used by: the other objects of ours that refer to it (-: none)."
  print ""
  print "library" T "function" T "object" T "bytes" T "used by"
  print "---" T "---" T "---" T "---:" T "---"
  for (r = 1; r <= nours; r++) {
    u = ours[r]; n = 0
    for (k = 1; k <= nfn; k++) if (fn_unit[k] == u) idx[++n] = k
    sort_by(idx, n, fn_size)
    for (i = 1; i <= n && i <= TOP; i++) {
      k = idx[i]
      print u T "`" fn_name[k] "`" T object_of(fn_file[k]) T group(fn_size[k]) T users_text(k)
    }
  }

  print ""
  printf "### The standard library's templates compiled into ours: the %d largest of %d\n\n", TOPRT, nstd
  print "Functions named std:: or __gnu_cxx:: (a std::make_unique counts with the constructor it inlines)."
  print ""
  print "function" T "in" T "bytes" T "used by"
  print "---" T "---" T "---:" T "---"
  for (i = 1; i <= nstd; i++) idx[i] = std_fn[i]
  sort_by(idx, nstd, fn_size)
  for (i = 1; i <= nstd && i <= TOPRT; i++) {
    k = idx[i]
    print "`" fn_name[k] "`" T fn_unit[k] ": " object_of(fn_file[k]) T group(fn_size[k]) T users_text(k)
  }

  # Each runtime's largest members: the reference that made the linker take
  # each, and every object of ours that uses a symbol it defines (or, when
  # none does, the first of ours up the chain of members that pulled it in).
  for (pass = 1; pass <= 2; pass++) {
    rt = (pass == 1) ? CXXRT : CRT
    n = 0; tot = 0
    for (m in member_bytes) if (member_unit[m] == rt) { idx[++n] = m; tot += member_bytes[m] }
    sort_by(idx, n, member_bytes)
    print ""
    printf "### The %s: the %d largest of its %d members (%s bytes), and what pulls each in\n\n", rt, TOPRT, n, group(tot)
    print "member" T "bytes" T "first pulled in for" T "by" T "used by ours"
    print "---" T "---:" T "---" T "---" T "---"
    for (i = 1; i <= n && i <= TOPRT; i++) {
      m = idx[i]
      if (m in pulled_by) {
        why = "`" pulled_for[m] "`"; by = short(pulled_by[m])
      } else {
        why = "(linked whole: the start-up's own)"; by = ""
      }
      use = users_text(m)
      if (use == "-" && (m in pulled_by)) {
        prev = m; c = pulled_by[m]
        for (hops = 0; hops < 50 && is_runtime(unit_of(c)) && (c in pulled_by); hops++) { prev = c; c = pulled_by[c] }
        if (!is_ours(unit_of(c))) use = "none: the runtime's own"
        else if (c == pulled_by[m]) use = unit_of(c) ": " object_of(c)
        else use = "through " short(pulled_by[m]) ": " unit_of(c) ": " object_of(c) " for `" pulled_for[prev] "`"
      } else if (use == "-") use = "none: the runtime's own"
      print short(m) T group(member_bytes[m]) T why T by T use
    }
  }
}
