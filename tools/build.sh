# Sourced by run.sh and test.sh: configures and builds the two trees.
# build_windows [TESTS=ON|OFF]; build_native
build_windows() {
  local tests=${1:-ON}
  cmake -S "$ROOT" -B "$ROOT/build/win" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DTOOLBTN_TESTS="$tests" >/dev/null || return 1
  cmake --build "$ROOT/build/win" || return 1
}

build_native() {
  cmake -S "$ROOT" -B "$ROOT/build/native" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null || return 1
  cmake --build "$ROOT/build/native" || return 1
}
