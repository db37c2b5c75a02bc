#!/usr/bin/env bash
# A figure typed into the financial statement of the running program: Palvera
# starts on a fresh copy of the shipped program folder, on a virtual display
# of its own; Enter Data > 4 - Financial Statement by key presses, a mouse
# click on line 81 of the liability grid, "100" and Enter typed, Save by its
# access key (Alt+S). finance.dat of the base scenario then holds 100 on line
# 81 and its totals, and line 77 balances the statement.
#
# Usage: statement_entry_test.sh <palvera> <shipped program folder>
set -euo pipefail
exe="$(realpath "$1")"
shipped="$(realpath "$2")"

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
    import -window root "${TMPDIR:-/tmp}/statement_entry_failure.png" 2>/dev/null &&
      echo "screen: ${TMPDIR:-/tmp}/statement_entry_failure.png" >&2
  fi
  echo "--- program output:" >&2
  cat "$work/out.log" >&2 || true
  exit 1
}
wait_for() {
  local until=$((SECONDS + $1))
  shift
  while ((SECONDS < until)); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.2
  done
  return 1
}
# Line n of the base scenario's finance.dat, without its line end.
line() { sed -n "${1}p" "$prog/ALM00/finance.dat" | tr -d '\r '; }

prog="$work/prog"
mkdir -p "$prog"
cp -r "$shipped/." "$prog/"

Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for 20 test -s "$work/display" || fail "the virtual display did not start"
export DISPLAY=":$(head -n 1 "$work/display")"

(cd "$prog" && exec env QT_QPA_PLATFORM=xcb "$exe" >"$work/out.log" 2>&1) &
app_pid=$!

window=""
find_main() { window="$(xdotool search --name 'CU/Tessaly Ver 10\.2\[Base Scenario\]' | head -n 1)"; [ -n "$window" ]; }
wait_for 60 find_main || fail "the main window did not come up on the base scenario"
sleep 3
keys() {
  if [ "$(xdotool getwindowfocus 2>/dev/null)" != "$window" ]; then
    xdotool windowfocus --sync "$window" || true
    sleep 0.5
  fi
  xdotool key --delay 200 "$@"
  sleep 0.7
}

[ "$(line 81)" = "0" ] || fail "the shipped base scenario no longer holds 0 on line 81"
# Enter Data: Part 1 (a submenu), 2, 3, then 4 - Financial Statement.
keys alt+e Down Down Down Return
sleep 2
# Without a window manager the main window sits at the top left; the screen
# is centred in it, and line 81 is the first line row of the right-hand grid.
xdotool mousemove 1052 146 click 1
sleep 0.5
xdotool type --delay 150 100
keys Return
keys alt+s
wait_for 20 bash -c "[ \"\$(sed -n 81p '$prog/ALM00/finance.dat' | tr -d '\r ')\" = 100 ]" ||
  fail "line 81 of finance.dat did not become 100 (it holds '$(line 81)')"
[ "$(line 85)" = "100" ] || fail "line 85 holds '$(line 85)', not 100"
[ "$(line 119)" = "100" ] || fail "line 119 holds '$(line 119)', not 100"
[ "$(line 80)" = "100" ] || fail "line 80 holds '$(line 80)', not 100"
[ "$(line 77)" = "100" ] || fail "line 77 holds '$(line 77)', not 100"
[ "$(wc -l <"$prog/ALM00/finance.dat")" = 119 ] || fail "finance.dat does not hold 119 lines"
echo "line 81 typed and saved: finance.dat lines 77-85 $(sed -n 77,85p "$prog/ALM00/finance.dat" | tr -d '\r' | tr '\n' ' ')"
