#!/usr/bin/env bash
# Builds the DXF reader's fuzz target with clang and runs it for a bounded time over the
# corpus (default 60 seconds). New inputs it finds stay in a scratch corpus; a crash leaves its
# input as crash-* in the scratch directory, to be fixed and kept in regressions/.
#   tests/kxcad/fuzz/run.sh [seconds]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
seconds="${1:-60}"
for p in clang libclang-rt-14-dev; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        sudo_cmd=()
        [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
        "${sudo_cmd[@]}" apt-get update -qq
        DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev
        break
    fi
done
build="$here/../../../build/fuzz"
scratch="$build/work"
mkdir -p "$scratch/corpus"
CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"
# The library's message files go to the scratch directory, not the work tree.
export KXLINK="$scratch"
cd "$scratch"
"$build/dxf_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -dict="$here/dxf.dict" corpus "$here/corpus" "$here/regressions"
