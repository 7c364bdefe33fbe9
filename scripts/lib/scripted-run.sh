# What the scripted runs (scripts/check-*) and scripts/run share; sourced,
# not run.
#
# A run starts from the preferences the program ships with and gives the
# customer's own back when it ends, however it ends (scripted_build sets this
# up and installs scripted_cleanup as the EXIT trap).
#
# Runs of one build folder take turns, as they share the program folder the
# preferences are written in. Two locks beside bin/ hold the turns (flock(1):
# the kernel frees a lock with the last process that holds it, so a run that
# died holds no turn):
#   scripted-run.lock   the checks' queue: a check waits while another check
#                       of the folder runs;
#   program-folder.lock held exclusively by the check whose turn it is and
#                       shared by every scripts/run of the folder: a check
#                       refuses while scripts/run is up, whose copies of
#                       Korvane write the customer's preferences, and
#                       scripts/run refuses while a check runs.
# A run holds them on descriptors 8 and 9, which the programs it starts
# inherit unless started through scripted_exec_turnless: what a check starts
# itself keeps the turn until it has ended, as it still uses the folder.

# The files the program writes beside itself (the customer's preferences,
# chosen instruments, column choices: the USER_FILES of
# resources/CMakeLists.txt) that are present under folder $1, one a line,
# relative to it.
scripted_user_files() {
  local f
  for f in "$1"/config_user.ini "$1"/Setting/DIRUruvuvav.ini "$1"/List/*.ini; do
    [ -f "$f" ] && echo "${f#"$1"/}"
  done
  return 0
}

# Copies the user files of folder $1 into folder $2.
scripted_copy_user_files() {
  local f
  for f in $(scripted_user_files "$1"); do
    mkdir -p "$2/$(dirname "$f")"
    cp -p "$1/$f" "$2/$f"
  done
}

# The customer's user files go to $kept and the shipped ones (resources/)
# take their place in the program folder. A copy left by a run that could not
# give it back (killed outright) is given back first.
scripted_keep_preferences() {
  kept="$build/scripted-run-preferences"
  [ -d "$kept" ] && scripted_give_back_preferences
  rm -rf "$kept.new"; mkdir -p "$kept.new"
  scripted_copy_user_files "$bin" "$kept.new"
  mv "$kept.new" "$kept"
  scripted_shipped_preferences
}

# The program folder's user files are the shipped ones, whatever the run
# wrote into them so far.
scripted_shipped_preferences() {
  local f
  for f in $(scripted_user_files "$bin"); do rm -f "$bin/$f"; done
  scripted_copy_user_files resources "$bin"
}

# The program folder's user files are the customer's again: those the run
# wrote go, his own come back.
scripted_give_back_preferences() {
  [ -n "${kept:-}" ] && [ -d "$kept" ] || return 0
  local f
  for f in $(scripted_user_files "$bin"); do rm -f "$bin/$f"; done
  scripted_copy_user_files "$kept" "$bin"
  rm -rf "$kept"
}

# Ends the programs a run started: their ids in the array `pids`.
scripted_end_programs() {
  local p
  for p in "${pids[@]:-}"; do [ -n "$p" ] && kill "$p" 2>/dev/null || true; done
  return 0
}

# The EXIT trap of every check: ends the programs it started, gives the
# customer's preferences back and ends its turn.
scripted_cleanup() {
  scripted_end_programs
  scripted_give_back_preferences
  exec 8>&- 9>&-
}

# Runs a command in place of the (sub)shell without the descriptors that hold
# the run's turn, so the program never holds the turn for a run that ended.
#   scripted_exec_turnless <command> [argument]...
scripted_exec_turnless() {
  exec "$@" 8>&- 9>&-
}

# The build folder of a run: the first argument, else the one scripts/run
# and scripts/build fill. Sets `build` and `bin`, and stops with a message on
# the terminal when a program the run needs is not there. Then installs
# scripted_cleanup, takes the check's turn (waiting for another check of the
# folder, refusing while scripts/run of it is up) and keeps the customer's
# preferences.
#   scripted_build <script name> "<build dir argument>" <program>...
scripted_build() {
  local name=$1; shift
  build="${1:-build/run}"; shift
  bin="$build/bin"
  local missing=()
  for p in "$@"; do [ -x "$bin/$p" ] || missing+=("$p"); done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "$name: ${missing[*]} not found in $bin: build it first (scripts/build builds into" >&2
    echo "$name: build/run), or name the build folder that holds it as the first argument" >&2
    exit 1
  fi
  pids=()
  trap scripted_cleanup EXIT
  scripted_take_turn "$name"
  scripted_keep_preferences
}

# Who noted himself in turn lock $1: "<script name> (process <id>)", or the
# programs a run left running when that run has ended.
scripted_turn_holder() {
  local name="" holder=""
  read -r name holder <"$1" 2>/dev/null || true
  if [ -z "$holder" ]; then
    echo "another scripted run"
  elif kill -0 "$holder" 2>/dev/null; then
    echo "$name (process $holder)"
  else
    echo "the programs that $name (process $holder, ended) left running"
  fi
}

# A check's turn: waits while another check of this build folder runs, then
# refuses (exit 1, the customer's files untouched) while scripts/run of the
# folder is up. Held until scripted_cleanup ends it.
scripted_take_turn() {
  local queue="$build/scripted-run.lock" folder="$build/program-folder.lock"
  # Scripts of before these locks left a folder of that name behind.
  if [ -d "$queue" ]; then rm -rf "$queue"; fi
  exec 8>>"$queue"
  if ! flock -n -x 8; then
    echo "$1: waiting for $(scripted_turn_holder "$queue"), the other scripted run of $build, to end" >&2
    flock -x 8
  fi
  echo "$1 $$" >"$queue"
  exec 9>>"$folder"
  if ! flock -n -x 9; then
    echo "$1: scripts/run of $build is up, and its copies of Korvane keep the customer's preferences in $bin," >&2
    echo "$1: which a check sets aside while it runs: end it (its last window, or Ctrl+C), then start $1 again" >&2
    exit 1
  fi
  echo "$1 $$" >"$folder"
}

# The turn of scripts/run on build folder $1 (which it creates), shared with
# any other scripts/run of it and held until the script ends: refuses (exit 1,
# nothing built or started) while a check of the folder runs. Then gives the
# customer's preferences back where a check killed outright left them kept.
# Sets `build` and `bin`.
scripted_run_turn() {
  build=$1
  bin="$build/bin"
  mkdir -p "$build"
  local folder="$build/program-folder.lock"
  exec 9>>"$folder"
  if ! flock -n -s 9; then
    echo "run: $(scripted_turn_holder "$folder") is checking $build on the shipped preferences;" >&2
    echo "run: start scripts/run again once it has ended and given the customer's back" >&2
    exit 1
  fi
  kept="$build/scripted-run-preferences"
  scripted_give_back_preferences
}

# A virtual display for the run, WxH (default 1600x900) at 24 bits, on
# display number N (any free one when empty), with openbox on it when
# installed (bare Xvfb ignores maximising); both stay up until the run ends
# (in `pids`). Exports DISPLAY and unsets QT_QPA_PLATFORM. Stops the run
# with a message when the display does not come up within 10 seconds.
#   scripted_display <script name> "<N>" [WxH]
scripted_display() {
  local name=$1 number=$2 size=${3:-1600x900} ready server i
  ready="$(mktemp)"
  # Xvfb writes the display's number to the file once it takes connections.
  scripted_exec_turnless Xvfb ${number:+":$number"} -displayfd 3 -screen 0 "${size}x24" -nolisten tcp \
    3>"$ready" </dev/null >/dev/null 2>&1 &
  server=$!
  pids+=("$server")
  for ((i = 0; i < 100; i++)); do
    [ -s "$ready" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  number="$(head -n 1 "$ready" 2>/dev/null || true)"
  rm -f "$ready"
  if [ -z "$number" ]; then
    echo "$name: Xvfb did not start${2:+ on display :$2 (is it taken?)}" >&2
    exit 1
  fi
  export DISPLAY=":$number"
  unset QT_QPA_PLATFORM
  if command -v openbox >/dev/null; then
    scripted_exec_turnless openbox </dev/null >/dev/null 2>&1 &
    pids+=($!)
    sleep 1
  else
    echo "$name: no window manager (scripts/setup installs openbox)" >&2
  fi
}

# Starts the bank-server stand-in from $bin (in `pids`, its id in `standin`)
# with certificates for the authentication link (made once, when there are
# none, never committed): the stand-in keeps its key, the library beside
# the program gets server.crt and client.pfx. Its output goes to the file
# given, else to the terminal.
#   scripted_standin [log file]
scripted_standin() {
  local certs="$bin/bankserver_data/certs"
  [ -f "$certs/client.pfx" ] || scripts/make-certs "$certs" >/dev/null
  cp "$certs/server.crt" "$certs/client.pfx" "$bin/"
  if [ -n "${1:-}" ]; then
    (cd "$bin" && scripted_exec_turnless ./bankserver) </dev/null >"$1" 2>&1 &
  else
    (cd "$bin" && scripted_exec_turnless ./bankserver) </dev/null &
  fi
  standin=$!
  pids+=("$standin")
  sleep 1
}

# The end of a run's output; after a failure, the end of each driver's error
# output, then the failed checks of every driver, so they are the last lines
# on the terminal.
#   scripted_report <script name> <picture dir> <status>
scripted_report() {
  local name=$1 out=$2 status=$3 f
  if [ "$status" != 0 ]; then
    while read -r f; do
      [ -s "$f" ] || continue
      echo "$name: the end of $f:" >&2
      tail -n 5 "$f" >&2
    done < <(find "$out" -name '*.stderr' | sort)
  fi
  echo "$name: pictures in $out (status $status)"
  [ "$status" != 0 ] || return 0
  local failed
  failed="$(cd "$out" && grep -r --include='*.log' '^CHECK FAIL' . | sed 's|^\./||' | sort -s -t: -k1,1 || true)"
  if [ -n "$failed" ]; then
    echo "$name: failed checks:"
    echo "$failed"
  fi
}
