#!/usr/bin/env bash
# The set-up's merge of the default settings: no file gets the defaults whole; a file holding
# only the window's place (CR LF lines, as the program writes them) gets every default entry in
# its sections with CR LF; entries the user set, even empty ones and in other letter cases, stay
# as they are and are not added twice; other sections stay; a second merge changes nothing.
set -euo pipefail
source "$(dirname "$0")/../../scripts/settings.sh"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '[VEK]\nMasterDictionary=VEKDICT\n; Threads.\nCalculationWorkers=0\n\n[NMPLOT]\nNMPlotExecutable=/opt/plotter\n' \
    > "$dir/defaults.ini"
fail=0
complain() { echo "settings: $*"; fail=1; }
entry() { grep -c -i -x "$2" "$1" || true; }

vek_merge_settings "$dir/defaults.ini" "$dir/new/vek.ini"
cmp -s "$dir/defaults.ini" "$dir/new/vek.ini" || complain "a missing file is not the defaults"

printf '[VEK]\r\nMainWindow=10,20,800,600\r\n' > "$dir/place.ini"
vek_merge_settings "$dir/defaults.ini" "$dir/place.ini"
expected=$(printf '[VEK]\r\nMainWindow=10,20,800,600\r\nMasterDictionary=VEKDICT\r\n; Threads.\r\nCalculationWorkers=0\r\n\r\n[NMPLOT]\r\nNMPlotExecutable=/opt/plotter\r')
[[ $(cat "$dir/place.ini") == "$expected" ]] ||
    complain "the place alone became: $(cat -A "$dir/place.ini")"

printf '; mine\n[vek]\nmasterdictionary=MINE\nCalculationWorkers=\n[Other]\nx=1\n[nmplot]\nnmplotexecutable=/my/plotter\n' \
    > "$dir/mine.ini"
chmod 640 "$dir/mine.ini"
vek_merge_settings "$dir/defaults.ini" "$dir/mine.ini"
[[ $(cat "$dir/mine.ini") == $'; mine\n[vek]\nmasterdictionary=MINE\nCalculationWorkers=\n[Other]\nx=1\n[nmplot]\nnmplotexecutable=/my/plotter' ]] ||
    complain "the user's entries were changed: $(cat "$dir/mine.ini")"
[[ $(stat -c %a "$dir/mine.ini") == 640 ]] || complain "the file's permissions changed"

for file in place mine; do
    cp "$dir/$file.ini" "$dir/before"
    vek_merge_settings "$dir/defaults.ini" "$dir/$file.ini"
    cmp -s "$dir/before" "$dir/$file.ini" || complain "a second merge changed $file.ini"
done
[[ $(entry "$dir/place.ini" $'MasterDictionary=VEKDICT\r') == 1 ]] || complain "an entry added twice"
[[ -z $(ls "$dir" | grep -v -x -e defaults.ini -e new -e place.ini -e mine.ini -e before) ]] ||
    complain "left behind: $(ls "$dir")"
exit $fail
