# Shared by the end-to-end scripts that play against the dev-services collector.
# Source it after setting $services (the dev-services binary) and $work (an empty
# folder), then:
#   start_collector [ARGS...]    starts dev-services on a free loopback port with the
#                                collector in $work/collector.db and the game's
#                                settings in $work/settings.json; stops it on exit
#   collector_count SQL          prints the first column of the query's first row

start_collector() {
  "$services" --host 127.0.0.1 --port 0 --database "$work/collector.db" --port-file "$work/port" \
    --write-settings "$work/settings.json" "$@" >"$work/services.log" 2>&1 &
  services_pid=$!
  trap 'kill "$services_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 100); do
    [ -s "$work/port" ] && [ -s "$work/settings.json" ] && break
    sleep 0.05
  done
  [ -s "$work/settings.json" ] || { echo "dev-services did not start"; cat "$work/services.log"; exit 1; }
}

collector_count() {
  python3 -c "import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute(sys.argv[2]).fetchone()[0])" \
    "$work/collector.db" "$1"
}
