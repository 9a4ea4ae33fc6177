#!/usr/bin/env bash
# The headless demo of scripts/play: dev-services on loopback, the bot plays a
# level with the generated settings, and the collector must then hold the
# run's records (its login and the level's start and finish), each once.
# Usage: demo_delivers.sh <siegeline> <dev-services> <work dir>
set -euo pipefail
game="$1"
services="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work"

# shellcheck source=tests/e2e/collector.sh
source "$(dirname "$0")/collector.sh"
start_collector

ALSOFT_DRIVERS=null "$game" --headless --autoplay --levels 10001-10001 --seed 1 --data-dir "$work/data" \
  --settings "$work/settings.json" >"$work/game.log" 2>&1

logins=$(collector_count "SELECT COUNT(*) FROM records WHERE interface_name = 'login'")
finished=$(collector_count "SELECT COUNT(*) FROM records WHERE body LIKE '%\"EventName\":\"FinishLevel\"%' AND body LIKE '%\"Value1\":\"10001\"%'")
copies=$(collector_count "SELECT COUNT(*) - COUNT(DISTINCT record_id) FROM records")
[ "$logins" = "1" ] || { echo "collector holds $logins login records, expected 1"; tail -20 "$work/game.log"; exit 1; }
[ "$finished" = "1" ] || { echo "collector holds $finished finish records of level 10001, expected 1"; exit 1; }
[ "$copies" = "0" ] || { echo "collector holds $copies copies"; exit 1; }
echo "demo e2e: $(collector_count 'SELECT COUNT(*) FROM records') records delivered, each once"
