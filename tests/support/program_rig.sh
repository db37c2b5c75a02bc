# Sourced by the tests that drive a running program (Palvera or Ostrina): a
# fresh copy of the shipped program folder in $prog, a virtual display of its
# own, the program started on it, and helpers to wait, to fail with a
# screenshot and to press keys in its main window.
#
# The sourcing rig sets, before calling start_program_window:
#   main_title    xdotool --name pattern of the main window once it is up
#   main_missing  the failure text when it does not come up
#   settle        seconds to let start-up finish drawing
work="$(mktemp -d)"
prog="$work/prog"
xvfb_pid=""
app_pid=""
shot_name="program"
cleanup() {
  if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then kill "$app_pid"; fi
  if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then kill "$xvfb_pid"; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*" >&2
  if command -v import >/dev/null 2>&1; then
    import -window root "${TMPDIR:-/tmp}/${shot_name}_failure.png" 2>/dev/null &&
      echo "screen: ${TMPDIR:-/tmp}/${shot_name}_failure.png" >&2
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

window=""
find_main() { window="$(xdotool search --onlyvisible --name "$main_title" | head -n 1)"; [ -n "$window" ]; }

# start_program_window <program> <shipped program folder> <name for the failure shot>
start_program_window() {
  local exe shipped
  exe="$(realpath "$1")"
  shipped="$(realpath "$2")"
  shot_name="$3"
  mkdir -p "$prog"
  cp -r "$shipped/." "$prog/"
  start_display
  (cd "$prog" && exec env QT_QPA_PLATFORM=xcb "$exe" >"$work/out.log" 2>&1) &
  app_pid=$!
  wait_while_running 60 find_main || fail "$main_missing"
  sleep "$settle"
}

# Starts a virtual display of its own and sets DISPLAY once the server
# answers a client. The number the server writes says only that it holds the
# number: beside other servers starting and stopping at -j, a client can
# still be refused (a server that lost its socket, one that gave up), so a
# server that does not answer is replaced, up to three times, each time
# saying what it logged.
start_display() {
  local attempt
  for attempt in 1 2 3; do
    : >"$work/display"
    # A display number nobody uses, chosen by the server itself.
    Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    if display_answers; then return 0; fi
    {
      echo "the virtual display (attempt $attempt, display :$(head -n 1 "$work/display")) did not answer; the server logged:"
      cat "$work/xvfb.log"
    } >&2
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  done
  fail "the virtual display did not start"
}

# True once the server has written its whole number (a line) and answers a
# client on it; false when it ends first or after 20 seconds.
display_answers() {
  local until=$((SECONDS + 20))
  while ((SECONDS < until)); do
    kill -0 "$xvfb_pid" 2>/dev/null || return 1
    if grep -qx '[0-9][0-9]*' "$work/display" 2>/dev/null; then
      export DISPLAY=":$(head -n 1 "$work/display")"
      if xdpyinfo >/dev/null 2>&1; then return 0; fi
    fi
    sleep 0.1
  done
  return 1
}

# As wait_for, but gives up at once when the program has ended (its output
# then tells why), and names a display that stopped answering.
wait_while_running() {
  local until=$((SECONDS + $1))
  shift
  while ((SECONDS < until)); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    if ! kill -0 "$app_pid" 2>/dev/null; then
      echo "the program ended before its window showed" >&2
      break
    fi
    sleep 0.2
  done
  if ! xdpyinfo >/dev/null 2>&1; then
    echo "the display $DISPLAY no longer answers; the server logged:" >&2
    cat "$work/xvfb.log" >&2
  fi
  return 1
}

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
