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
source "$(dirname "$0")/program_rig.sh"
# Line n of the base scenario's finance.dat, without its line end.
line() { sed -n "${1}p" "$prog/ALM00/finance.dat" | tr -d '\r '; }
start_program "$1" "$2" statement_entry

[ "$(line 81)" = "0" ] || fail "the shipped base scenario no longer holds 0 on line 81"
# Enter Data: Part 1 (a submenu), 2, 3, then 4 - Financial Statement.
keys alt+e Down Down Down Return
# Without a window manager the main window sits at the top left; the screen
# is centred in it, and line 81 is the first line row of the right-hand grid.
pointer mousemove 1052 146 click 1
typed 100
keys Return
keys alt+s
wait_for 60 bash -c "[ \"\$(sed -n 81p '$prog/ALM00/finance.dat' | tr -d '\r ')\" = 100 ]" ||
  fail "line 81 of finance.dat did not become 100 (it holds '$(line 81)')"
[ "$(line 85)" = "100" ] || fail "line 85 holds '$(line 85)', not 100"
[ "$(line 119)" = "100" ] || fail "line 119 holds '$(line 119)', not 100"
[ "$(line 80)" = "100" ] || fail "line 80 holds '$(line 80)', not 100"
[ "$(line 77)" = "100" ] || fail "line 77 holds '$(line 77)', not 100"
[ "$(wc -l <"$prog/ALM00/finance.dat")" = 119 ] || fail "finance.dat does not hold 119 lines"
echo "line 81 typed and saved: finance.dat lines 77-85 $(sed -n 77,85p "$prog/ALM00/finance.dat" | tr -d '\r' | tr '\n' ' ')"
