#!/usr/bin/env bash
# scripts/run on a made-up tree whose build does nothing and whose programs
# are stubs: the program starts itself again detached and ends, as "注销"
# does. The stand-in (and, without a display, Xvfb and openbox) must stay up
# while the second copy runs and be gone once it has ended; SIGTERM to the
# script and Ctrl+C (SIGINT to its process group) end the second copy too.
#   RunSessionTest.sh <source tree> <work dir>
set -uo pipefail
set -m  # each run in a process group of its own, as a terminal starts it
root=$1 work=$2
rm -rf "$work"; mkdir -p "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

tree="$work/tree" stubs="$work/stubs"
bin="$tree/build/run/bin"
mkdir -p "$tree/scripts/lib" "$bin/bankserver_data/certs" "$stubs"
cp "$root/scripts/run" "$tree/scripts/"
cp "$root"/scripts/lib/*.sh "$tree/scripts/lib/"
printf '#!/bin/sh\nexit 0\n' >"$tree/scripts/build"; chmod +x "$tree/scripts/build"
touch "$bin/bankserver_data/certs/server.crt" "$bin/bankserver_data/certs/client.pfx"
stub() { # <file> <body>: a bash script
  printf '#!/usr/bin/env bash\n%s\n' "$2" >"$1"
  chmod +x "$1"
}
# The stubs note their process ids (and the program its display) in
# $RUN_STATE and live until they are ended, the second copy of the program
# until the file "release" appears (at most 60 seconds).
stub "$bin/bankserver" 'echo $$ >"$RUN_STATE/standin.pid"; exec sleep 120'
stub "$bin/Korvane" '
if [ ! -e "$RUN_STATE/first.pid" ]; then
  echo $$ >"$RUN_STATE/first.pid"
  setsid -f "$0" </dev/null >/dev/null 2>&1
  exit 0
fi
echo "${DISPLAY:-}" >"$RUN_STATE/second.display"
echo $$ >"$RUN_STATE/second.pid"
for ((i = 0; i < 600; i++)); do [ -e "$RUN_STATE/release" ] && exit 0; sleep 0.1; done
exit 1'
stub "$stubs/Xvfb" '
echo $$ >"$RUN_STATE/xvfb.pid"
prev=""
for a; do [ "$prev" = -displayfd ] && echo 170 >&"$a"; prev=$a; done
exec sleep 120'
stub "$stubs/openbox" 'echo $$ >"$RUN_STATE/openbox.pid"; exec sleep 120'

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

# <case> <display: set|none> <end: release|term|interrupt> <status>
run_case() {
  local name=$1 display=$2 end=$3 want=$4 script status p
  export RUN_STATE="$work/$name"
  mkdir -p "$RUN_STATE"
  local programs=(standin)
  if [ "$display" = set ]; then
    DISPLAY=:170 PATH="$stubs:$PATH" bash "$tree/scripts/run" >"$RUN_STATE/out" 2>&1 &
  else
    programs+=(xvfb openbox)
    env -u DISPLAY -u WAYLAND_DISPLAY PATH="$stubs:$PATH" bash "$tree/scripts/run" >"$RUN_STATE/out" 2>&1 &
  fi
  script=$!
  if ! await 20 has_file "$RUN_STATE/second.pid"; then
    fail "$name: the program's second copy did not start: $(cat "$RUN_STATE/out")"
    touch "$RUN_STATE/release"
    kill -- -"$script" 2>/dev/null
    return
  fi
  await 5 gone "$(pid_of first)" || fail "$name: the first copy did not end"
  [ "$(cat "$RUN_STATE/second.display")" = :170 ] || fail "$name: the second copy saw display '$(cat "$RUN_STATE/second.display")'"
  sleep 1  # the script has had time to take the first copy's end for the session's
  alive "$script" || fail "$name: the script ended with the first copy"
  for p in "${programs[@]}"; do
    alive "$(pid_of "$p")" || fail "$name: $p did not outlive the first copy"
  done
  case "$end" in
    release) touch "$RUN_STATE/release" ;;
    term) kill -TERM "$script" ;;
    interrupt) kill -INT -- -"$script" ;;
  esac
  await 20 gone "$script" || { fail "$name: the script did not end"; kill -KILL "$script"; }
  wait "$script"; status=$?
  [ "$status" = "$want" ] || fail "$name: the script ended with status $status, not $want: $(cat "$RUN_STATE/out")"
  for p in second "${programs[@]}"; do
    await 10 gone "$(pid_of "$p")" || { fail "$name: $p outlived the session"; kill "$(pid_of "$p")"; }
  done
}

run_case logout-on-display set release 0
run_case logout-on-xvfb none release 0
run_case terminated none term 143
run_case interrupted none interrupt 130

if [ $failures -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "RunSessionTest: all held"
