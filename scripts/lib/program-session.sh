# The program's session under scripts/run; sourced, not run.
#
# "注销" closes the main window and starts the program again, detached (a
# session of its own whose parent is not the script), so the script cannot
# wait for it as its child. Every copy of one session carries the mark
# KORVANE_RUN_ID=<the session's id> in its environment, which the copies it
# starts inherit; the session lasts while any process with the mark lives
# (/proc/<pid>/environ; Linux only).

# Starts program $2 in folder $1 with the arguments after them as the first
# copy of a new session: sets `session_id` and `session_first` (its process
# id).
#   session_start <folder> <program> [argument]...
session_start() {
  local folder=$1
  shift
  session_id="$$-$(date +%s%N)"
  (cd "$folder" && KORVANE_RUN_ID="$session_id" exec "$@") &
  session_first=$!
}

# The process ids of the session's live copies, one a line.
session_processes() {
  [ -n "${session_id:-}" ] || return 0
  grep -lzxF "KORVANE_RUN_ID=$session_id" /proc/[0-9]*/environ 2>/dev/null |
    sed 's|^/proc/\([0-9]*\)/environ$|\1|' || true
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
# to (SIGKILL) after 5 seconds.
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
