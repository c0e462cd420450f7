#!/usr/bin/env bash
# The documentation's screen pictures (build/screen_svg): each colour of the
# backgrounds and of the shapes is one area, so no seam opens between cells
# or rows when the picture is scaled, and the box-drawing and block
# characters are shapes, never font glyphs that break apart between rows.
source "$(dirname "$0")/lib.bash"
SVG="$(dirname "$STACKWISE")/screen_svg"
[ -x "$SVG" ] || fail "no screen_svg next to the program"
PICTURE="$WORK/welcome.svg"
"$SVG" --keys " " "$PICTURE" || fail "screen_svg failed"

for layer in backgrounds shapes; do
  fills=$(sed -n "/<g id=\"$layer\">/,/<\/g>/p" "$PICTURE" | sed -n 's/ d=".*//p' | sort)
  [ -n "$fills" ] || fail "no $layer in the picture"
  [ -z "$(uniq -d <<<"$fills")" ] || fail "$layer: a fill split over several paths"
done
[ "$(grep -c '<rect' "$PICTURE")" = 1 ] || fail "backgrounds drawn as rectangles of their own"
if LC_ALL=C.UTF-8 grep -qP '<text[^>]*>[^<]*[\x{2500}-\x{259F}\x{25A0}]' "$PICTURE"; then
  fail "box-drawing or block characters drawn as text"
fi
echo "ok"
