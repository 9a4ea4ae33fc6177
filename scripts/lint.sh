#!/usr/bin/env bash
# Format check (clang-format) and naming check (clang-tidy) of the C++ files
# changed by the last commit, or of the files given as arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git diff --name-only --diff-filter=AM HEAD~1 2>/dev/null | grep -E '\.(cpp|h)$' || true)
fi
[ ${#files[@]} -eq 0 ] && { echo "lint: no changed C++ files"; exit 0; }

clang-format --dry-run --Werror "${files[@]}"

if [ -f build/release/compile_commands.json ]; then
  sources=()
  for f in "${files[@]}"; do
    # Only files of the release build have compile commands; fuzz targets need clang's fuzzer build.
    case "$f" in fuzz/*) ;; *.cpp) sources+=("$f") ;; esac
  done
  if [ ${#sources[@]} -gt 0 ]; then
    printf '%s\n' "${sources[@]}" |
      xargs -P "$(nproc)" -n 4 clang-tidy -p build/release --quiet --extra-arg=-w 2>/dev/null
  fi
fi
echo "lint: ${#files[@]} files clean"
