#!/usr/bin/env bash
# Builds the fuzz target of the reader of the earlier program's input files with clang
# (scripts/setup.sh fuzz) and runs it for a bounded time over the corpus (default 60 seconds); CI
# runs it. New inputs it finds stay in a scratch corpus; a crash leaves its input as crash-* in
# the scratch directory, to be fixed and kept in regressions/, and fails the run.
#   tests/import/fuzz/run.sh [seconds]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../../.." && pwd)"
seconds="${1:-60}"
"$repo/scripts/setup.sh" fuzz
build="$repo/build/fuzz-import"
mkdir -p "$build/work/corpus"
cd "$build/work"
"$build/kelv_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -dict="$here/kelv.dict" corpus "$here/corpus" "$here/regressions"
