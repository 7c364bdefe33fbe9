# The program's session under scripts/run; sourced, not run, after
# scripted-run.sh.
#
# "注销" closes the main window and starts the program again, detached (a
# session of its own whose parent is not the script), so the script cannot
# wait for it as its child. Every copy of one session carries the mark
# KORVANE_RUN_ID=<the session's id> in its environment, which the copies it
# starts inherit, and so does everything else a copy starts: the help's
# viewer, the desktop's opener of a PDF and what it opens, the updater. The
# session is its copies of the program only: the processes with the mark
# whose executable is the session's program (/proc/<pid>/exe, also after a
# rebuild replaced the file; Linux only). What a copy opened is the
# customer's and lives on after the session.

# Starts program $2 in folder $1 with the arguments after them as the first
# copy of a new session: sets `session_id`, `session_program` (the program's
# path, links resolved) and `session_first` (its process id). The copies do
# not hold the run's turn, so what they open never holds it either.
#   session_start <folder> <program> [argument]...
session_start() {
  local folder=$1
  shift
  session_id="$$-$(date +%s%N)"
  session_program="$(cd "$folder" && realpath -e -- "$1")"
  (cd "$folder" && KORVANE_RUN_ID="$session_id" scripted_exec_turnless "$@") &
  session_first=$!
}

# The process ids of the session's live copies, one a line.
session_processes() {
  [ -n "${session_id:-}" ] || return 0
  local environ pid exe
  while IFS= read -r environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    exe="$(readlink "/proc/$pid/exe" 2>/dev/null)" || continue
    [ "${exe% (deleted)}" = "$session_program" ] && echo "$pid"
  done < <(grep -lzxF "KORVANE_RUN_ID=$session_id" /proc/[0-9]*/environ 2>/dev/null || true)
  return 0
}

# Waits until the last copy of the session has ended; returns the exit
# status of the first.
session_wait() {
  local status=0
  wait "$session_first" || status=$?
  while [ -n "$(session_processes)" ]; do sleep 0.3; done
  return "$status"
}

# Ends every copy of the session still running: asked first (SIGTERM), made
# to (SIGKILL) after 5 seconds. Nothing else the copies started is touched.
session_end() {
  local left i
  mapfile -t left < <(session_processes)
  [ ${#left[@]} -gt 0 ] || return 0
  kill "${left[@]}" 2>/dev/null || true
  for ((i = 0; i < 50; i++)); do
    mapfile -t left < <(session_processes)
    [ ${#left[@]} -gt 0 ] || return 0
    sleep 0.1
  done
  kill -KILL "${left[@]}" 2>/dev/null || true
}
