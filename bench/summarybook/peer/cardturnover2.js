// The card turnover's transactions written with exceljs, for bench_cardturnover2: the title,
// the column heads, a block per client, card and purse with its transactions and the purse's
// total by formulas.
//
//   node cardturnover2.js ROWS.tsv OUT.xlsx
'use strict';
const fs = require('fs');
const ExcelJS = require('exceljs');

async function main() {
    const [input, out] = process.argv.slice(2);
    if (!input || !out) {
        console.error('usage: node cardturnover2.js ROWS.tsv OUT.xlsx');
        process.exit(2);
    }
    const lines = fs.readFileSync(input, 'utf8').split('\n').filter((l) => l.length > 0);
    const book = new ExcelJS.Workbook();
    const ws = book.addWorksheet('ComCardBalance2');
    const text = {font: {name: 'Arial', size: 8}};
    const money = Object.assign({numFmt: '#,##0.00'}, text);
    let r = 1;
    ws.getCell(r++, 1).value = 'Оборот по картам-2';
    ws.getCell(r++, 1).value = 'Период: с 01.02.2024 по 29.02.2024';
    r = 7;
    ['Дата', 'Операция', 'Точка обслуживания', 'Услуга', 'Количество', 'Цена',
     'Сумма до скидки', 'Скидка', 'Сумма']
        .forEach((t, i) => {
            ws.getCell(r, i + 2).value = t;
        });
    r = 8;
    let key = null;
    let first = r;
    const total = () => {
        ws.getCell(r, 2).value = 'Итого по кошельку';
        for (let c = 6; c <= 10; ++c) {
            const cell = ws.getCell(r, c);
            const l = ws.getColumn(c).letter;
            cell.value = {formula: 'SUM(' + l + first + ':' + l + (r - 1) + ')'};
            cell.style = money;
        }
        ++r;
    };
    for (const line of lines) {
        const f = line.split('\t');
        const k = f[0] + '\t' + f[1] + '\t' + f[2];
        if (key !== null && k !== key) total();
        if (k !== key) {
            key = k;
            ws.getCell(r, 2).value = f[0];
            ws.getCell(r, 3).value = f[1];
            ws.getCell(r++, 4).value = f[2];
            first = r;
        }
        f.slice(3).forEach((v, i) => {
            const c = ws.getCell(r, i + 2);
            if (i >= 4) {
                c.value = Number(v);
                c.style = money;
            } else {
                c.value = v;
                c.style = text;
            }
        });
        ++r;
    }
    if (key !== null) total();
    await book.xlsx.writeFile(out);
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
