#!/usr/bin/env bash
# Runs clang-tidy (the rules in .clang-tidy) over all our own sources (the folders below; one that does not
# exist counts nothing), with the compile commands of a configured build, on every core. Prints each
# finding once (a header's finding shows up in every file that includes it), then the count per folder.
# Exits 1 when there is any finding or clang-tidy could not check a file, 0 when all is clean.
#
# The browser's sources (web/ and engine/src/web/) compile only with emscripten: they are checked with the
# web page's sub-build's compile commands (<build dir>/web-wasm), emcc's driver turned into clang's own
# flags for the same target and sysroot.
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

# The browser's sources, from the web page's sub-build: em++ in its commands becomes clang++ with the flags
# em++ hands its clang (target, sysroot, defines; its -mllvm code generation options left out).
web_build="$build/web-wasm"
web_db="$out/web-db"
web_files=()
if [[ -f "$web_build/compile_commands.json" ]]; then
  if ! command -v em++ >/dev/null; then
    echo "check-tidy: em++ is not installed; it is needed for the web page's sources" >&2
    exit 2
  fi
  em_flags="$(NODE_PATH=/usr/share/nodejs em++ -v -E -x c++ /dev/null -o /dev/null 2>&1 |
    sed -n 's/^ *"[^"]*clang++[^"]*" //p' | head -1 |
    sed -e 's| -v -E -x c++ /dev/null -o /dev/null||' -e 's/-mllvm [^ ]*//g' -e 's/-target /--target=/')"
  if [[ "$em_flags" != *--target=wasm32* ]]; then
    echo "check-tidy: cannot read em++'s clang flags" >&2
    exit 2
  fi
  mkdir -p "$web_db"
  sed "s|\"command\": \"[^ \"]*em++ |\"command\": \"clang++ $em_flags |" "$web_build/compile_commands.json" \
    >"$web_db/compile_commands.json"
  mapfile -t web_files < <(sed -n 's/^ *"file": *"\(.*\)",\{0,1\}$/\1/p' "$web_db/compile_commands.json" |
    grep -E "^$root/(web|engine/src/web)/" | sort -u)
  if ((${#web_files[@]} == 0)); then
    echo "check-tidy: no sources of web/ or engine/src/web/ in $web_build/compile_commands.json" >&2
    exit 2
  fi
elif [[ -d "$web_build" ]]; then
  echo "check-tidy: $web_build/compile_commands.json is missing; build the web page first" >&2
  exit 2
else
  echo "check-tidy: no web page in $build (emscripten not installed or ICECREAM_BUILD_WEB off): web/ not checked"
fi

# One clang-tidy per file, all cores busy; a file that cannot be checked leaves a .failed marker.
tidy_all() {
  xargs -P "$jobs" -I{} sh -c '
    log="$2/$(printf "%s" "$3" | tr / _).log"
    clang-tidy -p "$1" --quiet --extra-arg=-Wno-unknown-warning-option "$3" >"$log" 2>&1 || touch "$log.failed"
  ' sh "$1" "$out" {}
}
printf '%s\n' "${files[@]}" | tidy_all "$build"
if ((${#web_files[@]} > 0)); then
  printf '%s\n' "${web_files[@]}" | tidy_all "$web_db"
fi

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
echo "check-tidy: ${#files[@]} files and ${#web_files[@]} of the browser's, $total finding(s)"
((total == 0))
