#!/usr/bin/env python3
"""Fails when test code names the build tree's folder of a test (TESS_TEST_BUILD_DIR) outside the
files that only read what the build made there: a test writes in its own scratch folder
(TESS_TEST_SCRATCH_DIR), since two test processes of one suite run side by side.

Usage: fixed_paths.py <tests folder> <allowed file, relative to it>...
"""

import pathlib
import sys


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root = pathlib.Path(argv[1])
    allowed = set(argv[2:])
    faults = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".cpp", ".h") or not path.is_file():
            continue
        relative = path.relative_to(root).as_posix()
        if relative in allowed:
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            if "TESS_TEST_BUILD_DIR" in line or "tessTestBuildDir" in line:
                faults.append("%s:%d: %s" % (relative, number, line.strip()))
    for fault in faults:
        print(fault)
    print("%d lines name the build folder of a test outside the allowed files" % len(faults))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
