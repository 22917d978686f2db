#!/usr/bin/env bash
# Sets up, builds and runs every test of one preset (default: dev).
#   scripts/test.sh [dev|asan|release|tsan] (tsan: the calculation's tests under the thread sanitizer)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-dev}"
scripts/setup.sh "$preset"
ctest --preset "$preset" -j "$(nproc)"
