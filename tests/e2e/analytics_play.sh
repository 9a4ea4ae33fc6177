#!/usr/bin/env bash
# The shipped game against the dev-services binary on loopback: the headless
# game must get the network time, register and deliver its login record, and
# the collector must hold it once with a valid signature.
# Usage: analytics_play.sh <siegeline> <dev-services> <work dir>
set -euo pipefail
game="$1"
services="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work"

"$services" --port 0 --database "$work/collector.db" --port-file "$work/port" \
  --write-settings "$work/settings.json" >"$work/services.log" 2>&1 &
services_pid=$!
trap 'kill "$services_pid" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  [ -s "$work/port" ] && [ -s "$work/settings.json" ] && break
  sleep 0.05
done
[ -s "$work/settings.json" ] || { echo "dev-services did not start"; cat "$work/services.log"; exit 1; }
# A short batch interval so that a run of a few seconds of wall time sees a delivered batch.
sed -i 's/"AnalyticsSendInterval": [0-9.]*/"AnalyticsSendInterval": 2/' "$work/settings.json"

ALSOFT_DRIVERS=null "$game" --headless --frames 200000 --data-dir "$work/data" --settings "$work/settings.json" \
  >"$work/game.log" 2>&1

grep -q "获取网络时间完成" "$work/game.log" || { echo "no network time"; tail -20 "$work/game.log"; exit 1; }
grep -q "Register Success" "$work/game.log" || { echo "no registration"; tail -20 "$work/game.log"; exit 1; }
logins=$(sqlite3 "$work/collector.db" "SELECT COUNT(*) FROM records WHERE interface_name = 'login'" 2>/dev/null ||
  python3 -c "import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute(\"SELECT COUNT(*) FROM records WHERE interface_name='login'\").fetchone()[0])" "$work/collector.db")
[ "$logins" = "1" ] || { echo "collector holds $logins login records, expected 1"; exit 1; }
echo "analytics e2e: network time, registration and one login record delivered"
