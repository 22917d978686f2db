#!/usr/bin/env bash
# Sets up, builds and starts VEK.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh dev
program=build/dev/src/app/vek
if [[ -x "$program" ]]; then
    exec "$program" "$@"
fi
echo "VEK did not build: $program is missing." >&2
exit 1
