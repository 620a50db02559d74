#!/usr/bin/env python3
"""The peer of bench_dbase: Python's dbf module writes the benchmark's records (the same layout
and values as the C++ side) into a dBase III/IV table. Arguments: the file, the record count."""
import datetime
import sys
from decimal import Decimal

import dbf


def main(path, count):
    table = dbf.Table(
        path,
        'DATA D; AZSCODE C(8); GRAFNUM C(20); SERVICE C(30); ID N(11,0); '
        'AMOUNT N(19,6); SUMMA N(19,4); NAME C(100)',
        dbf_type='db3', codepage='cp1251')
    table.open(dbf.READ_WRITE)
    start = datetime.date(2024, 1, 1)
    for i in range(count):
        table.append((
            start + datetime.timedelta(days=i % 31),
            'АЗС%d' % (i % 500),
            '7826%016d' % i,
            'ДТ' if i % 3 else 'АИ-95',
            i,
            Decimal(i % 1000) / 8,
            Decimal(i % 100000) / 100,
            'ООО "Клиент %d"' % (i % 2000),
        ))
    table.close()


if __name__ == '__main__':
    main(sys.argv[1], int(sys.argv[2]))
