#!/usr/bin/env bash
# Format check (clang-format) of every C++ file of the tree, the layer check
# (scripts/check-layers), and naming check (clang-tidy) of the C++ files changed
# by the last commit, or of the files given.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git diff --name-only --diff-filter=AM HEAD~1 2>/dev/null | grep -E '\.(cpp|h)$' || true)
fi

# The whole tree, not only the changed files, so a file that slipped through once cannot stay unformatted.
git ls-files -z '*.cpp' '*.h' | xargs -0 -P "$(nproc)" -n 32 clang-format --dry-run --Werror
# No include runs back up a floor of cmake/layers.txt.
python3 scripts/check-layers
[ ${#files[@]} -eq 0 ] && { echo "lint: tree formatted; no changed C++ files"; exit 0; }

if [ -f build/release/compile_commands.json ]; then
  sources=()
  for f in "${files[@]}"; do
    # Only files of the release build have compile commands; fuzz targets need clang's fuzzer
    # build and the browser's own files the web build.
    case "$f" in fuzz/* | app/web/* | */platform/web/* | bench/web/*) ;; *.cpp) sources+=("$f") ;; esac
  done
  if [ ${#sources[@]} -gt 0 ]; then
    printf '%s\n' "${sources[@]}" |
      xargs -P "$(nproc)" -n 4 clang-tidy -p build/release --quiet --extra-arg=-w 2>/dev/null
  fi
fi
echo "lint: ${#files[@]} files clean"
