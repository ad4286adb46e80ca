#!/usr/bin/env bash
# End to end through a real window: starts the window build of the game under Xvfb on the
# bundled sample game and plays the first office to its end by clicks through the X server (so
# the clicks come in by SDL's own event queue); checks that the game's touch reader and the
# office's reactions show in the log, that the level-done dialog opened, that every picture drawn
# could be read, that the run was not silent (SDL's disk audio driver records what the mixer
# played), and that the screenshot of the last frame is the window's size and shows pictures.
#
# usage: window_e2e_test.sh GAME BUILD_KIND WORK_DIR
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

rm -rf "$work"
mkdir -p "$work/data"
# The bundled sample game, on saves past its tutorial office: the first office opens in play.
echo '{"format":1,"values":{"LevelStateOffice01Office_19_6":"Completed","LevelStateOffice01Office_01_01":"Active"}}' \
  >"$work/data/prefs.json"
content=$(cd "$(dirname "$0")/../../.." && pwd)/content
[ -f "$content/scene.json" ] || { echo "FAILED: no sample content at $content"; exit 1; }

cat >"$work/run.sh" <<EOF
#!/usr/bin/env bash
# Inside the X server: start the game, play the first office by clicks once it is in play.
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" \\
  "$game" --content "$content" --data-dir "$work/data" --size 960x540 --seconds 60 --verbose \\
  --screenshot "$work/screenshot.png" >"$work/game.log" 2>&1 &
pid=\$!
window=\$(timeout 20 xdotool search --sync --onlyvisible --name "Escape Room" | head -1)
if [ -z "\$window" ]; then echo "the game window did not appear"; kill \$pid; wait \$pid; exit 1; fi
ok=1
# The level loads behind the loading screen; the gameplay screen opens when it is in play.
for i in \$(seq 1 150); do grep -q "ShowDialog: GamePlayMenu" "$work/game.log" && break; sleep 0.1; done
sleep 0.5
# Clicks at window pixels (from the top left): the places content/scripts/level1.txt taps on a
# 1920 x 1080 screen, halved. Each waits for the log line that shows it took, when there is one.
click() {
  xdotool mousemove --window "\$window" \$1 \$2 click 1
  [ -n "\${3:-}" ] || { sleep 1.5; return 0; }
  for i in \$(seq 1 100); do grep -q "\$3" "$work/game.log" && { sleep 0.5; return 0; }; sleep 0.1; done
  echo "no \\"\$3\\" after the click at \$1 \$2"
  return 1
}
# The drawer sits at (-5, -2.6) in the world: 54 pixels a unit on a 540-pixel-high window.
click 210 410 "^\\[info\\] Drawer opened" &&
  click 210 356 &&          # the key, into the bar
  click 761 132 &&          # the note's halves
  click 631 464 &&
  click 910 209 &&          # the note in the bar: read
  click 910 129 &&          # the key in the bar, then the door
  click 453 281 "ShowDialog: LevelDone" && ok=0
sleep 1
kill -TERM \$pid
wait \$pid
exit \$ok
EOF
chmod +x "$work/run.sh"

xvfb-run -a -s "-screen 0 1280x720x24" "$work/run.sh"
status=$?
echo "---- game log ----"
grep -v '^ALSA lib' "$work/game.log"
echo "------------------"
fail() {
  echo "FAILED: $*"
  exit 1
}
[ $status -eq 0 ] || fail "the clicks did not win the first office (status $status)"
grep -q "mobile Pressed" "$work/game.log" || fail "the game's touch reader did not see the press"
grep -q "mobile relesed" "$work/game.log" || fail "the game's touch reader did not see the release"
[ "$(grep -c '^\[info\] Drawer opened' "$work/game.log")" -eq 1 ] || fail "the drawer reacted more than once"
[ "$(grep -c 'LEVEL FINISHED REACTION FINISH LEVEL NORMAL' "$work/game.log")" -eq 1 ] || fail "the office was not won once"
! grep -q '^\[error\]' "$work/game.log" || fail "an error line in the log"
grep -q "Screenshot saved to" "$work/game.log" || fail "no screenshot"
! grep "Image file" "$work/game.log" || fail "a picture of the first office could not be drawn"
# The recording holds the opened dialog's and the drawer's sounds: some byte of it is not zero.
[ -s "$work/audio.raw" ] || fail "no sound was recorded (no audio.raw)"
[ "$(tr -d '\000' <"$work/audio.raw" | head -c 1 | wc -c)" -eq 1 ] || fail "the run was silent"
# A PNG of the window's size: the signature, then the IHDR width and height (big-endian).
header=$(od -An -tx1 -N24 "$work/screenshot.png" | tr -d ' \n')
[ "${header:0:16}" = 89504e470d0a1a0a ] || fail "the screenshot is not a PNG"
[ "${header:32:16}" = 000003c00000021c ] || fail "the screenshot is not 960 x 540 (IHDR ${header:32:16})"
# The last frame is the level-done dialog over the room: drawn pictures, not a blank or a few boxes.
python3 - "$work/screenshot.png" "$(dirname "$0")/../../../tools" <<'PY' || fail "the screenshot shows no pictures"
import sys
sys.path.insert(0, sys.argv[2])
from png_pixels import read_png
width, height, rows = read_png(sys.argv[1])
pixels = {}
for line in rows:
    for x in range(0, width, 4):
        px = line[x * 3:x * 3 + 3]
        pixels[px] = pixels.get(px, 0) + 1
total = sum(pixels.values())
print(f"screenshot: {len(pixels)} colours, the commonest on {100 * max(pixels.values()) // total} % of the samples")
sys.exit(0 if len(pixels) >= 200 and max(pixels.values()) < 0.6 * total else 1)
PY
echo "PASSED: clicked through the window; screenshot at $work/screenshot.png"
