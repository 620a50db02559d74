#!/usr/bin/env python3
"""Writes the caption table of the report dictionary (CaptionTable.inc) from the design notes.

The notes list the caption groups ("- Group N, title (K keys): key, key (bit 10), ..."), the
composed captions (a table of keys and the texts they are made of), the keys that take a text of
another name, and the keys whose text differs between groups. This script reads those passages of
a markdown file and writes one line per setting, in the order in which the groups are handled:

    CAPTION(group, "key", options, allOptions, "text")

group -1 is a key handled on every call. options is the mask of option bits the key needs (any
one of them, or all of them when allOptions). text is a list of parts joined by "|":
    p:Key    the named text Key behind one of the prefixes rrstr, rstr, rrstr_, rstr_
    n:name   the named text
    l:name   the named text in lower case
    q:text   literal text
    c:       the main currency
    k:Key    the text of another key (of the same call)

Usage: make_caption_table.py NOTES.md OUTPUT.inc
"""
import re
import sys


def parse_groups(lines):
    groups = []  # (group, [(key, mask, all)])
    for line in lines:
        if line.startswith("- After group"):
            m = re.search(r":\s*(\w+) \(1 key\)", line)
            groups.append((-1, [(m.group(1), 0, False)]))
            continue
        if not line.startswith("- Group "):
            continue
        number = int(re.match(r"- Group (\d+),", line).group(1))
        m = re.search(r"\((\d+) keys?\): ", line)
        count = int(m.group(1))
        body = line[m.end():].rstrip().rstrip(".")
        keys = []
        for item in body.split(", "):
            om = re.match(r"(\S+) \((.*)\)$", item)
            if not om:
                keys.append((item, 0, False))
                continue
            bits = [int(b) for b in re.findall(r"\d+", om.group(2))]
            mask = 0
            for b in bits:
                mask |= 1 << b
            keys.append((om.group(1), mask, " and " in om.group(2)))
        if len(keys) != count:
            sys.exit(f"group {number}: {len(keys)} keys listed, {count} announced")
        groups.append((number, keys))
    return groups


TOKEN = re.compile(r'lower of `[^`]+`|`[^`]+`|"[^"]*"|main currency|a line feed|the text of the key \w+')


def token_part(token):
    if token.startswith("lower of "):
        return "l:" + token[len("lower of `"):-1]
    if token.startswith("`"):
        return "n:" + token[1:-1]
    if token.startswith('"'):
        return "q:" + token[1:-1]
    if token == "main currency":
        return "c:"
    if token == "a line feed":
        return "q:\n"
    return "k:" + token.split()[-1]


def parse_composed(lines):
    composed = {}  # (key, group) -> parts
    previous_names = []
    in_table = False
    for line in lines:
        if line.startswith("| Key | Group | Value"):
            in_table = True
            continue
        if not in_table:
            continue
        if not line.startswith("|"):
            if composed:
                break
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if cells[0].startswith("---"):
            continue
        keys = cells[0].split(", ")
        groups = [int(g) for g in re.findall(r"\d+", cells[1])]
        value = cells[2]
        if ", each + " in value:
            left, right = value.split(", each + ", 1)
            names = re.findall(r"`([^`]+)`", left)
            if left.startswith("the same"):
                names = previous_names[: len(keys)]
            suffix = [token_part(t) for t in TOKEN.findall(right)]
            texts = [["n:" + n] + suffix for n in names]
        elif value.startswith("lower of ") and len(keys) > 1:
            names = re.findall(r"`([^`]+)`", value)
            texts = [["l:" + n] for n in names]
        else:
            names = re.findall(r"`([^`]+)`", value)
            texts = [[token_part(t) for t in TOKEN.findall(value)]]
        if len(texts) != len(keys):
            sys.exit(f"composed row {cells[0]}: {len(texts)} texts for {len(keys)} keys")
        previous_names = names
        for key, parts in zip(keys, texts):
            for g in groups:
                composed[(key, g)] = parts
    return composed


def parse_other_names(text):
    m = re.search(r"Keys that take a single string of another name \([^)]*\): (.*?)\. The keys (.*?) take the string whose name is rrstr_stt_", text, re.S)
    other = {}
    for key, first, second in re.findall(r"(\S+) `([^`]+)`(?: and `([^`]+)`)?", m.group(1)):
        other[key.lstrip(", ")] = (first, second)
    stt_keys = [k.strip() for k in re.split(r", | and ", m.group(2))]
    stt = {}
    for key in stt_keys:
        stt[key] = "rrstr_stt_" + (key[3:] if key.startswith("stt") else key)
    exception = re.search(r"the one exception is (\w+), which takes (\w+)", text)
    stt[exception.group(1)] = exception.group(2)
    return other, stt


def parse_differing(text):
    m = re.search(r"Keys whose text differs between groups[^:]*: (.*?)\n", text)
    differing = {}
    for key, g1, s1, g2, s2 in re.findall(r"(\w+) \(group (\d+) `([^`]+)`, group (\d+) `([^`]+)`\)", m.group(1)):
        differing[(key, int(g1))] = s1
        differing[(key, int(g2))] = s2
    return differing


def main():
    source, output = sys.argv[1], sys.argv[2]
    text = open(source, encoding="utf-8").read()
    start = text.index("AddResGroups(Groups, Proc, DM):")
    end = text.index("**Edge cases worth testing**", start)
    passage = text[start:end]
    lines = passage.splitlines()
    groups = parse_groups(lines)
    composed = parse_composed(lines)
    other, stt = parse_other_names(passage)
    differing = parse_differing(passage)

    rows = []
    for group, keys in groups:
        for key, mask, all_bits in keys:
            if (key, group) in composed:
                parts = composed[(key, group)]
            elif (key, group) in differing:
                parts = ["n:" + differing[(key, group)]]
            elif key in other and other[key][1]:
                # Two texts: the total caption (bit 10) takes the first, the group caption (bit 8)
                # the second.
                parts = ["n:" + (other[key][1] if mask == 1 << 8 else other[key][0])]
            elif key in stt:
                parts = ["n:" + stt[key]]
            elif key in other:
                parts = ["n:" + other[key][0]]
            else:
                parts = ["p:" + key]
            rows.append((group, key, mask, all_bits, "|".join(parts)))

    def c_string(s):
        return '"' + s.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'

    with open(output, "w", encoding="utf-8") as out:
        out.write("// Generated by tools/make_caption_table.py; do not edit by hand.\n")
        out.write("// CAPTION(group, key, options, allOptions, text): see the script for the text parts.\n")
        for group, key, mask, all_bits, parts in rows:
            out.write(f"CAPTION({group}, {c_string(key)}, 0x{mask:X}, {'true' if all_bits else 'false'}, {c_string(parts)})\n")
    distinct = len({r[1] for r in rows})
    print(f"{len(rows)} settings, {distinct} distinct keys", file=sys.stderr)


if __name__ == "__main__":
    main()
