#!/usr/bin/env bash
# An installation into a scratch prefix: the program and its plotter in bin, and under share the
# help pages, the default settings, the message file, the plotter's template, the stroke font,
# the desktop entry and its icon; nothing of the build's tests or tools beside them.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail=0
complain() { echo "install: $*"; fail=1; }
[[ $(ls "$prefix/bin" | tr '\n' ' ') == "contour-plotter vek " ]] ||
    complain "bin holds $(ls "$prefix/bin" | tr '\n' ' ')"
for program in vek contour-plotter; do
    [[ -x $prefix/bin/$program ]] || complain "bin/$program is not a program"
done
for file in vek/vek.ini vek/DXFMSG.DAT vek/vektmplt.cfg vek/kxlink/txt.dsc applications/vek.desktop \
            icons/hicolor/scalable/apps/vek.svg; do
    [[ -s $prefix/share/$file ]] || complain "share/$file is missing or empty"
done
diff -r "$source_dir/docs/help" "$prefix/share/vek/help" >/dev/null ||
    complain "share/vek/help differs from docs/help"
# The menus start the installed program by its name, with the installed icon.
entry=$prefix/share/applications/vek.desktop
grep -qx 'Exec=vek %f' "$entry" || complain "the desktop entry does not start vek"
grep -qx 'Icon=vek' "$entry" || complain "the desktop entry names another icon"
grep -q '<rect ' "$prefix/share/icons/hicolor/scalable/apps/vek.svg" ||
    complain "the icon draws nothing"
exit $fail
