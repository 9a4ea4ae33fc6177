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

# shellcheck source=tests/e2e/collector.sh
source "$(dirname "$0")/collector.sh"
start_collector
# A short batch interval so that a run of a few seconds of wall time sees a delivered batch.
sed -i 's/"AnalyticsSendInterval": [0-9.]*/"AnalyticsSendInterval": 2/' "$work/settings.json"

ALSOFT_DRIVERS=null "$game" --headless --frames 200000 --data-dir "$work/data" --settings "$work/settings.json" \
  >"$work/game.log" 2>&1

grep -q "获取网络时间完成" "$work/game.log" || { echo "no network time"; tail -20 "$work/game.log"; exit 1; }
grep -q "Register Success" "$work/game.log" || { echo "no registration"; tail -20 "$work/game.log"; exit 1; }
logins=$(collector_count "SELECT COUNT(*) FROM records WHERE interface_name = 'login'")
[ "$logins" = "1" ] || { echo "collector holds $logins login records, expected 1"; exit 1; }
echo "analytics e2e: network time, registration and one login record delivered"
