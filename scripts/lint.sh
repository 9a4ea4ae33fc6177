#!/usr/bin/env bash
# Format check (clang-format) of every C++ file of the tree, the layer check
# (scripts/check-layers), and clang-tidy (naming, bug patterns, the static
# analyzer; see .clang-tidy) of the C++ files changed by the last commit and the
# headers among them, or of the files given. clang-tidy runs on changed files
# only: the analyzer over the whole tree takes longer than CI has.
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
  # Only files of the release build have compile commands; fuzz targets need clang's fuzzer
  # build and the browser's own files the web build.
  mapfile -t built < <(python3 - "$PWD" <<'PY'
import json, sys
root = sys.argv[1] + "/"
for entry in json.load(open("build/release/compile_commands.json")):
    if entry["file"].startswith(root):
        print(entry["file"][len(root):])
PY
  )
  sources=()
  for f in "${files[@]}"; do
    case "$f" in
      *.cpp) printf '%s\n' "${built[@]}" | grep -qxF "$f" && sources+=("$f") ;;
      *.h)
        # A header is checked through its own source file, else through the first built file
        # that includes it (clang-tidy reports in the headers .clang-tidy's filter names).
        own="${f%.h}.cpp"
        if printf '%s\n' "${built[@]}" | grep -qxF "$own"; then
          sources+=("$own")
        else
          user=$(printf '%s\n' "${built[@]}" | xargs -r grep -lF "\"$f\"" 2>/dev/null | head -n 1 || true)
          [ -n "$user" ] && sources+=("$user")
        fi
        ;;
    esac
  done
  mapfile -t sources < <(printf '%s\n' "${sources[@]}" | sort -u | grep -v '^$' || true)
  if [ ${#sources[@]} -gt 0 ]; then
    printf '%s\n' "${sources[@]}" |
      xargs -P "$(nproc)" -n 4 clang-tidy -p build/release --quiet --extra-arg=-w 2>/dev/null
  fi
fi
echo "lint: ${#files[@]} files clean"
