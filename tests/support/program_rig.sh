# Sourced by the tests that drive a running program (Palvera or Ostrina): a
# fresh copy of the shipped program folder in $prog, a virtual display of its
# own, the program started on it, and helpers to wait, to fail with what the
# program and the server said, and to press keys and click in its windows.
#
# Nothing here waits a fixed time. Each key or click waits until the program
# has handled the ones before (wait_handled), each check until what it looks
# for is there (wait_for), each with a bound that a loaded machine stays well
# inside; so beside other window tests at -j of the core count a slow step
# only takes longer. Each test has its own display (the server picks a free
# number), its own scratch folder, program folder and settings.
#
# The test's environment names the ping helper (WINDOW_PING, built with the
# tests); the sourcing rig sets, before calling start_program_window:
#   main_title    xdotool --name pattern of the main window once it is up
#   main_missing  the failure text when it does not come up
window_ping="${WINDOW_PING:?the environment names no window_ping helper}"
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
    local shot
    shot="$(mktemp --suffix=.png "${TMPDIR:-/tmp}/${shot_name}_failure.XXXXXX")" &&
      import -window root "$shot" 2>/dev/null && echo "screen: $shot" >&2
  fi
  echo "--- program output:" >&2
  cat "$work/out.log" >&2 || true
  echo "--- display server log:" >&2
  cat "$work/xvfb.log" >&2 || true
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
# Returns once the main window is mapped and has handled what start-up sent it.
start_program_window() {
  local exe shipped
  exe="$(realpath "$1")"
  shipped="$(realpath "$2")"
  shot_name="$3"
  mkdir -p "$prog" "$work/config"
  cp -r "$shipped/." "$prog/"
  start_display
  # Its settings go to a folder of the test's own, not the user's.
  (cd "$prog" && exec env QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config" "$exe" >"$work/out.log" 2>&1) &
  app_pid=$!
  wait_while_running 120 find_main || fail "$main_missing"
  wait_handled
}

# Starts a virtual display of its own and sets DISPLAY once the server
# answers a client. The number the server writes says only that it holds the
# number: beside other servers starting and stopping at -j, a client can
# still be refused (a server that lost its socket, one that gave up), so a
# server that does not answer is replaced, up to three times, each time
# saying what it logged. It never resets: by default a server starts over
# each time its last client leaves, and a program connecting just as the
# check's client left could be turned away.
start_display() {
  local attempt
  for attempt in 1 2 3; do
    : >"$work/display"
    # A display number nobody uses, chosen by the server itself.
    Xvfb -displayfd 3 -noreset -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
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
# client on it; false when it ends first or after 30 seconds.
display_answers() {
  local until=$((SECONDS + 30))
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

# Waits until the program has handled every key and click sent to it so
# far, however long a loaded machine keeps it waiting (window_ping: its main
# window answers a window manager's ping, twice). Up to $1 seconds (120 by
# default); the test fails after that, or at once when the program has ended.
wait_handled() {
  local bound="${1:-120}"
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended while the test waited for it"
  "$window_ping" "$window" "$bound" || fail "the program did not answer within $bound seconds"
}

# Each key, click or text goes once the program has handled the ones
# before, so it meets what they opened. (What a test then looks for, it waits
# for with wait_for.)
#
# Without a window manager nobody hands the keyboard to the main window: each
# group of keys starts by giving it the focus when it does not hold it.
keys() {
  wait_handled
  if [ "$(xdotool getwindowfocus 2>/dev/null)" != "$window" ]; then
    timeout 30 xdotool windowfocus --sync "$window" || true
    wait_handled
  fi
  xdotool key --delay 200 "$@"
}

# An xdotool pointer command: a move, a click.
pointer() {
  wait_handled
  xdotool "$@"
}

# Text typed into whatever has the focus.
typed() {
  wait_handled
  xdotool type --delay 150 "$@"
}
