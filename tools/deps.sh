#!/usr/bin/env bash
# Installs what the build and the tests need, only when something is missing.
# Usage: tools/deps.sh [run|test]
set -euo pipefail
need=()
have() { command -v "$1" >/dev/null 2>&1; }
have i686-w64-mingw32-g++-posix || have i686-w64-mingw32-g++ || need+=(g++-mingw-w64-i686 binutils-mingw-w64-i686)
have cmake || need+=(cmake)
have ninja || need+=(ninja-build)
have g++ || need+=(g++)
have Xvfb || need+=(xvfb)
have xdotool || need+=(xdotool)
have import || need+=(imagemagick)
have xdpyinfo || need+=(x11-utils)
# The build draws the bench's icons with these, tools/hinticons/make.sh the tooltip's;
# zopflipng recompresses the bench's PNG images.
have rsvg-convert || need+=(librsvg2-bin)
have icotool || need+=(icoutils)
have zopflipng || need+=(zopfli)
# Wine's own Marlett and small fonts: without them the caption buttons show
# letters and small texts get wider substitutes.
dpkg -s fonts-wine >/dev/null 2>&1 || need+=(fonts-wine)
if [ "${1:-}" = test ]; then
  [ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest)
  [ -f /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)
  # tests/fuzz: clang with its libFuzzer and sanitizer runtimes (those come
  # in a package of their own, only recommended by clang).
  have clang++ || need+=(clang)
  { have clang++ && [ -f "$(clang++ -print-resource-dir)/lib/linux/libclang_rt.fuzzer-$(uname -m).a" ]; } ||
    need+=(libclang-rt-dev)
fi
wine_ok=1
{ [ -x /usr/lib/wine/wine ] || have wine; } || wine_ok=0
dpkg -s wine32:i386 >/dev/null 2>&1 || wine_ok=0
if [ ${#need[@]} -eq 0 ] && [ $wine_ok = 1 ]; then exit 0; fi

sudo=""
[ "$(id -u)" = 0 ] || sudo=sudo
export DEBIAN_FRONTEND=noninteractive
if [ $wine_ok = 0 ]; then
  dpkg --print-foreign-architectures | grep -qx i386 || $sudo dpkg --add-architecture i386
  need+=(wine wine32:i386)
fi
echo "installing: ${need[*]}" >&2
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
