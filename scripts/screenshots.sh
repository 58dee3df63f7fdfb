#!/usr/bin/env bash
# Makes the pictures in docs/ again: starts the program from a copy of the
# program folder on a fresh simulated board under Xvfb with a window manager,
# opens each page, saves a screenshot of it, then does the same for each
# service tool. Run it whenever a window changes.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/install-deps.sh --screenshots
bash scripts/build.sh

# Under /var/tmp, which holds little else, so that the folder tree in the
# pictures shows the sample folder and not this machine's scratch files.
work=$(mktemp -d /var/tmp/trelvo-screenshots.XXXXXX)
display=${SCREENSHOTS_DISPLAY:-:91}
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cp -a build/bin "$work/app"
rm -rf "$work/app/BoardSim" "$work/app/System/UiConfig.ini"
mkdir -p "$work/app/BoardSim" "$work/home/Desktop"
# The layout page is hidden on a fresh install (an engineering-page option):
# show it for its picture.
printf '[Canvas]\nRIPLayoutShow=true\n' >"$work/app/System/UiConfig.ini"

export DISPLAY=$display HOME=$work/home TRELVO_BOARD_DIR=$work/app/BoardSim
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
sleep 1
openbox >"$work/wm.log" 2>&1 &
pids+=($!)
sleep 1

shot() { import -window root "$root/docs/$1.png" && echo "docs/$1.png"; }
windowShot() { import -window "$(xdotool getactivewindow)" "$root/docs/$1.png" && echo "docs/$1.png"; }
click() { xdotool mousemove "$1" "$2" click 1; sleep 2; }

# The main window, maximised; its page buttons down the left side.
(cd "$work/app" && exec ./TrelvoPrinterApp >"$work/app.out" 2>&1) &
app=$!
pids+=($app)
for _ in $(seq 60); do
  grep -qs "Running for board" "$work"/app/log/xlogs/*.log && break
  sleep 0.5
done
sleep 4
shot main-window
pages=(layout-page:179 task-settings:281 print-settings:332 calibration:383 maintenance:434)
for page in "${pages[@]}"; do
  click 64 "${page#*:}"
  shot "${page%%:*}"
done
# The engineering page: Ctrl+Alt+S and its code.
click 64 230
xdotool key ctrl+alt+s
sleep 1
xdotool type 531042
xdotool key Return
sleep 2
shot engineering-page
kill "$app"
wait "$app" 2>/dev/null || true

# The service tools, each on its own; WaveBench with the shipped XP600 set
# opened through its "..." button.
for tool in ParamTuner WaveBench PrintWorkEditor; do
  (cd "$work/app" && exec "./$tool" >"$work/$tool.out" 2>&1) &
  t=$!
  pids+=($t)
  sleep 4
  if [ "$tool" = WaveBench ]; then
    xdotool mousemove --window "$(xdotool getactivewindow)" 975 22 click 1
    sleep 2
    xdotool type "$work/app/wave/XP600/PW.bat"
    xdotool key Return
    sleep 2
  fi
  windowShot "$(echo "$tool" | tr '[:upper:]' '[:lower:]')"
  kill "$t" 2>/dev/null || true
  wait "$t" 2>/dev/null || true
done
