#!/usr/bin/env bash
# start-ostrina's program folder: a missing folder is laid whole; on a
# folder Palvera laid it adds only keydata and krgraphs when they are
# absent (and start-palvera only almgraphs, webdown and download), touching no scenario, and it never adds a file into an existing
# keydata. Run from a copy of the scripts in a scratch tree with the shipped
# defaults, cmake replaced by a recorder, so nothing is built or started.
#
# Usage: start_ostrina_test.sh <scripts folder> <shipped program folder>
set -euo pipefail
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; cat "$work/out.log" >&2 || true; exit 1; }

mkdir -p "$work/root/scripts" "$work/root/defaults" "$work/bin"
cp "$1/start-ostrina" "$1/start-palvera" "$1/start-program" "$work/root/scripts/"
cp -r "$2" "$work/root/defaults/program"
printf '#!/bin/sh\nexit 0\n' >"$work/root/scripts/ensure-deps"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
chmod +x "$work/root/scripts/ensure-deps" "$work/bin/cmake"
folder="$work/folder"
start() {
  env PATH="$work/bin:$PATH" TESSALY_PROGRAM_FOLDER="$folder" bash "$work/root/scripts/$1" >"$work/out.log" 2>&1 ||
    fail "$1 stopped"
}
snapshot() { (cd "$folder" && find . -type f -print0 | sort -z | xargs -0 sha256sum) >"$work/$1"; }

# A fresh machine: Palvera lays the whole tree, key data included; Ostrina
# after it changes nothing.
start start-palvera
diff -r "$2" "$folder" >/dev/null || fail "start-palvera did not lay the shipped folder whole"
snapshot palvera.sum
start start-ostrina
snapshot ostrina.sum
cmp -s "$work/palvera.sum" "$work/ostrina.sum" || fail "start-ostrina changed the folder start-palvera laid"

# Key data of the analyst's own, with a shipped file gone: a second start adds
# nothing into it and changes no byte of it.
echo " 2 " >"$folder/keydata/keygrwth.dat"
rm "$folder/keydata/histprt.dat"
snapshot own.sum
start start-ostrina
snapshot again.sum
cmp -s "$work/own.sum" "$work/again.sum" || fail "a second start-ostrina changed the key data"

# A folder without Ostrina's folders: they are added, the scenarios untouched.
rm -rf "$folder/keydata" "$folder/krgraphs" "$folder/keyratiorpt.xls"
echo " 7 " >"$folder/ALM01/finance.dat"
snapshot scenarios.sum
start start-ostrina
diff -r "$2/keydata" "$folder/keydata" >/dev/null || fail "keydata was not added as shipped"
test -d "$folder/krgraphs" || fail "krgraphs was not added"
cmp -s "$2/keyratiorpt.xls" "$folder/keyratiorpt.xls" || fail "keyratiorpt.xls was not added as shipped"
grep -q "Adding keydata" "$work/out.log" || fail "the addition is not announced"
(cd "$folder" && find . -type f -not -path './keydata/*' -not -path './krgraphs/*' -not -name keyratiorpt.xls -print0 |
  sort -z | xargs -0 sha256sum) >"$work/after.sum"
cmp -s "$work/scenarios.sum" "$work/after.sum" || fail "adding keydata touched another file"

# A folder of an earlier installation without Palvera's own folders:
# start-palvera adds them as shipped and touches nothing else; Ostrina does not.
rm -rf "$folder/almgraphs" "$folder/webdown"
start start-ostrina
test ! -e "$folder/almgraphs" || fail "start-ostrina added Palvera's chart folder"
echo "analyst" >"$folder/ALM01/notes.txt"
snapshot before-palvera.sum
start start-palvera
for own in almgraphs webdown; do
  diff -r "$2/$own" "$folder/$own" >/dev/null || fail "start-palvera did not add $own"
  grep -q "Adding $own" "$work/out.log" || fail "the addition of $own is not announced"
done
(cd "$folder" && find . -type f -not -path './almgraphs/*' -not -path './webdown/*' -print0 | sort -z |
  xargs -0 sha256sum) >"$work/after-palvera.sum"
cmp -s "$work/before-palvera.sum" "$work/after-palvera.sum" || fail "adding almgraphs touched another file"

# No folder at all: laid whole, as by Palvera.
rm -rf "$folder"
start start-ostrina
diff -r "$2" "$folder" >/dev/null || fail "start-ostrina did not lay a missing folder whole"
echo "start-ostrina lays, adds and leaves the key data as it should"
