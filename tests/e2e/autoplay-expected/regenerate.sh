#!/usr/bin/env bash
# Rewrites every stored result table from the given build (default build/release/siegeline).
# Only for a change meant to alter battle results; commit the new tables on their own and say why.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-$here/../../../build/release/siegeline}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for ranges in 10001-10012 10040-10046; do
  for seed in 1 7 42; do
    out=$here/levels-$ranges-seed-$seed.txt
    ALSOFT_DRIVERS=null "$bin" --headless --autoplay --levels "$ranges" --seed "$seed" \
      --data-dir "$work/$ranges-$seed" >"$out" 2>/dev/null
    echo "wrote $out"
  done
done
