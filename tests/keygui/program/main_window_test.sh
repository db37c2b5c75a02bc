# Ostrina started from a fresh copy of the shipped program folder: its main
# window is mapped, its close box ends the program with exit code 0, and the
# key data it was started on are left as shipped.
# Usage: main_window_test.sh <ostrina> <close_box> <shipped program folder>
set -uo pipefail
. "$(dirname "$0")/key_program_rig.sh"
close_box="$(realpath "$2")"
start_ostrina "$1" "$3" ostrina_main_window

xwininfo -id "$window" | grep -q 'Map State: IsViewable' || fail "the main window is not mapped"
"$close_box" "$window" || fail "the close box could not be pressed"
wait_for 60 bash -c "! kill -0 $app_pid" || fail "the close box did not end the program"
wait "$app_pid"
rc=$?
app_pid=""
[ "$rc" = 0 ] || fail "Ostrina ended with exit code $rc"
diff -r "$3/keydata" "$prog/keydata" >/dev/null || fail "starting and closing changed the key data"
echo "main window mapped and closed through its close box, exit code 0"
