#!/usr/bin/env bash
# End to end through a real window: starts the window build of the game under Xvfb on a tiny
# scene, clicks the door button through the X server (so the click comes in by SDL's own event
# queue), checks that the game's touch reader and the button's reaction show in the log, and
# saves a screenshot.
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
mkdir -p "$work/content" "$work/data"
cat >"$work/content/catalog.json" <<'EOF'
{"locations": []}
EOF
# A 320 x 180 room seen by the main camera (orthographic size 1.8: 50 pixels per unit), the
# game's input hub (its touch reader logs every press), and a canvas with the door button in the
# middle of the screen.
cat >"$work/content/scene.json" <<'EOF'
{
  "assets": [
    {"type": "Sprite", "id": "wall", "name": "Wall", "fields": {"size": [640, 360], "color": "#C8B89A"}},
    {"type": "Sprite", "id": "door", "name": "Door", "fields": {"size": [100, 100], "color": "#7A4A2A"}}
  ],
  "objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "fields": {"orthographicSize": 1.8}}]},
    {"name": "Wall", "position": [0, 0, 1],
     "components": [{"type": "SpriteRenderer", "fields": {"sprite": {"ref": "wall"}}}]},
    {"name": "Input", "components": [{"type": "InputManager"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"id": "button", "name": "Door", "rect": {"sizeDelta": [100, 80]},
       "components": [
         {"type": "Image", "fields": {"sprite": {"ref": "door"}}},
         {"type": "LogMessage", "fields": {"message": "Door button clicked"}},
         {"type": "Button", "fields": {"onClick": [{"target": {"ref": "button"}, "method": "Log"}]}}]}]}
  ]
}
EOF

cat >"$work/run.sh" <<EOF
#!/usr/bin/env bash
# Inside the X server: start the game, click the middle of its window, wait for the reaction.
"$game" --content "$work/content" --data-dir "$work/data" --size 320x180 --seconds 60 \\
  --screenshot "$work/screenshot.png" >"$work/game.log" 2>&1 &
pid=\$!
window=\$(timeout 20 xdotool search --sync --onlyvisible --name "Escape Room" | head -1)
if [ -z "\$window" ]; then echo "the game window did not appear"; kill \$pid; wait \$pid; exit 1; fi
ok=1
for i in \$(seq 1 50); do grep -q "Scene loaded" "$work/game.log" && break; sleep 0.1; done
sleep 0.5
xdotool mousemove --window "\$window" 160 90 click 1
for i in \$(seq 1 100); do
  grep -q "Door button clicked" "$work/game.log" && { ok=0; break; }
  sleep 0.1
done
sleep 0.3
kill -TERM \$pid
wait \$pid
exit \$ok
EOF
chmod +x "$work/run.sh"

xvfb-run -a -s "-screen 0 640x480x24" "$work/run.sh"
status=$?
echo "---- game log ----"
grep -v '^ALSA lib' "$work/game.log"
echo "------------------"
fail() {
  echo "FAILED: $*"
  exit 1
}
[ $status -eq 0 ] || fail "the click did not reach the door button (status $status)"
grep -q "mobile Pressed" "$work/game.log" || fail "the game's touch reader did not see the press"
grep -q "mobile relesed" "$work/game.log" || fail "the game's touch reader did not see the release"
[ "$(grep -c 'Door button clicked' "$work/game.log")" -eq 1 ] || fail "the button reacted more than once"
grep -q "Screenshot saved to" "$work/game.log" || fail "no screenshot"
# A PNG of the window's size: the signature, then the IHDR width and height (big-endian).
header=$(od -An -tx1 -N24 "$work/screenshot.png" | tr -d ' \n')
[ "${header:0:16}" = 89504e470d0a1a0a ] || fail "the screenshot is not a PNG"
[ "${header:32:16}" = 00000140000000b4 ] || fail "the screenshot is not 320 x 180 (IHDR ${header:32:16})"
echo "PASSED: clicked through the window; screenshot at $work/screenshot.png"
