#!/usr/bin/env python3
"""Reads a dBase file with dbfread (an independent reader) and prints what it found as one
JSON line: header bytes, the fields and every record's values as dbfread parses them; with
--table only the language byte, the fields and the records."""
import datetime
import decimal
import json
import sys

import dbfread


def value(v):
    if isinstance(v, (datetime.date, datetime.datetime)):
        return v.isoformat()
    if isinstance(v, (float, decimal.Decimal)):
        return repr(v)
    return v


def main(path, table_only):
    with open(path, 'rb') as f:
        head = f.read(32)
    table = dbfread.DBF(path, char_decode_errors='strict')
    out = {
        'version': head[0],
        'updated': [1900 + head[1], head[2], head[3]],
        'language': head[29],
        'encoding': table.encoding,
        'fields': [[f.name, f.type, f.length, f.decimal_count] for f in table.fields],
        'records': [[value(v) for v in r.values()] for r in table],
    }
    if table_only:
        out = {k: out[k] for k in ('language', 'fields', 'records')}
    print(json.dumps(out, ensure_ascii=False))


if __name__ == '__main__':
    main(sys.argv[1], len(sys.argv) > 2 and sys.argv[2] == '--table')
