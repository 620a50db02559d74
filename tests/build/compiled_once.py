#!/usr/bin/env python3
"""Fails when the build compiles a source more than once.

Usage: compiled_once.py <compile_commands.json> [<source compiled once per variant>...]

A source that several targets need belongs in one library that they link. A source named after
the file is built once per variant, each with definitions of its own: it passes as long as no
two of its compile commands are the same apart from where the object goes.
"""

import collections
import json
import os
import shlex
import sys

# Options whose next argument names an output file of the step.
OUTPUT_OPTIONS = {"-o", "-MF", "-MT", "-MQ"}


def arguments(entry):
    if "arguments" in entry:
        return list(entry["arguments"])
    return shlex.split(entry["command"])


def flags(args):
    """The command without its output files: what decides the object's contents."""
    kept = []
    skip = False
    for arg in args:
        if skip:
            skip = False
        elif arg in OUTPUT_OPTIONS:
            skip = True
        else:
            kept.append(arg)
    return tuple(kept)


def output(args):
    return args[args.index("-o") + 1] if "-o" in args else "?"


def batched_sources(source):
    """The sources a compile step compiles: those a unity batch includes (cmake/TessUnity.cmake,
    a path relative to the batch on each line), else the source itself."""
    if not os.path.dirname(source).endswith(".batches") or not os.path.isfile(source):
        return [source]
    folder = os.path.dirname(source)
    with open(source, encoding="utf-8") as file:
        return [os.path.normpath(os.path.join(folder, line.split('"')[1]))
                for line in file if line.startswith('#include "')]


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as file:
        entries = json.load(file)
    variants = {os.path.normpath(source) for source in argv[2:]}
    compiles = collections.defaultdict(list)
    for entry in entries:
        source = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
        for compiled in batched_sources(source):
            compiles[compiled].append(arguments(entry))
    faults = []
    for source, commands in sorted(compiles.items()):
        if len(commands) < 2:
            continue
        if source in variants and len({flags(args) for args in commands}) == len(commands):
            continue
        why = "variants compiled alike" if source in variants else "compiled %d times" % len(commands)
        faults.append("%s: %s, into\n%s" % (source, why,
                      "\n".join("    " + output(args) for args in commands)))
    for fault in faults:
        print(fault)
    print("%d compile steps, %d sources, %d compiled more than once" %
          (len(entries), len(compiles), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
