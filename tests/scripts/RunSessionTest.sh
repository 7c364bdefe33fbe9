#!/usr/bin/env bash
# scripts/run on a made-up tree whose build does nothing and whose programs
# are stubs: the program opens a viewer detached (as the help opens through
# the desktop), then starts itself again detached and ends, as "注销" does.
# The stand-in (and, without a display, Xvfb and openbox) must stay up while
# the second copy runs and be gone once it has ended; SIGTERM, SIGHUP and
# Ctrl+C (SIGINT to the script's process group) end the second copy too; the
# viewer is never the script's, whatever ends it. Then the turns of
# scripts/run and a scripted check (scripts/check-gui over stubs) of one
# build folder: either refuses while the other runs, touching nothing, and a
# check killed outright holds no turn.
#   RunSessionTest.sh <source tree> <work dir>
set -uo pipefail
set -m  # each run in a process group of its own, as a terminal starts it
root=$1 work=$2
rm -rf "$work"; mkdir -p "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

tree="$work/tree" stubs="$work/stubs"
bin="$tree/build/run/bin"
mkdir -p "$tree/scripts/lib" "$tree/resources" "$bin/bankserver_data/certs" "$stubs"
cp "$root/scripts/run" "$root/scripts/check-gui" "$tree/scripts/"
cp "$root"/scripts/lib/*.sh "$tree/scripts/lib/"
printf 'QtLoadAllInst=0' >"$tree/resources/config_user.ini"
touch "$bin/bankserver_data/certs/server.crt" "$bin/bankserver_data/certs/client.pfx"
stub() { # <file> <body>: a bash script
  printf '#!/usr/bin/env bash\n%s\n' "$2" >"$1"
  chmod +x "$1"
}
stub "$tree/scripts/build" 'touch "$RUN_STATE/built"'
# The program is a copy of the shell, so that its executable is
# <bin>/Korvane as the real program's is; it runs the script given to
# scripts/run. The stubs note their process ids (and the program its display,
# the preferences it found and, when it is ended, which of the programs it
# uses were still up) in $RUN_STATE and live until they are ended, the second
# copy of the program (and a check's driver with CHECK_HOLD set) until the
# file "release" appears (at most 60 seconds). The stand-in, Xvfb and openbox
# end on SIGINT as the real ones do, also when started with it ignored.
cp "$(command -v bash)" "$bin/Korvane"
cat >"$stubs/client" <<'CLIENT'
if [ ! -e "$RUN_STATE/first.pid" ]; then
  echo $$ >"$RUN_STATE/first.pid"
  cat config_user.ini >"$RUN_STATE/first.config" 2>/dev/null
  setsid -f viewer </dev/null >/dev/null 2>&1
  setsid -f "$(readlink /proc/$$/exe)" "$0" </dev/null >/dev/null 2>&1
  exit 0
fi
up() { # <stub>: its process lives (not a zombie)
  local p
  p="$(cat "$RUN_STATE/$1.pid" 2>/dev/null)" && [ -n "$p" ] &&
    [ "$(awk '{ print $3 }' "/proc/$p/stat" 2>/dev/null || echo Z)" != Z ]
}
trap 'for p in standin xvfb; do up $p && echo $p; done >"$RUN_STATE/up-at-end"; exit 0' TERM
echo "${DISPLAY:-}" >"$RUN_STATE/second.display"
printf "QtLoadAllInst=1 saved during the run" >config_user.ini
echo $$ >"$RUN_STATE/second.pid"
for ((i = 0; i < 600; i++)); do [ -e "$RUN_STATE/release" ] && exit 0; sleep 0.1; done
exit 1
CLIENT
stub "$stubs/viewer" 'echo $$ >"$RUN_STATE/viewer.pid"; exec sleep 120'
until_signal='exec perl -e '"'"'$SIG{$_} = sub { exit 0 } for qw(INT TERM HUP); sleep 120'"'"
stub "$bin/bankserver" 'echo $$ >"$RUN_STATE/standin.pid"; '"$until_signal"
stub "$bin/korvane_guicheck" '
echo $$ >"$RUN_STATE/driver.pid"
if [ -n "${CHECK_HOLD:-}" ]; then
  for ((i = 0; i < 600; i++)); do [ -e "$RUN_STATE/release" ] && break; sleep 0.1; done
fi
echo "CHECK $1: 0 failure(s)"'
stub "$bin/libVantorApi.so" 'exit 0'
stub "$stubs/Xvfb" '
echo $$ >"$RUN_STATE/xvfb.pid"
prev=""
for a; do [ "$prev" = -displayfd ] && echo 170 >&"$a"; prev=$a; done
'"$until_signal"
stub "$stubs/openbox" 'echo $$ >"$RUN_STATE/openbox.pid"; '"$until_signal"
export PATH="$stubs:$PATH"

alive() { # <pid>: a live process (not a zombie)
  [ -n "$1" ] && [ -r "/proc/$1/stat" ] && [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" != Z ]
}
pid_of() { cat "$RUN_STATE/$1.pid" 2>/dev/null; }
await() { # <seconds> <command>...: true once the command holds
  local i
  for ((i = 0; i < $1 * 10; i++)); do "${@:2}" && return 0; sleep 0.1; done
  return 1
}
gone() { ! alive "$1"; }
has_file() { [ -s "$1" ]; }
noted() { # <state dir>: the process ids its stubs noted
  cat "$1"/*.pid 2>/dev/null
}
all_gone() { # <state dir>
  local p
  for p in $(noted "$1"); do alive "$p" && return 1; done
  return 0
}
end_all() { # <state dir>: ends what its stubs left running
  local p
  for p in $(noted "$1"); do kill "$p" 2>/dev/null; done
}
# scripts/run in the background, in $RUN_STATE: with DISPLAY=:170 or without
# a display. Sets `script`.
start_run() { # <display: set|none>
  if [ "$1" = set ]; then
    DISPLAY=:170 bash "$tree/scripts/run" "$stubs/client" >"$RUN_STATE/out" 2>&1 &
  else
    env -u DISPLAY -u WAYLAND_DISPLAY bash "$tree/scripts/run" "$stubs/client" >"$RUN_STATE/out" 2>&1 &
  fi
  script=$!
}
# Waits for the end of the script of process $1 and checks its status.
expect_end() { # <what> <pid> <status>
  local status
  await 20 gone "$2" || { fail "$1: the script did not end"; kill -KILL "$2"; }
  wait "$2"; status=$?
  [ "$status" = "$3" ] || fail "$1: the script ended with status $status, not $3: $(cat "$RUN_STATE/out")"
}

# <case> <display: set|none> <end: release|term|hangup|interrupt> <status>
run_case() {
  local name=$1 display=$2 end=$3 want=$4 p viewer
  export RUN_STATE="$work/$name"
  mkdir -p "$RUN_STATE"
  local uses=(standin)  # what the program uses, which must outlive it
  [ "$display" = set ] || uses+=(xvfb)
  local programs=("${uses[@]}")
  [ "$display" = set ] || programs+=(openbox)
  start_run "$display"
  if ! await 20 has_file "$RUN_STATE/second.pid"; then
    fail "$name: the program's second copy did not start: $(cat "$RUN_STATE/out")"
    touch "$RUN_STATE/release"
    kill -- -"$script" 2>/dev/null
    end_all "$RUN_STATE"
    return
  fi
  await 5 gone "$(pid_of first)" || fail "$name: the first copy did not end"
  [ "$(cat "$RUN_STATE/second.display")" = :170 ] || fail "$name: the second copy saw display '$(cat "$RUN_STATE/second.display")'"
  viewer="$(pid_of viewer)"
  alive "$viewer" || fail "$name: the viewer the program opened did not start"
  sleep 1  # the script has had time to take the first copy's end for the session's
  alive "$script" || fail "$name: the script ended with the first copy"
  for p in "${programs[@]}"; do
    alive "$(pid_of "$p")" || fail "$name: $p did not outlive the first copy"
  done
  case "$end" in
    release) touch "$RUN_STATE/release" ;;
    term) kill -TERM "$script" ;;
    hangup) kill -HUP "$script" ;;
    interrupt) kill -INT -- -"$script" ;;
  esac
  expect_end "$name" "$script" "$want"
  if [ "$end" != release ]; then
    p="$(xargs <"$RUN_STATE/up-at-end" 2>/dev/null)"
    [ "$p" = "${uses[*]}" ] || fail "$name: the second copy was ended with '$p' of '${uses[*]}' up"
  fi
  for p in second "${programs[@]}"; do
    await 10 gone "$(pid_of "$p")" || { fail "$name: $p outlived the session"; kill "$(pid_of "$p")"; }
  done
  alive "$viewer" || fail "$name: the script ended the viewer the program opened"
  kill "$viewer" 2>/dev/null
}

run_case logout-on-display set release 0
run_case logout-on-xvfb none release 0
run_case terminated none term 143
run_case hung-up none hangup 129
run_case interrupted none interrupt 130

# The turns. The customer's preference, as the program keeps it beside itself.
customer_file="$bin/config_user.ini"
kept="$tree/build/run/scripted-run-preferences"
check_state="$work/check"
# scripts/check-gui in the background, in $check_state. Sets `check`.
start_check() { # [CHECK_HOLD value]
  rm -rf "$check_state"; mkdir -p "$check_state"
  RUN_STATE="$check_state" CHECK_HOLD="${1:-}" bash "$tree/scripts/check-gui" >"$check_state/out" 2>&1 &
  check=$!
}

# A check while scripts/run is up refuses and changes nothing: no display,
# no stand-in, the preference the customer saved during the run stays.
export RUN_STATE="$work/check-during-run"
mkdir -p "$RUN_STATE"
start_run set
if await 20 has_file "$RUN_STATE/second.pid"; then
  start_check
  await 20 gone "$check" || { fail "check during a run: the check did not end"; kill -KILL -- -"$check"; }
  wait "$check"; status=$?
  [ "$status" = 1 ] || fail "check during a run: the check ended with status $status, not 1: $(cat "$check_state/out")"
  grep -q "check-gui: scripts/run of build/run is up" "$check_state/out" ||
    fail "check during a run: the check did not say why it refused: $(cat "$check_state/out")"
  [ -z "$(noted "$check_state")" ] || fail "check during a run: the check started programs: $(ls "$check_state")"
  [ "$(cat "$customer_file")" = "QtLoadAllInst=1 saved during the run" ] ||
    fail "check during a run: config_user.ini holds '$(cat "$customer_file")'"
  [ ! -e "$kept" ] || fail "check during a run: the check set the customer's preferences aside"
  end_all "$check_state"
else
  fail "check during a run: the program did not start: $(cat "$RUN_STATE/out")"
fi
touch "$RUN_STATE/release"
expect_end "check during a run" "$script" 0
end_all "$RUN_STATE"

# scripts/run while a check runs refuses before it builds or starts anything;
# the check goes on and gives the customer's preferences back.
printf 'QtLoadAllInst=1 his own' >"$customer_file"
start_check 1
if await 20 has_file "$check_state/driver.pid"; then
  export RUN_STATE="$work/run-during-check"
  mkdir -p "$RUN_STATE"
  start_run set
  expect_end "run during a check" "$script" 1
  grep -q "run: check-gui (process $check) is checking build/run" "$RUN_STATE/out" ||
    fail "run during a check: the script did not say why it refused: $(cat "$RUN_STATE/out")"
  [ -z "$(ls "$RUN_STATE" | grep -v '^out$')" ] || fail "run during a check: the script built or started: $(ls "$RUN_STATE")"
  end_all "$RUN_STATE"
else
  fail "run during a check: the check's driver did not start: $(cat "$check_state/out")"
fi
touch "$check_state/release"
await 20 gone "$check" || { fail "run during a check: the check did not end"; kill -KILL -- -"$check"; }
wait "$check"; status=$?
[ "$status" = 0 ] || fail "run during a check: the check ended with status $status: $(cat "$check_state/out")"
[ "$(cat "$customer_file")" = "QtLoadAllInst=1 his own" ] ||
  fail "run during a check: after the check config_user.ini holds '$(cat "$customer_file")'"
end_all "$check_state"

# A check killed outright with its programs holds no turn: scripts/run starts
# and first gives back the customer's preferences the check had set aside.
start_check 1
if await 20 has_file "$check_state/driver.pid"; then
  [ "$(cat "$customer_file")" = "QtLoadAllInst=0" ] || fail "killed check: the check did not run on the shipped preferences"
  kill -KILL -- -"$check"
  wait "$check" 2>/dev/null
  await 10 all_gone "$check_state" || fail "killed check: its programs outlived it"
  export RUN_STATE="$work/run-after-killed-check"
  mkdir -p "$RUN_STATE"
  start_run set
  if await 20 has_file "$RUN_STATE/second.pid"; then
    [ "$(cat "$RUN_STATE/first.config")" = "QtLoadAllInst=1 his own" ] ||
      fail "killed check: the program found config_user.ini holding '$(cat "$RUN_STATE/first.config")'"
    [ ! -e "$kept" ] || fail "killed check: the set-aside copy stayed"
  else
    fail "killed check: the run did not start the program: $(cat "$RUN_STATE/out")"
  fi
  touch "$RUN_STATE/release"
  expect_end "run after a killed check" "$script" 0
  end_all "$RUN_STATE"
else
  fail "killed check: the check's driver did not start: $(cat "$check_state/out")"
  kill -KILL -- -"$check" 2>/dev/null
fi
end_all "$check_state"

if [ $failures -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "RunSessionTest: all held"
