#!/usr/bin/env bash
# Draws the tooltip's five 16x16 icons from the SVG sources beside this
# script and writes them, as 32-bit icon files of one image each, into
# runtime/HintManagerIconData.inc, which runtime/HintManagerIconData.cpp includes.
# Needs rsvg-convert (librsvg2-bin) and icotool (icoutils); run it after
# changing a source and commit its output.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../runtime/HintManagerIconData.inc"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
{
  echo "// Written by tools/hinticons/make.sh from the SVG sources there: do not edit."
  for name in info warning shield error close; do
    rsvg-convert -w 16 -h 16 -f png -o "$tmp/$name.png" "$here/$name.svg"
    # Without -r icotool writes the image as a bitmap with its AND mask.
    icotool -c -o "$tmp/$name.ico" "$tmp/$name.png"
    size=$(stat -c %s "$tmp/$name.ico")
    [ "$size" = 1150 ] || { echo "$name.ico: $size bytes, not 1150" >&2; exit 1; }
    echo "static const unsigned char k_${name}_icon[1150] = {"
    od -An -v -tu1 -w16 "$tmp/$name.ico" | sed -E 's/^ +//; s/ +/, /g; s/$/,/; s/^/    /'
    echo "};"
  done
} > "$out.new"
mv "$out.new" "$out"
echo "wrote $out"
