#!/usr/bin/env bash
# Every battle a run records replays headless to the row that battle had.
# Usage: replay_recorded.sh SIEGELINE WORK-DIR autoplay LEVELS SEED
#        replay_recorded.sh SIEGELINE WORK-DIR automation STEPS-FILE SEED   (played in a window)
# With autoplay, a level won on its first try is one battle, so its autoplay row must come back
# unchanged; every other replay must reproduce its own recorded result.
set -euo pipefail
bin=$1 work=$2 mode=$3 what=$4 seed=$5
rm -rf "$work" && mkdir -p "$work"
export ALSOFT_DRIVERS=null
if [[ $mode == autoplay ]]; then
  "$bin" --headless --autoplay --levels "$what" --seed "$seed" --data-dir "$work/data" >"$work/autoplay.txt" 2>"$work/log.txt"
else
  "$bin" --seed "$seed" --log-level warning --data-dir "$work/data" --automation "$what" \
    --automation-out "$work/shots" 2>"$work/log.txt"
fi
shopt -s nullglob
replays=("$work"/data/replays/*.replay)
((${#replays[@]} > 0)) || { echo "no replay was recorded"; exit 1; }
failed=0
for file in "${replays[@]}"; do
  if ! "$bin" --headless --log-level warning --replay "$file" --data-dir "$work/replayed" >"$work/row.txt" 2>"$work/err.txt"; then
    echo "$(basename "$file") does not replay: $(cat "$work/err.txt")"
    failed=1
    continue
  fi
  recorded=$(awk '$1 == "result" {print $2}' "$file")
  row=$(tail -n 1 "$work/row.txt")
  [[ $(awk '{print $2}' <<<"$row") == "$recorded" ]] || { echo "$(basename "$file"): $row, recorded $recorded"; failed=1; }
  if [[ $mode == autoplay ]]; then
    level=$(awk '{print $1}' <<<"$row")
    tries=$(ls "$work"/data/replays/*-level"$level".replay | wc -l)
    if ((tries == 1)); then
      expected=$(awk -v l="$level" '$1 == l' "$work/autoplay.txt")
      [[ $row == "$expected" ]] || { echo "level $level replayed as"; echo "$row"; echo "autoplay had"; echo "$expected"; failed=1; }
    fi
  fi
done
echo "${#replays[@]} replays checked"
exit $failed
