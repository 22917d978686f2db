#!/usr/bin/env bash
# Installs what VEK needs to build (only what is missing), gives the "vek.ini" of the Windows
# directory the default entries it lacks, then configures and
# builds one preset (default: dev), or the fuzz targets of the DXF reader and of the earlier
# program's file reader with clang (fuzz).
#   scripts/setup.sh [dev|release|asan|tsan|fuzz]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-dev}"

packages=(cmake ninja-build g++ pkg-config qt6-base-dev libsqlite3-dev libgtest-dev libgmock-dev
          libbenchmark-dev fonts-liberation2 hershey-fonts-data
          # The install test makes the Debian package (dpkg-shlibdeps) and checks it.
          dpkg-dev lintian desktop-file-utils
          # The print tests read the words of the PDF files they print.
          poppler-utils)
# The fuzz target is built with clang and linked with its fuzzing runtime.
[[ $preset == fuzz ]] && packages+=(clang libclang-rt-14-dev)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    sudo_cmd=()
    [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The Windows directory holds the program's "vek.ini" and the engine's "VEKA.INI". Its vek.ini
# gets the default entries it lacks, as the program's start gives them, and the contour plotter
# this build makes when it names none (the fuzz build makes none; without the entry the program
# takes the plotter installed beside it); an entry the user set is never replaced.
windir="${VEK_WINDOWS_DIR:-$HOME/.config/vek}"
source scripts/settings.sh
defaults=$(mktemp)
trap 'rm -f "$defaults"' EXIT
cp scripts/vek.ini "$defaults"
if [[ $preset != fuzz ]]; then
    printf '\n[NMPLOT]\nNMPlotExecutable=%s\n' \
        "$PWD/build/$preset/tools/contour-plotter/contour-plotter" >> "$defaults"
fi
vek_merge_settings "$defaults" "$windir/vek.ini"
echo "setup: $windir/vek.ini holds the default settings"

jobs="$(nproc)"
if [[ $preset == fuzz ]]; then
    for target in kxcad:build/fuzz import:build/fuzz-import; do
        CXX=clang++ cmake -S "tests/${target%%:*}/fuzz" -B "${target#*:}" -G Ninja \
            -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
        cmake --build "${target#*:}" -j "$jobs"
    done
    exit 0
fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
