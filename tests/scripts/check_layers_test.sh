#!/usr/bin/env bash
# The layer check on copies of src/: the tree as it stands passes; every planted upward include,
# Qt below the GUI, upward link and directory without a place is reported, naming its file.
#   tests/scripts/check_layers_test.sh
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
check="$repo/scripts/check-layers.sh"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/check-layers.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

failed=0
# A copy of src/ made of hard links where it can be: plant and edit replace a file before they
# change it, so the checkout itself is never touched.
copy() {
    rm -rf "$scratch/tree"
    mkdir -p "$scratch/tree"
    cp -al "$repo/src" "$scratch/tree/src" 2>/dev/null || {
        rm -rf "$scratch/tree/src"
        cp -r "$repo/src" "$scratch/tree/src"
    }
}
own() {
    cp "$1" "$1.own"
    mv "$1.own" "$1"
}
# plant FILE LINE: appends the line to a file of the copy (made when missing).
plant() {
    local f="$scratch/tree/src/$1"
    mkdir -p "$(dirname "$f")"
    if [[ -e $f ]]; then own "$f"; fi
    echo "$2" >>"$f"
}
# edit FILE SED-SCRIPT: changes a file of the copy.
edit() {
    local f="$scratch/tree/src/$1"
    own "$f"
    sed -i "$2" "$f"
}
# expect pass|fail DESCRIPTION [FINDING...]: runs the check on the copy. A finding "A|B" wants
# one line of the report that names both A (the file) and B (what it must not use).
expect() {
    local want="$1" what="$2" got=pass f
    shift 2
    "$check" "$scratch/tree" >"$scratch/out" 2>&1 || got=fail
    if [[ $got != "$want" ]]; then
        echo "FAIL: $what: the check should $want" >&2
        sed 's/^/    /' "$scratch/out" >&2
        failed=1
        return
    fi
    for f in "$@"; do
        if ! grep -F -- "${f%%|*}" "$scratch/out" | grep -qF -- "${f#*|}"; then
            echo "FAIL: $what: no line of the report names ${f%%|*} with ${f#*|}" >&2
            sed 's/^/    /' "$scratch/out" >&2
            failed=1
        fi
    done
    echo "ok: $what"
}

copy
expect pass "the tree as it stands"

# Upward includes: the file that includes, the header it includes. Planted together; each one
# must be reported.
copy
findings=()
while read -r file header; do
    plant "$file" "#include \"$header\""
    findings+=("src/$file:|$header")
done <<'PLANTED'
kxcad/kxentity.h kxdraw/kxscreen.h
kxcad/kxlist.cpp nobject/fobject.h
platform/core/types.h platform/db/ptbase.h
platform/gdi/gdi.h platform/gdi/qtdc.h
nobject/fobject.cpp calcsnd/calcsnd.h
acoustics/acoustic.h calcsnd/calcsnd.h
calcsnd/calcsnd.cpp document/zordoc.h
calcsnd/intersct.cpp kxdraw/kxdraw.h
document/zordoc.cpp kxdraw/kxdraw.h
document/zordoc.h scrnenty/kxdata.h
kxdraw/kxdraw.cpp nobject/fobject.h
kxdraw/kxgraph.cpp platform/owl/window.h
scrnenty/kxdata.cpp views/objview.h
scrnenty/kxdata.h platform/owl/window.h
parallel/pbcalc.cpp document/zordoc.h
contour/grid.cpp views/objview.h
import/dxfin.cpp app/newprapp.h
views/objview.cpp app/newprapp.h
PLANTED
plant nobject/fobject.h "#include <document/zordoc.h>"
findings+=("src/nobject/fobject.h:|document/zordoc.h")
expect fail "upward includes" "${findings[@]}"

# Qt below the GUI; the same header is fine in gdi's QPainter back end, the shell and a view.
copy
findings=()
while read -r file; do
    plant "$file" "#include <QString>"
    findings+=("src/$file:|QString")
done <<'PLANTED'
platform/core/types.h
platform/gdi/gdi.cpp
kxcad/kxlist.cpp
nobject/fobject.h
calcsnd/calcsnd.cpp
document/zordoc.cpp
scrnenty/kxdata.cpp
PLANTED
expect fail "Qt below the GUI" "${findings[@]}"
copy
plant platform/gdi/qtdc.cpp "#include <QString>"
plant app/newprapp.cpp "#include <QString>"
plant views/objview.cpp "#include <QString>"
expect pass "Qt in gdi's QPainter back end, the shell and a view"

# A directory with a GUI half: its GUI target may use the window layer, its calculation not.
copy
plant parallel/CMakeLists.txt "vek_library(parallel SOURCES pbcalc.cpp LINKS vek_calcsnd vek_nobject)"
plant parallel/CMakeLists.txt "vek_library(parallelgui SOURCES pbview.cpp LINKS vek_parallel vek_owl Qt6::Widgets)"
plant parallel/pbview.h "#include \"parallel/pbcalc.h\""
plant parallel/pbview.cpp "#include <QWidget>"
plant parallel/pbview.cpp "#include \"platform/owl/window.h\""
plant parallel/pbview.cpp "#include \"document/zordoc.h\""
plant parallel/pbcalc.cpp "#include \"calcsnd/calcsnd.h\""
expect pass "parallel/ with a calculation target and a GUI target"
plant parallel/pbcalc.h "#include \"parallel/pbview.h\""
plant parallel/pbcalc.cpp "#include <QWidget>"
expect fail "the parallel calculation using its GUI half and Qt" \
    "src/parallel/pbcalc.h:|pbview.h" "src/parallel/pbcalc.cpp:|QWidget"

# Link lists state the layer too.
copy
edit kxcad/CMakeLists.txt 's/LINKS vek_core/LINKS vek_core vek_gdi/'
edit calcsnd/CMakeLists.txt 's/LINKS vek_acoustics/LINKS vek_document vek_acoustics/'
edit platform/db/CMakeLists.txt 's/LINKS vek_core/LINKS vek_core Qt6::Core/'
expect fail "upward links" "src/kxcad/CMakeLists.txt|vek_gdi" \
    "src/calcsnd/CMakeLists.txt|vek_document" "src/platform/db/CMakeLists.txt|Qt6::Core"

# A library the check has no place for is refused until it gets one.
copy
plant widgets/CMakeLists.txt "vek_library(widgets SOURCES w.cpp LINKS vek_core)"
plant widgets/w.cpp "#include \"platform/core/types.h\""
expect fail "a directory without a rule" "src/widgets|no place"

exit "$failed"
