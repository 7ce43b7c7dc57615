# Sourced by run.sh and test.sh: configures and builds the two trees.
# build_windows [TARGET...]: everything, or just the named targets.
build_windows() {
  if [ ! -f "$ROOT/build/win/build.ninja" ]; then
    cmake -S "$ROOT" -B "$ROOT/build/win" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" \
      -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null || return 1
  fi
  local t args=()
  for t in "$@"; do args+=(--target "$t"); done
  cmake --build "$ROOT/build/win" "${args[@]}" || return 1
}

build_native() {
  if [ ! -f "$ROOT/build/native/build.ninja" ]; then
    cmake -S "$ROOT" -B "$ROOT/build/native" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null || return 1
  fi
  cmake --build "$ROOT/build/native" || return 1
}

# measure_ready PREFIX: what the measuring scripts share: installs what is
# missing, builds the programs they run, and readies a display and the Wine
# prefix build/wine-PREFIX.
measure_ready() {
  "$ROOT/tools/deps.sh" run || return 1
  build_windows ToolBtn BareWindow BarePlatformWindow startup_bench element_bench || return 1
  start_display || return 1
  wine_prefix "$1"
}
