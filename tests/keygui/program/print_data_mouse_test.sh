#!/usr/bin/env bash
# Print Data with the mouse, in the running program on a display of its own:
# Part 1 opened from the menu, the pointer onto the toolbar's print button
# (which takes the mouse while its balloon may show), a click, and then a
# click on Print in Select Printer must answer: the dialog closes. (Keys
# alone would not show it: Enter reaches the dialog whoever holds the mouse.)
# Usage: print_data_mouse_test.sh <ostrina> <libgorlap.so> <shipped program folder>
set -uo pipefail
library="$(realpath "$2")"
. "$(dirname "$0")/key_program_rig.sh"
# Part 1's report library is a program file: it sits in the program folder.
mkdir -p "$prog"
cp "$library" "$prog/"
start_ostrina "$1" "$3" ostrina_print_data_mouse

# Enter Data > Part 1 Financial Data.
keys alt+e Return
# The print button is the toolbar's second, 600 twips (40 pixels) wide.
pointer mousemove --window "$window" 55 36
pointer mousemove --window "$window" 60 40
pointer click 1
dialog=""
find_dialog() { dialog="$(xdotool search --onlyvisible --name '^Select Printer$' | head -n 1)"; [ -n "$dialog" ]; }
wait_for 60 find_dialog || fail "Print Data did not show Select Printer"
# Print ("&Print", Command1 at 7000,1080 twips, 1335 x 400): its centre.
pointer mousemove --window "$dialog" 511 85
pointer click 1
wait_for 60 bash -c "! xdotool search --onlyvisible --name '^Select Printer$' | grep -q ." ||
  fail "a click on Print did not reach Select Printer"
echo "Select Printer answered a mouse click on Print after the toolbar button had the mouse"
