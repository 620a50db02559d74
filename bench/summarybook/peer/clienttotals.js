// The client totals' rows written with exceljs, for bench_clienttotals: the title, the column
// heads, a row per client and service (service, client, the eight figures) and a total by
// formulas per service. The rows are those the report reads, exported by the benchmark.
//
//   node clienttotals.js ROWS.tsv OUT.xlsx
'use strict';
const fs = require('fs');
const ExcelJS = require('exceljs');

async function main() {
    const [input, out] = process.argv.slice(2);
    if (!input || !out) {
        console.error('usage: node clienttotals.js ROWS.tsv OUT.xlsx');
        process.exit(2);
    }
    const lines = fs.readFileSync(input, 'utf8').split('\n').filter((l) => l.length > 0);
    const book = new ExcelJS.Workbook();
    const ws = book.addWorksheet('ComClientItog');
    const text = {
        font: {name: 'Arial', size: 9},
        border: {left: {style: 'thin'}, right: {style: 'thin'}}
    };
    const money = Object.assign({numFmt: '#,##0.00'}, text);
    let r = 1;
    ws.getCell(r++, 1).value = 'Итог по клиентам';
    ws.getCell(r++, 1).value = 'Период: с 01.02.2024 по 29.02.2024';
    r = 7;
    ['Услуга', '№', 'Клиент', 'Сальдо на начало', 'Сальдо на конец', 'Поступления', 'Обслуживание',
     'Списания', 'Отложенные', 'В других сетях', 'Компенсация']
        .forEach((t, i) => {
            ws.getCell(r, i + 1).value = t;
        });
    r = 8;
    let service = null;
    let first = r;
    const total = () => {
        ws.getCell(r, 1).value = 'Итого по услуге';
        for (let c = 4; c <= 11; ++c) {
            const cell = ws.getCell(r, c);
            cell.value = {
                formula: 'SUM(' + ws.getColumn(c).letter + first + ':' + ws.getColumn(c).letter +
                    (r - 1) + ')'
            };
            cell.style = money;
        }
        ++r;
    };
    for (const line of lines) {
        const f = line.split('\t');
        if (service !== null && f[0] !== service) total();
        if (f[0] !== service) {
            service = f[0];
            ws.getCell(r++, 1).value = service;
            first = r;
        }
        f.forEach((v, i) => {
            const c = ws.getCell(r, i + 1);
            if (i >= 3) {
                c.value = Number(v);
                c.style = money;
            } else {
                c.value = v;
                c.style = text;
            }
        });
        ++r;
    }
    if (service !== null) total();
    await book.xlsx.writeFile(out);
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
