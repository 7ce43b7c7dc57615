# Sourced by run.sh and test.sh: configures and builds the two trees.
# build_windows [OPTION...] [TARGET...]: everything, or just the named
# targets; arguments that start with '-' are cmake --build's own options
# (-j4, -j 4, -v, --clean-first), in any place among the targets.
# build_native [OPTION...] the same for the native tree, which builds whole.

# build_args ARG...: splits the arguments into BUILD_OPTS and BUILD_TARGETS.
build_args() {
  BUILD_OPTS=() BUILD_TARGETS=()
  while [ $# -gt 0 ]; do
    case "$1" in
      -j|--parallel)
        BUILD_OPTS+=("$1")
        # The count may follow apart; it is no target.
        if [[ "${2:-}" =~ ^[0-9]+$ ]]; then BUILD_OPTS+=("$2"); shift; fi ;;
      -*) BUILD_OPTS+=("$1") ;;
      *) BUILD_TARGETS+=(--target "$1") ;;
    esac
    shift
  done
}

build_windows() {
  if [ ! -f "$ROOT/build/win/build.ninja" ]; then
    cmake -S "$ROOT" -B "$ROOT/build/win" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" \
      -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null || return 1
  fi
  local BUILD_OPTS BUILD_TARGETS
  build_args "$@"
  cmake --build "$ROOT/build/win" "${BUILD_OPTS[@]}" "${BUILD_TARGETS[@]}" || return 1
}

build_native() {
  if [ ! -f "$ROOT/build/native/build.ninja" ]; then
    cmake -S "$ROOT" -B "$ROOT/build/native" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null || return 1
  fi
  local BUILD_OPTS BUILD_TARGETS
  build_args "$@"
  cmake --build "$ROOT/build/native" "${BUILD_OPTS[@]}" "${BUILD_TARGETS[@]}" || return 1
}

# measure_ready PREFIX: what the measuring scripts share: installs what is
# missing, builds the programs they run, and readies a display and the Wine
# prefix build/wine-PREFIX.
measure_ready() {
  "$ROOT/tools/deps.sh" run || return 1
  build_windows ToolBtn ToolBtn_size BareWindow BarePlatformWindow startup_bench element_bench || return 1
  start_display || return 1
  wine_prefix "$1"
}
