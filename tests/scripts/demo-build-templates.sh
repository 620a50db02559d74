#!/usr/bin/env bash
# Every template the build places in the module folder is made by the target that
# scripts/run-demo builds (one of the commands that target runs writes it), so that the demo's
# reports find their workbooks.
# Usage: demo-build-templates.sh BUILD_DIR TEMPLATE_FILE...
set -euo pipefail
build="$1"; shift
commands="$(ninja -C "$build" -t commands service_modules)"
status=0
for file in "$@"; do
    relative="${file#"$build"/}"
    if ! grep -qF -e "templatebuild $file " -e "templatebuild $relative " <<<"$commands"; then
        echo "not built by the demo build (service_modules): $relative"
        status=1
    fi
done
[ "$#" -gt 0 ] || { echo "no templates declared"; status=1; }
exit "$status"
