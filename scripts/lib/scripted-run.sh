# What the scripted runs (scripts/check-*) share; sourced, not run.
#
# A run starts from the preferences the program ships with and gives the
# customer's own back when it ends, however it ends (scripted_build sets this
# up and installs scripted_cleanup as the EXIT trap). Runs of one build folder
# take turns: they share the program folder the preferences are written in.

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

# The EXIT trap of every run: ends the programs it started (their ids in the
# array `pids`), gives the customer's preferences back and ends its turn.
scripted_cleanup() {
  local p
  for p in "${pids[@]:-}"; do [ -n "$p" ] && kill "$p" 2>/dev/null || true; done
  scripted_give_back_preferences
  if [ -n "${lock_taken:-}" ]; then rm -rf "$lock"; fi
}

# The build folder of a run: the first argument, else the one scripts/run
# and scripts/build fill. Sets `build` and `bin`, and stops with a message on
# the terminal when a program the run needs is not there. Then waits for any
# other run of the same build folder, keeps the customer's preferences and
# installs scripted_cleanup.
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

# Waits while another run of this build folder holds its turn (a folder
# holding that run's process id; a run that died without ending its turn
# loses it), then takes the turn until scripted_cleanup ends it.
scripted_take_turn() {
  lock="$build/scripted-run.lock"
  local holder said=""
  while ! mkdir "$lock" 2>/dev/null; do
    holder="$(cat "$lock/pid" 2>/dev/null || true)"
    if [ -n "$holder" ] && ! kill -0 "$holder" 2>/dev/null; then
      rm -rf "$lock"
      continue
    fi
    if [ -z "$said" ]; then
      echo "$1: waiting for the other scripted run of $build${holder:+ (process $holder)} to end" >&2
      said=1
    fi
    sleep 1
  done
  echo $$ >"$lock/pid"
  lock_taken=1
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
