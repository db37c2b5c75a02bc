#!/usr/bin/env bash
# A newcomer's first report, in the running program: Palvera starts on a
# fresh copy of the shipped program folder, on a virtual display of its own,
# and is driven with key presses only: File > Open Scenario, the sample
# scenario, Open (Alt+O), Analyze (Alt+A), then Present Results > View Reports
# > Primary ALM Reports > ALM Executive Summary, and File > Exit.
#
# Usage: first_report_test.sh <palvera> <libquenlor.so> <shipped program folder>
set -euo pipefail
exe="$(realpath "$1")"
engine="$(realpath "$2")"
shipped="$(realpath "$3")"

work="$(mktemp -d)"
xvfb_pid=""
app_pid=""
cleanup() {
  if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then kill "$app_pid"; fi
  if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then kill "$xvfb_pid"; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*" >&2
  if command -v import >/dev/null 2>&1; then
    import -window root "${TMPDIR:-/tmp}/first_report_failure.png" 2>/dev/null &&
      echo "screen: ${TMPDIR:-/tmp}/first_report_failure.png" >&2
  fi
  echo "--- program output:" >&2
  cat "$work/out.log" >&2 || true
  exit 1
}
# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local until=$((SECONDS + $1))
  shift
  while ((SECONDS < until)); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.2
  done
  return 1
}

prog="$work/prog"
mkdir -p "$prog"
cp -r "$shipped/." "$prog/"
cp "$engine" "$prog/"

# A display number nobody uses, chosen by the server itself.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for 20 test -s "$work/display" || fail "the virtual display did not start"
export DISPLAY=":$(head -n 1 "$work/display")"

(cd "$prog" && exec env QT_QPA_PLATFORM=xcb "$exe" >"$work/out.log" 2>&1) &
app_pid=$!

window=""
find_main() { window="$(xdotool search --name 'CU/Tessaly Ver 10\.2\[Base Scenario\]' | head -n 1)"; [ -n "$window" ]; }
wait_for 60 find_main || fail "the main window did not come up on the base scenario"
# Let start-up finish drawing before the first key.
sleep 3
xdotool mousemove --window "$window" 800 600
# Without a window manager nobody hands the keyboard to the main window: each
# group of keys starts by giving it the focus when it does not hold it.
keys() {
  if [ "$(xdotool getwindowfocus 2>/dev/null)" != "$window" ]; then
    xdotool windowfocus --sync "$window" || true
    sleep 0.5
  fi
  xdotool key --delay 200 "$@"
  sleep 0.7
}

# File > Open Scenario: the menu opens on "Date of Run"; two down is "Open Scenario".
keys alt+f Down Down Return
# The dialog is a child window inside the main window, which the display
# cannot see: give it time to come up.
sleep 3
# The dialog starts in its list, on the current (base) scenario.
keys Down
sleep 1
keys alt+o
wait_for 30 xdotool search --name 'CU/Tessaly Ver 10\.2\[Sample Credit Union\]' ||
  fail "the sample scenario did not open (caption still on the base scenario)"

keys alt+a
wait_for 60 test -s "$prog/ALM01/almexec.rpt" || fail "Analyze did not bring the report into the sample scenario"

# Present Results > View Reports > Primary ALM Reports > ALM Executive Summary.
keys alt+p Right Right Return
wait_for 30 grep -q "Executive Summary" "$prog/temp.rtf" || fail "the report viewer did not open the executive summary"
grep -q "could not be shown\|is Missing" "$work/out.log" && fail "the viewer reported a problem"

# The report window is active and its menus replace the main window's; they
# carry no access keys, so Alt alone takes the keyboard to the menu bar:
# File, then Close (its last item). Then the main window's File > Exit.
keys alt
keys Down Up Return
sleep 1
keys alt+f Up Return
wait_for 30 bash -c "! kill -0 $app_pid" || fail "File > Exit did not end the program"
app_pid=""
# Exit wrote the scenario list with the sample current.
head -n 1 "$prog/scenario.ctl" | grep -q '^ 1 ' || fail "scenario.ctl does not record the sample as current"
echo "first report shown: $(head -c 60 "$prog/ALM01/almexec.rpt" | tr '\r\n' '  ')"
