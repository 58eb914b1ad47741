#!/usr/bin/env bash
# Runs clang-tidy (the rules in .clang-tidy) over all our own sources (the folders below; one that does not
# exist counts nothing), with the compile commands of a configured build, on every core. Prints each
# finding once (a header's finding shows up in every file that includes it), then the count per folder.
# Exits 1 when there is any finding or clang-tidy could not check a file, 0 when all is clean.
#
# Usage: tools/check-tidy.sh [build dir]   (default build/checks; configure it first: cmake --preset checks;
# the build must have the benchmarks on, as every preset but the sanitizers' has)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/checks}"
commands="$build/compile_commands.json"
folders=(engine render game autoplay desktop phone web tools bench)

if ! command -v clang-tidy >/dev/null; then
  echo "check-tidy: clang-tidy is not installed" >&2
  exit 2
fi
if [[ ! -f "$commands" ]]; then
  echo "check-tidy: $commands is missing; run: cmake --preset checks" >&2
  exit 2
fi

# The translation units of our folders, as the build compiles them (generated files live in the build
# dir and are not ours).
mapfile -t files < <(sed -n 's/^ *"file": *"\(.*\)",\{0,1\}$/\1/p' "$commands" |
  grep -E "^$root/($(IFS='|'; echo "${folders[*]}"))/" | sort -u)
if ((${#files[@]} == 0)); then
  echo "check-tidy: no sources of ${folders[*]} in $commands" >&2
  exit 2
fi

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
jobs="$(nproc)"

# One clang-tidy per file, all cores busy; a file that cannot be checked leaves a .failed marker.
printf '%s\n' "${files[@]}" | xargs -P "$jobs" -I{} sh -c '
  log="$2/$(printf "%s" "$3" | tr / _).log"
  clang-tidy -p "$1" --quiet --extra-arg=-Wno-unknown-warning-option "$3" >"$log" 2>&1 || touch "$log.failed"
' sh "$build" "$out" {}

# Findings: "path:line:col: warning|error: text [check]" lines, once each, paths relative to the root.
findings="$out/findings"
cat "$out"/*.log | grep -E '^/.*:[0-9]+:[0-9]+: (warning|error): ' | sed "s|^$root/||" | sort -u >"$findings" || true

cat "$findings"
total=0
for folder in "${folders[@]}"; do
  n="$(grep -c "^$folder/" "$findings" || true)"
  total=$((total + n))
  printf 'check-tidy: %-8s %d finding(s)\n' "$folder/" "$n"
done
other="$(grep -vcE "^($(IFS='|'; echo "${folders[*]}"))/" "$findings" || true)"
if ((other > 0)); then
  printf 'check-tidy: %-8s %d finding(s) in other files\n' "" "$other"
  total=$((total + other))
fi
failed=("$out"/*.failed)
if [[ -e "${failed[0]}" ]]; then
  echo "check-tidy: clang-tidy failed on ${#failed[@]} file(s); their output:" >&2
  for f in "${failed[@]}"; do cat "${f%.failed}" >&2; done
  exit 1
fi
echo "check-tidy: ${#files[@]} files, $total finding(s)"
((total == 0))
