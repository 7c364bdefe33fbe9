#!/usr/bin/env bash
# The scripted runs' shared steps (scripts/lib/scripted-run.sh) on a made-up
# program folder: a run sees the shipped preferences whatever the customer
# chose, the customer's own files are his again afterwards (also after a run
# killed outright), its turn ends with it, and a failed run ends its output
# with its failed checks.
#   ScriptedRunTest.sh <source tree> <work dir>
set -uo pipefail
root=$1 work=$2
rm -rf "$work"; mkdir -p "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_file() { # <file> <content> <what>
  if [ ! -f "$1" ]; then fail "$3: $1 is missing"; return; fi
  [ "$(cat "$1")" = "$2" ] || fail "$3: $1 holds '$(cat "$1")', not '$2'"
}

tree="$work/tree"
mkdir -p "$tree/scripts/lib" "$tree/resources/List" "$tree/resources/Setting" "$tree/build/run/bin"
cp "$root/scripts/lib/scripted-run.sh" "$tree/scripts/lib/"
printf 'QtLoadAllInst=0' >"$tree/resources/config_user.ini"
printf 'shipped columns' >"$tree/resources/List/EntrFlow.ini"
printf 'shipped instruments' >"$tree/resources/Setting/DIRUruvuvav.ini"
bin="$tree/build/run/bin"
mkdir -p "$bin/List" "$bin/Setting"
printf '#!/bin/sh\n' >"$bin/driver"; chmod +x "$bin/driver"
customer() {
  printf 'QtLoadAllInst=1' >"$bin/config_user.ini"
  printf 'his columns' >"$bin/List/EntrFlow.ini"
  printf 'his own list' >"$bin/List/Mine.ini"
  rm -f "$bin/Setting/DIRUruvuvav.ini"
}
expect_customer() { # <what>
  expect_file "$bin/config_user.ini" 'QtLoadAllInst=1' "$1"
  expect_file "$bin/List/EntrFlow.ini" 'his columns' "$1"
  expect_file "$bin/List/Mine.ini" 'his own list' "$1"
  [ ! -e "$bin/Setting/DIRUruvuvav.ini" ] || fail "$1: the shipped chosen instruments stayed"
  [ ! -e "$bin/List/Run.ini" ] || fail "$1: a file the run wrote stayed"
  [ ! -e "$tree/build/run/scripted-run-preferences" ] || fail "$1: the kept copy stayed"
  local turn
  for turn in scripted-run program-folder; do
    flock -n -x "$tree/build/run/$turn.lock" true || fail "$1: the run's turn ($turn.lock) did not end"
  done
}

# A run that writes preferences of its own and fails one check, where an
# earlier version of the scripts left its turn's folder behind.
customer
mkdir -p "$tree/build/run/scripted-run.lock"; echo 999999999 >"$tree/build/run/scripted-run.lock/pid"
out="$work/out"; mkdir -p "$out"
(cd "$tree" && bash -c '
  set -euo pipefail
  . scripts/lib/scripted-run.sh
  scripted_build check-fake "" driver
  cp "$bin/config_user.ini" "$1/seen-config"
  cp "$bin/Setting/DIRUruvuvav.ini" "$1/seen-instruments"
  [ -e "$bin/List/Mine.ini" ] && touch "$1/saw-his-list"
  printf "QtLoadAllInst=1" >"$bin/config_user.ini"
  printf "written by the run" >"$bin/List/Run.ini"
  printf "CHECK ok first\nCHECK FAIL the board starts on the chosen instruments\nCHECK ok last\n" >"$1/online.log"
  echo "a warning" >"$1/online.stderr"
  scripted_report check-fake "$1" 1
  exit 1' run "$out") >"$work/run.out" 2>&1
expect_file "$out/seen-config" 'QtLoadAllInst=0' "the run's config_user.ini"
expect_file "$out/seen-instruments" 'shipped instruments' "the run's chosen instruments"
[ ! -e "$out/saw-his-list" ] || fail "the run saw a column file the program does not ship"
expect_customer "after a failed run"
[ "$(tail -n 1 "$work/run.out")" = "online.log:CHECK FAIL the board starts on the chosen instruments" ] ||
  fail "the run's output does not end with its failed check:\n$(tail -n 4 "$work/run.out")"

# A run killed outright leaves the customer's files kept; the next run gives
# them back before it starts, and they are his again after it.
customer
(cd "$tree" && bash -c '
  . scripts/lib/scripted-run.sh
  scripted_build check-fake "" driver
  printf "QtLoadAllInst=1 by the killed run" >"$bin/config_user.ini"
  kill -KILL $$' >/dev/null 2>&1) 2>/dev/null
expect_file "$bin/config_user.ini" 'QtLoadAllInst=1 by the killed run' "during the killed run"
(cd "$tree" && bash -c '
  set -euo pipefail
  . scripts/lib/scripted-run.sh
  scripted_build check-fake "" driver
  cp "$bin/config_user.ini" "$1/seen-after-kill"' run "$out") >"$work/after-kill.out" 2>&1 ||
  fail "the run after a killed one failed: $(cat "$work/after-kill.out")"
expect_file "$out/seen-after-kill" 'QtLoadAllInst=0' "the run after a killed one"
expect_customer "after the run that followed a killed one"

if [ $failures -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "ScriptedRunTest: all held"
