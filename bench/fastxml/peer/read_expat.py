#!/usr/bin/env python3
"""The peer of bench_fastxml: reads a goods-check file with expat, counting its elements and
text bytes (tokens only, no tree), as the tokenizer does. Usage: read_expat.py <file>"""
import sys
import xml.parsers.expat

counts = {"elements": 0, "text": 0}


def start(name, attributes):
    counts["elements"] += 1


def text(data):
    counts["text"] += len(data)


parser = xml.parsers.expat.ParserCreate(encoding="windows-1251")
parser.StartElementHandler = start
parser.CharacterDataHandler = text
with open(sys.argv[1], "rb") as f:
    parser.ParseFile(f)
print(counts["elements"], "elements", file=sys.stderr)
