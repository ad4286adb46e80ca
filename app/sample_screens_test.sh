#!/usr/bin/env bash
# The sample game's screens as a player sees them in the window, in English and in Arabic: the
# help dialog (Play, then Help, on saves past the tutorial office) and the coin shop (the main
# menu's Shop) are photographed by tools/screenshot under Xvfb in both languages. The Arabic
# pictures show other texts where the English ones show theirs (the dialogs' titles and buttons
# differ) and the same room and numbers elsewhere, so the difference is the texts.
#
# usage: sample_screens_test.sh GAME BUILD_KIND WORK_DIR
#   BUILD_KIND is "window" or "headless"; the test skips itself (exit 77) without a window build,
#   without Xvfb (packages xvfb and xauth) or without xdotool.
set -uo pipefail

game=$1
kind=$2
work=$3
skip() {
  echo "SKIPPED: $*"
  exit 77
}
[ "$kind" = window ] || skip "this build has no window backend (configure with: cmake --preset window)"
command -v xvfb-run >/dev/null || skip "no Xvfb (install the xvfb package)"
command -v xauth >/dev/null || skip "no xauth, which xvfb-run needs (install the xauth package)"
command -v xdotool >/dev/null || skip "no xdotool (install the xdotool package)"
root=$(cd "$(dirname "$0")/.." && pwd)
fail() {
  echo "FAILED: $*"
  exit 1
}

rm -rf "$work"
for language in English Arabic; do
  mkdir -p "$work/saves-$language"
  # Past the tutorial office, on a later launch: the main menu opens over the first office.
  echo '{"format":1,"values":{"LevelStateOffice01Office_19_6":"Completed","LevelStateOffice01Office_01_01":"Active",'\
'"FirstEntryWentToGameplay":"aaaa","introShown":"introShown","firstPlay":1,"CurrentLanguage":"'"$language"'"}}' \
    >"$work/saves-$language/prefs.json"
  # At 1280 x 720: Play, then Help beside the counters; the menu's Shop.
  "$root/tools/screenshot" "$work/help-$language.png" --game "$game" --content "$root/content" \
    --saves "$work/saves-$language" --click 640,440 --click 460,673 --seconds 7 || fail "no help dialog in $language"
  "$root/tools/screenshot" "$work/shop-$language.png" --game "$game" --content "$root/content" \
    --saves "$work/saves-$language" --click 640,573 --seconds 6 || fail "no shop in $language"
done

# Per picture: a region that holds texts (they must differ) and one that holds none (the same).
python3 - "$work" "$root/tools" <<'PY' || fail "the Arabic screens do not show their own texts"
import sys
sys.path.insert(0, sys.argv[2])
from png_pixels import read_png

def changed(a, b, box):
    """The share of the pixels in box (x0, y0, x1, y1) that differ between the two pictures."""
    x0, y0, x1, y1 = box
    differ = sum(1 for y in range(y0, y1) for x in range(x0, x1)
                 if abs(a[y][3 * x] - b[y][3 * x]) + abs(a[y][3 * x + 1] - b[y][3 * x + 1]) + abs(a[y][3 * x + 2] - b[y][3 * x + 2]) > 30)
    return differ / ((x1 - x0) * (y1 - y0))

ok = True
# (picture, a box of texts, a box without texts): the help dialog's title and its hint and skip
# buttons against the room beside the card; the shop's title and its cards' names against its
# balance (a coin and a number).
checks = [("help", (373, 177, 907, 450), (20, 80, 300, 560)), ("shop", (240, 40, 1040, 300), (540, 125, 740, 170))]
for name, texts, plain in checks:
    w1, h1, english = read_png(f"{sys.argv[1]}/{name}-English.png")
    w2, h2, arabic = read_png(f"{sys.argv[1]}/{name}-Arabic.png")
    if (w1, h1) != (1280, 720) or (w2, h2) != (1280, 720):
        print(f"{name}: pictures of {w1} x {h1} and {w2} x {h2}, not 1280 x 720")
        ok = False
        continue
    in_texts, elsewhere = changed(english, arabic, texts), changed(english, arabic, plain)
    print(f"{name}: {100 * in_texts:.1f} % of the texts' region differs, {100 * elsewhere:.2f} % of the rest")
    if in_texts < 0.02:
        print(f"{name}: the Arabic texts look like the English ones")
        ok = False
    if elsewhere > 0.005:
        print(f"{name}: the screens differ where there are no texts (not the same screen)")
        ok = False
sys.exit(0 if ok else 1)
PY
echo "PASSED: the help dialog and the shop show their Arabic texts; pictures in $work"
