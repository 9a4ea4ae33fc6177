#!/usr/bin/env bash
# Plays one stored case headless and compares the result table with the stored one.
# Usage: run.sh SIEGELINE CASE-FILE [WORK-DIR]; a case file is named levels-A-B-seed-N.txt.
set -euo pipefail
bin=$1 expected=$2 work=${3:-$(mktemp -d)}
name=$(basename "$expected" .txt)
[[ $name =~ ^levels-([0-9]+)-([0-9]+)-seed-([0-9]+)$ ]] || { echo "run.sh: bad case name $name"; exit 2; }
rm -rf "$work/$name" && mkdir -p "$work/$name"
ALSOFT_DRIVERS=null "$bin" --headless --autoplay --levels "${BASH_REMATCH[1]}-${BASH_REMATCH[2]}" \
  --seed "${BASH_REMATCH[3]}" --data-dir "$work/$name/data" >"$work/$name/actual.txt" 2>"$work/$name/log.txt"
diff -u "$expected" "$work/$name/actual.txt"
