// The service turnover's rows written with exceljs, for bench_serviceturnover: the title, the
// column heads, a block per client with a row per card and service (card, holder, service, the
// five figures) and the client's total by formulas.
//
//   node serviceturnover.js ROWS.tsv OUT.xlsx
'use strict';
const fs = require('fs');
const ExcelJS = require('exceljs');

async function main() {
    const [input, out] = process.argv.slice(2);
    if (!input || !out) {
        console.error('usage: node serviceturnover.js ROWS.tsv OUT.xlsx');
        process.exit(2);
    }
    const lines = fs.readFileSync(input, 'utf8').split('\n').filter((l) => l.length > 0);
    const book = new ExcelJS.Workbook();
    const ws = book.addWorksheet('ComService');
    const text = {
        font: {name: 'Arial', size: 9},
        border: {left: {style: 'thin'}, right: {style: 'thin'}}
    };
    const money = Object.assign({numFmt: '#,##0.00'}, text);
    let r = 1;
    ws.getCell(r++, 1).value = 'Оборот по услугам';
    ws.getCell(r++, 1).value = 'Период: с 01.02.2024 по 29.02.2024';
    r = 7;
    ['Клиент', 'Карта', 'Держатель', 'Услуга', 'Количество', 'Сумма по ценам клиента',
     'Сумма по ценам ТО', 'Скидка', 'Сумма']
        .forEach((t, i) => {
            ws.getCell(r, i + 1).value = t;
        });
    r = 8;
    let client = null;
    let first = r;
    const total = () => {
        ws.getCell(r, 1).value = 'Итого по клиенту';
        for (let c = 5; c <= 9; ++c) {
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
        if (client !== null && f[0] !== client) total();
        if (f[0] !== client) {
            client = f[0];
            ws.getCell(r++, 1).value = client;
            first = r;
        }
        f.slice(1).forEach((v, i) => {
            const c = ws.getCell(r, i + 2);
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
    if (client !== null) total();
    await book.xlsx.writeFile(out);
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
