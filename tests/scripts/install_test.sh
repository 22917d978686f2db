#!/usr/bin/env bash
# An installation into a scratch prefix: the program and its plotter in bin, and under share the
# help pages, the default settings, the message file, the plotter's template, the stroke font,
# the desktop entry and its icon, both manual pages, the copyright and the changelog; nothing of
# the build's tests or tools beside them. Then the Debian package of the build, which lintian
# passes without errors, and the desktop entry, which desktop-file-validate passes (both are
# installed by scripts/setup.sh; without one the check fails and says so).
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
            icons/hicolor/scalable/apps/vek.svg man/man1/vek.1.gz man/man1/contour-plotter.1.gz \
            doc/vek/copyright doc/vek/changelog.gz; do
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
grep -q 'All rights reserved' "$prefix/share/doc/vek/copyright" ||
    complain "the copyright does not hold the project's licence"

# The package, made as a user makes it, into the scratch directory.
if ! command -v desktop-file-validate >/dev/null; then
    complain "desktop-file-validate is missing (desktop-file-utils; scripts/setup.sh installs it)"
elif ! report=$(desktop-file-validate "$entry" 2>&1) || [[ -n $report ]]; then
    complain "the desktop entry is not valid: $report"
fi
grep -q '^Categories=Science;' "$entry" || complain "the desktop entry is not in Science"
if ! command -v lintian >/dev/null; then
    complain "lintian is missing (scripts/setup.sh installs it), so the package is not checked"
elif ! made=$(cd "$build" && cpack -G DEB -B "$prefix/package" 2>&1); then
    complain "cpack -G DEB failed: $made"
else
    package=$(ls "$prefix"/package/vek_*.deb)
    # Errors fail; warnings are told.
    findings=$(lintian --no-cfg "$package" 2>/dev/null || true)
    grep -v -e '^I: ' -e '^$' <<<"$findings" || true
    grep -q '^E: ' <<<"$findings" && complain "lintian finds errors in the package"
    dpkg-deb -f "$package" Maintainer | grep -qv 'localhost' || complain "no real maintainer"
fi
exit $fail
