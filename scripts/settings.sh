# settings.sh — the default settings merged into a settings file as the program merges them at
# its start: a missing file is copied from the defaults; a file that lacks entries of the
# defaults gets each one (with the comment lines just above it) after the last entry of its
# section, the section added at the end when it has none; an entry the file has, even an empty
# one, is never changed. Sections and keys match in any letter case.
#   source scripts/settings.sh; vek_merge_settings DEFAULTS FILE
vek_merge_settings() {
    local defaults=$1 file=$2 merged
    mkdir -p "$(dirname "$file")"
    if [[ ! -e $file ]]; then
        cp "$defaults" "$file"
        return
    fi
    merged=$(mktemp "$file.XXXXXX")
    awk '
        function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t\r]+$/, "", s); return s }
        function header(t) { return t ~ /^\[/ && index(t, "]") > 0 }
        function name(t) { t = substr(t, 2, index(t, "]") - 2); return trim(t) }
        function key(t) { return tolower(trim(substr(t, 1, index(t, "=") - 1))) }
        function entry(t) { return t !~ /^;/ && index(t, "=") > 0 }
        FNR == 1 { pass++ }
        pass == 1 {
            lines[++n] = $0
            if ($0 ~ /\r$/) cr = "\r"
            t = trim($0)
            if (header(t)) {
                section = tolower(name(t))
                first = !(section in end)
                if (first) end[section] = n
            } else if (t != "" && section != "") {
                if (first) end[section] = n
                if (entry(t)) have[section, key(t)] = 1
            }
            next
        }
        {
            t = trim($0)
            if (header(t)) {
                section = tolower(name(t)); spelled[section] = name(t); comments = ""
            } else if (t ~ /^;/) {
                comments = comments t "\n"
            } else if (entry(t) && section != "" && !((section, key(t)) in have)) {
                have[section, key(t)] = 1
                added[section] = added[section] comments t "\n"
                if (!(section in end) && !(section in fresh)) { fresh[section] = 1; order[++m] = section }
                comments = ""
            } else {
                comments = ""
            }
        }
        function put(text,   parts, i, k) {
            k = split(text, parts, "\n")
            for (i = 1; i < k; i++) print parts[i] cr
        }
        END {
            for (s in end) if (s in added) after[end[s]] = s
            for (i = 1; i <= n; i++) {
                print lines[i]
                if (i in after) put(added[after[i]])
            }
            last = n > 0 ? trim(lines[n]) : ""
            for (j = 1; j <= m; j++) {
                if (last != "") print cr
                print "[" spelled[order[j]] "]" cr
                put(added[order[j]])
                last = "["
            }
        }
    ' "$file" "$defaults" > "$merged" || { rm -f "$merged"; return 1; }
    if cmp -s "$merged" "$file"; then
        rm -f "$merged"
    else
        # Renamed over the file, so that it is never half written; its permissions stay.
        chmod --reference="$file" "$merged" && mv "$merged" "$file"
    fi
}
