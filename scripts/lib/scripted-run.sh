# What the scripted runs (scripts/check-*) share; sourced, not run.

# The build folder of a run: the first argument, else the one scripts/run
# and scripts/build fill. Sets `build` and `bin`, and stops with a message on
# the terminal when a program the run needs is not there.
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
}

# The last status line of a run; after a failure, the end of each driver's
# error output, so the cause shows on the terminal.
#   scripted_report <script name> <picture dir> <status>
scripted_report() {
  local name=$1 out=$2 status=$3
  if [ "$status" != 0 ]; then
    for f in "$out"/*.stderr; do
      [ -s "$f" ] || continue
      echo "$name: the end of $f:" >&2
      tail -n 5 "$f" >&2
    done
  fi
  echo "$name: pictures in $out (status $status)"
}
