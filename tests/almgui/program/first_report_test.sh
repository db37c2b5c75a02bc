#!/usr/bin/env bash
# A newcomer's first report, in the running program: Palvera starts on a
# fresh copy of the shipped program folder, on a virtual display of its own,
# and is driven with key presses only: File > Open Scenario, the sample
# scenario, Open (Alt+O), Analyze (Alt+A), then Present Results > View Reports
# > Primary ALM Reports > ALM Executive Summary, and File > Exit.
#
# Usage: first_report_test.sh <palvera> <libquenlor.so> <shipped program folder>
set -euo pipefail
engine="$(realpath "$2")"
source "$(dirname "$0")/program_rig.sh"
# The engine is a program file: it sits in the program folder before start.
mkdir -p "$prog"
cp "$engine" "$prog/"
start_program "$1" "$3" first_report

# File > Open Scenario: the menu opens on "Date of Run"; two down is "Open Scenario".
# The dialog is a child window inside the main window, which the display
# cannot see: the next keys wait until the program has shown it and is at rest.
keys alt+f Down Down Return
# The dialog starts in its list, on the current (base) scenario.
keys Down
keys alt+o
wait_for 60 xdotool search --name 'CU/Tessaly Ver 10\.2\[Sample Credit Union\]' ||
  fail "the sample scenario did not open (caption still on the base scenario)"

keys alt+a
wait_for 120 test -s "$prog/ALM01/almexec.rpt" || fail "Analyze did not bring the report into the sample scenario"

# Present Results > View Reports > Primary ALM Reports > ALM Executive Summary.
keys alt+p Right Right Return
wait_for 60 grep -q "Executive Summary" "$prog/temp.rtf" || fail "the report viewer did not open the executive summary"
grep -q "could not be shown\|is Missing" "$work/out.log" && fail "the viewer reported a problem"

# The report window is active and its menus replace the main window's; they
# carry no access keys, so Alt alone takes the keyboard to the menu bar:
# File, then Close (its last item). Then the main window's File > Exit.
keys alt
keys Down Up Return
keys alt+f Up Return
wait_for 60 bash -c "! kill -0 $app_pid" || fail "File > Exit did not end the program"
app_pid=""
# Exit wrote the scenario list with the sample current.
head -n 1 "$prog/scenario.ctl" | grep -q '^ 1 ' || fail "scenario.ctl does not record the sample as current"
echo "first report shown: $(head -c 60 "$prog/ALM01/almexec.rpt" | tr '\r\n' '  ')"
