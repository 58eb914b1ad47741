#!/bin/sh
# Runs one fuzz target for a few seconds on a scratch copy of its seed corpus (the seeds in the repository
# are never written to). Usage: run-smoke.sh FUZZER SEED_DIR SECONDS [LIBFUZZER_FLAG...]
# Exit status: the fuzzer's (0 when no input crashed it); a crashing input is kept in the scratch folder,
# whose name is printed.
set -eu
fuzzer=$1
seeds=$2
seconds=$3
shift 3
work=$(mktemp -d "${TMPDIR:-/tmp}/icecream-fuzz.XXXXXX")
mkdir -p "$work/corpus"
cp "$seeds"/* "$work/corpus/"
echo "fuzzing $(basename "$fuzzer") for ${seconds}s in $work"
cd "$work"
status=0
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/" "$@" corpus || status=$?
if [ "$status" -eq 0 ]; then rm -rf "$work"; fi
exit "$status"
