# Sourced by the session and bench scripts: starts "$bin/vantorq-server" on a free
# UDP port of 127.0.0.1 (a random one, tried again when it is taken), never a
# well-known one. Usage: start_room_server LOG MAX_SECONDS [more server options];
# sets server_port and server_pid, or returns 1.
start_room_server() {
  local log="$1" seconds="$2" candidate pid
  shift 2
  for _ in 1 2 3 4 5; do
    candidate=$((20000 + RANDOM % 40000))
    "$bin/vantorq-server/vantorq-server" --config config/server.json --address 127.0.0.1 --port "$candidate" \
      --max-seconds "$seconds" --stats-seconds 0 "$@" > /dev/null 2> "$log" &
    pid=$!
    sleep 0.5
    if kill -0 "$pid" 2>/dev/null; then
      server_port="$candidate"
      server_pid="$pid"
      return 0
    fi
  done
  return 1
}
