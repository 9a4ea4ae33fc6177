#!/usr/bin/env bash
# Runs the shipped binary with flags that must work and flags that must fail: a failing case must
# exit non-zero by itself (not through a signal) and say what was wrong.
# Usage: flags.sh SIEGELINE WORK-DIR
set -uo pipefail
bin=$1 work=$2
rm -rf "$work" && mkdir -p "$work"
export ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen
failures=0

# expect_error MESSAGE-PATTERN ARGS...: a clear error, exit code 1-127, no abort.
expect_error() {
  local pattern=$1
  shift
  "$bin" "$@" >"$work/out.txt" 2>&1
  local code=$?
  if ((code == 0 || code >= 128)) || ! grep -Eq -- "$pattern" "$work/out.txt"; then
    echo "FAIL: '$*' exited $code, output:" && cat "$work/out.txt"
    failures=$((failures + 1))
  fi
}

data=(--data-dir "$work/data")
expect_error "--levels expects a whole number from 1 to 2147483647, got '99999999999'" \
  --headless --autoplay --levels 1-99999999999 "${data[@]}"
expect_error "--levels expects A-B with A <= B" --headless --autoplay --levels 10003-10002 "${data[@]}"
expect_error "--levels expects a whole number" --headless --autoplay --levels 10002- "${data[@]}"
expect_error "--frames expects a whole number from 0 to" --headless --frames 1e30 "${data[@]}"
expect_error "--frames expects a whole number from 0 to" --headless --frames -5 "${data[@]}"
expect_error "--seed expects a whole number from 0 to 18446744073709551615" \
  --headless --frames 1 --seed 18446744073709551616 "${data[@]}"
expect_error "--seed expects a whole number" --headless --frames 1 --seed -1 "${data[@]}"
expect_error "--data-dir expects a folder" --headless --frames 1 --data-dir ""
expect_error "--seeds expects a whole number from 1" --check-levels --seeds 0 --levels 10001 "${data[@]}"
expect_error "no level of the level table lies in 20000-20003" --headless --autoplay --levels 20000-20003 "${data[@]}"
expect_error "no level of the level table lies in 20000-20001" --check-levels --seeds 1 --levels 20000-20001 "${data[@]}"
expect_error "the screenshot $work/missing/shot.png could not be written" \
  --frames 2 --screenshot "$work/missing/shot.png" "${data[@]}"

# One level alone is a range of one.
if ! "$bin" --headless --autoplay --levels 10002 --seed 1 "${data[@]}" >"$work/one.txt" 2>"$work/one.log" ||
  [[ $(grep -Ec '^[0-9]+ ' "$work/one.txt") != 1 ]] || ! grep -Eq '^10002 ' "$work/one.txt"; then
  echo "FAIL: --levels 10002 did not play exactly level 10002:" && cat "$work/one.txt" "$work/one.log"
  failures=$((failures + 1))
fi
# A second game on the same data folder says so and leaves; the first plays on.
"$bin" --headless --frames 100000000 --data-dir "$work/shared" >"$work/first.log" 2>&1 &
first=$!
for _ in $(seq 300); do
  grep -q "start-up finished" "$work/first.log" && break
  sleep 0.1
done
expect_error "another instance of the game is already using the data folder $work/shared" \
  --headless --frames 1 --data-dir "$work/shared"
kill -0 "$first" 2>/dev/null || { echo "FAIL: the first game did not keep running" && failures=$((failures + 1)); }
kill "$first" 2>/dev/null
wait "$first" 2>/dev/null
exit $((failures > 0))
