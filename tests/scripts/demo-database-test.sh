#!/usr/bin/env bash
# scripts/demo-database: the demo folder and its files are the user's alone, on the first run
# and after an earlier one left them open; a damaged database is named and kept.
# Usage: demo-database-test.sh SCRIPT BIN_FOLDER SCRATCH
set -euo pipefail
script="$1"; bin="$2"; scratch="$3"
rm -rf "$scratch"
mkdir -p "$scratch"
export TESS_DEMO_SERVER="$scratch/demo"
failures=0
mode() { stat -c '%a' "$1"; }
expect() {  # expect WHAT ACTUAL EXPECTED
    if [ "$2" != "$3" ]; then echo "FAILED: $1: $2, expected $3"; failures=$((failures + 1)); fi
}
private() {  # every folder and file of the demo folder is the user's alone
    expect "demo folder" "$(mode "$TESS_DEMO_SERVER")" 700
    while IFS= read -r d; do expect "$d" "$(mode "$d")" 700; done \
        < <(find "$TESS_DEMO_SERVER" -mindepth 1 -type d)
    while IFS= read -r f; do expect "$f" "$(mode "$f")" 600; done \
        < <(find "$TESS_DEMO_SERVER" -type f)
}

out="$(umask 022 && "$script" "$bin" </dev/null)"
expect "first run creates the database" "$(head -c 15 "$TESS_DEMO_SERVER/TESSARON5.db")" "SQLite format 3"
expect "the login is printed" "$(grep -c '^  user=ADMIN$' <<<"$out")" 1
private

# An earlier run left the folder and files readable by everybody.
chmod 755 "$TESS_DEMO_SERVER"
find "$TESS_DEMO_SERVER" -mindepth 1 -type d -exec chmod 755 {} +
find "$TESS_DEMO_SERVER" -type f -exec chmod 644 {} +
touch "$TESS_DEMO_SERVER/TESSARON5.db-wal"
chmod 644 "$TESS_DEMO_SERVER/TESSARON5.db-wal"
"$script" "$bin" </dev/null >/dev/null
private

# A damaged database is named; without a terminal to ask, it is left as it is.
printf 'not a database' >"$TESS_DEMO_SERVER/TESSARON5.db"
out="$("$script" "$bin" </dev/null)"
expect "the damage is named" "$(grep -c 'is damaged' <<<"$out")" 1
expect "the damaged file is kept" "$(cat "$TESS_DEMO_SERVER/TESSARON5.db")" "not a database"
private

rm -rf "$scratch"
[ "$failures" -eq 0 ]
