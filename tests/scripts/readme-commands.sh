#!/usr/bin/env bash
# The commands the README gives work after its set-up (scripts/run-demo): every script it names
# is there and runs, and every program it calls below build/<preset>/bin is one that
# scripts/run-demo builds into that folder.
# Usage: readme-commands.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"
readme="$source_dir/README.md"
run_demo="$source_dir/scripts/run-demo"
status=0
fail() { echo "FAILED: $*"; status=1; }

while read -r script; do
    [ -x "$source_dir/$script" ] || fail "README names $script, which is not an executable script"
done < <(grep -o 'scripts/[a-z-]\+' "$readme" | sort -u)

preset="$(sed -n 's/.*cmake --build --preset \([a-z]*\) --target.*/\1/p' "$run_demo")"
targets="$(sed -n 's/.*--target \([^;]*\);.*/\1/p' "$run_demo")"
[ -n "$preset" ] && [ -n "$targets" ] || fail "the build line of scripts/run-demo is not found"
while read -r program; do
    folder="${program%/bin/*}"
    name="${program##*/}"
    [ "$folder" = "build/$preset" ] ||
        fail "README calls $program, but scripts/run-demo builds into build/$preset/bin"
    grep -qw -- "$name" <<<"$targets" ||
        fail "README calls $program, which scripts/run-demo does not build"
done < <(grep -o 'build/[a-z]*/bin/[A-Za-z-]\+' "$readme" | sort -u)
exit "$status"
