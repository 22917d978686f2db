#!/usr/bin/env bash
# The layer check: fails when a library under src/ includes a header of a library it may not use
# (a higher layer, or a neighbour it has no business with), links such a library, or uses Qt
# below the GUI.
#   scripts/check-layers.sh [ROOT]    (ROOT: the source tree, default this checkout)
#
# Layers, lowest first: platform < model (kxcad, nobject) < engine (acoustics, calcsnd, the
# calculations of parallel/ and contour/, the import/ readers) < document < drawing (kxdraw,
# scrnenty) < GUI libraries < app. kxdraw uses only the model half of the drawing library and
# gdi; nothing below the drawing layer includes it.
#
# A directory with a GUI half beside a plain one (parallel/, contour/, tables/, and platform/gdi
# with its QPainter back end) is split by target: a target that links Qt or a GUI platform
# library (owl, vbx, tablet, gdiqt) is the GUI half, the others the plain half. A header belongs
# to the target that compiles the .cpp of the same name, else to the plain half.
set -euo pipefail
root="$(cd "${1:-$(dirname "$0")/..}" && pwd)"
src="$root/src"

# ---- the rules: unit, whether it may use Qt, the units it may include besides itself ----------
declare -A ALLOW QT
rule() { QT[$1]=$2; ALLOW[$1]=" $3 "; }

platform_base="platform/core platform/db platform/docview platform/gdi resources"
platform_gui="$platform_base platform/gdi:qt platform/owl platform/vbx platform/tablet"
model="kxcad nobject platform/core platform/db resources"
engine="acoustics calcsnd import parallel contour $model"
below_drawing="document $engine platform/docview"
below_gui="scrnenty kxdraw tables platform/gdi $below_drawing"
gui="views dialogs tables:gui parallel:gui contour:gui"

# The program's texts and templates are data just above platform/core, for every library.
rule platform/core no ""
rule resources no "platform/core"
rule platform/db no "platform/core resources"
rule platform/docview no "platform/core resources"
rule platform/gdi no "platform/core resources"
rule platform/gdi:qt yes "platform/gdi platform/core resources"
rule platform/owl yes "$platform_base platform/gdi:qt"
rule platform/vbx yes "$platform_base platform/gdi:qt platform/owl"
rule platform/tablet yes "$platform_base platform/gdi:qt platform/owl"
rule kxcad no "platform/core platform/db resources"
rule nobject no "kxcad platform/core platform/db resources"
rule acoustics no "$model"
rule calcsnd no "acoustics $model"
rule import no "calcsnd acoustics $model"
rule parallel no "calcsnd acoustics $model"
rule contour no "calcsnd acoustics $model"
rule document no "$engine platform/docview"
rule kxdraw no "kxcad platform/gdi platform/core resources"
rule scrnenty no "kxdraw platform/gdi $below_drawing"
rule tables no "scrnenty kxdraw platform/gdi $below_drawing"
for u in $gui; do rule "$u" yes "$gui $below_gui $platform_gui"; done
rule app yes "$gui $below_gui $platform_gui"

# Directories (relative to src/) with a GUI half, and the name of that half.
declare -A SPLIT=([parallel]=parallel:gui [contour]=contour:gui [tables]=tables:gui
                  [platform/gdi]=platform/gdi:qt)
DIRS=()
for u in "${!QT[@]}"; do [[ $u == *:* ]] || DIRS+=("$u"); done
# Longest first, so that platform/core is found before a shorter prefix could be.
mapfile -t DIRS < <(printf '%s\n' "${DIRS[@]}" | awk '{ print length, $0 }' | sort -rn | cut -d' ' -f2-)

failures=0
fail() {
    echo "check-layers: $*" >&2
    failures=$((failures + 1))
}

# The directory (a key of the rules) that a path relative to src/ lies in, or nothing, in REPLY.
dir_of() {
    local d
    REPLY=""
    for d in "${DIRS[@]}"; do
        if [[ $1 == "$d"/* ]]; then
            REPLY="$d"
            return
        fi
    done
}

# ---- the targets: name, directory, half, sources and links, read from the CMake files ---------
declare -A TARGET_UNIT SOURCE_UNIT TARGET_LINKS TARGET_FILE
while IFS= read -r cm; do
    rel="${cm#"$src"/}"
    dir="$(dirname "$rel")"
    dir_of "$rel"
    owner="$REPLY"
    if [[ -z $owner ]]; then
        fail "src/$dir has no place in the layer check (add a rule to scripts/check-layers.sh)"
        continue
    fi
    # One line per vek_library call: name, then SOURCES ..., then LINKS ...
    while IFS=$'\t' read -r name sources links; do
        unit="$owner"
        if [[ -n ${SPLIT[$owner]:-} ]] &&
            [[ " $links " =~ [[:space:]](Qt6::[^[:space:]]*|vek_owl|vek_vbx|vek_tablet|vek_gdiqt)[[:space:]] ]]; then
            unit="${SPLIT[$owner]}"
        fi
        TARGET_UNIT[vek_$name]="$unit"
        TARGET_LINKS[vek_$name]="$links"
        TARGET_FILE[vek_$name]="src/$rel"
        for s in $sources; do SOURCE_UNIT["$dir/${s%.*}"]="$unit"; done
    done < <(awk '
        { sub(/#.*/, ""); text = text " " $0 }
        END {
            while (match(text, /vek_library\([^)]*\)/)) {
                call = substr(text, RSTART + 12, RLENGTH - 13)
                text = substr(text, RSTART + RLENGTH)
                n = split(call, w, /[ \t]+/)
                name = ""; mode = ""; srcs = ""; links = ""
                for (i = 1; i <= n; ++i) {
                    if (w[i] == "") continue
                    if (name == "") { name = w[i]; continue }
                    if (w[i] == "SOURCES" || w[i] == "LINKS") { mode = w[i]; continue }
                    if (mode == "SOURCES") srcs = srcs " " w[i]
                    else if (mode == "LINKS") links = links " " w[i]
                }
                printf "%s\t%s\t%s\n", name, srcs, links
            }
        }' "$cm")
done < <(find "$src" -name CMakeLists.txt -not -path "$src/CMakeLists.txt" | sort)

# The unit of a file given relative to src/, or nothing, in REPLY.
unit_of() {
    dir_of "$1"
    [[ -z $REPLY ]] && return
    REPLY="${SOURCE_UNIT[${1%.*}]:-$REPLY}"
}

# ---- includes ---------------------------------------------------------------------------------
qt_include='#[[:space:]]*include[[:space:]]*<(Q[A-Za-z0-9]*)[/>]'
own_include='#[[:space:]]*include[[:space:]]*[<"]([^">]+)[">]'
declare -A SEEN
while IFS= read -r found; do
    file="${found%%:*}"
    found="${found#*:}"
    line="${found%%:*}"
    text="${found#*:}"
    rel="${file#"$src"/}"
    unit_of "$rel"
    unit="$REPLY"
    if [[ -z $unit ]]; then
        [[ -n ${SEEN[$rel]:-} ]] || fail "src/$rel is in a directory with no place in the layer check"
        SEEN[$rel]=1
        continue
    fi
    if [[ $text =~ $qt_include ]]; then
        [[ ${QT[$unit]} == yes ]] ||
            fail "src/$rel:$line includes <${BASH_REMATCH[1]}>: no Qt in $unit, which is below the GUI"
    elif [[ $text =~ $own_include ]]; then
        header="${BASH_REMATCH[1]}"
        unit_of "$header"
        used="$REPLY"
        [[ -z $used || $used == "$unit" ]] && continue
        [[ ${ALLOW[$unit]} == *" $used "* ]] ||
            fail "src/$rel:$line includes $header: $unit may not use $used"
    fi
done < <(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' \
             '^[[:space:]]*#[[:space:]]*include' "$src" | sort -t: -k1,1 -k2,2n)

# ---- link lists -------------------------------------------------------------------------------
for target in "${!TARGET_UNIT[@]}"; do
    unit="${TARGET_UNIT[$target]}"
    for l in ${TARGET_LINKS[$target]}; do
        if [[ $l == Qt6::* ]]; then
            [[ ${QT[$unit]} == yes ]] ||
                fail "${TARGET_FILE[$target]}: $target links $l: no Qt in $unit, which is below the GUI"
        elif [[ -n ${TARGET_UNIT[$l]:-} ]]; then
            used="${TARGET_UNIT[$l]}"
            [[ $used == "$unit" || ${ALLOW[$unit]} == *" $used "* ]] ||
                fail "${TARGET_FILE[$target]}: $target links $l: $unit may not use $used"
        fi
    done
done

if ((failures)); then
    echo "check-layers: $failures violation(s)" >&2
    exit 1
fi
echo "check-layers: every library keeps to its layer"
