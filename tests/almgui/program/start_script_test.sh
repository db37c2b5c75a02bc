#!/usr/bin/env bash
# The start command on a shared machine: it builds on half the cores (at
# least one) and says what it is doing, then lays the program folder. Run
# from a copy of the script in a scratch tree, with cmake and nproc replaced
# by recorders, so nothing is built or started.
#
# Usage: start_script_test.sh <scripts/start-palvera>
set -euo pipefail
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; cat "$work/out.log" >&2 || true; exit 1; }

mkdir -p "$work/root/scripts" "$work/root/defaults/program" "$work/bin"
cp "$1" "$work/root/scripts/start-palvera"
cp "$(dirname "$1")/start-program" "$work/root/scripts/start-program"
printf '#!/bin/sh\nexit 0\n' >"$work/root/scripts/ensure-deps"
echo " 0 " >"$work/root/defaults/program/bank.ctl"
printf '#!/bin/sh\necho "$*" >>"%s/cmake.log"\n' "$work" >"$work/bin/cmake"
chmod +x "$work/root/scripts/ensure-deps" "$work/bin/cmake"

for case in "8 4" "1 1" "3 1"; do
  set -- $case
  printf '#!/bin/sh\necho %s\n' "$1" >"$work/bin/nproc"
  chmod +x "$work/bin/nproc"
  rm -f "$work/cmake.log"
  rm -rf "$work/folder"
  env -u TESSALY_BUILD_JOBS PATH="$work/bin:$PATH" TESSALY_PROGRAM_FOLDER="$work/folder" \
    bash "$work/root/scripts/start-palvera" >"$work/out.log" 2>&1 || fail "the script stopped"
  grep -q -- "--build .* -j $2\$" "$work/cmake.log" || fail "$1 cores: not built with $2 jobs: $(cat "$work/cmake.log")"
  grep -q "Building palvera with $2 of $1 cores" "$work/out.log" || fail "$1 cores: the build is not announced"
  test -f "$work/folder/bank.ctl" || fail "the program folder was not laid"
done
echo "start-palvera builds on half the cores and says so"
