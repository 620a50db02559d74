// The card turnover written with exceljs, for bench_clientbook_turnover: the title, a heading
// per client, card and purse, a row per transaction (date, point of sale, operation, service,
// quantity, price, sums) and under each card's purse its sums. The rows are those the report
// reads, exported by the benchmark.
//
//   node turnover.js ROWS.tsv OUT.xlsx
'use strict';
const fs = require('fs');
const ExcelJS = require('exceljs');

async function main() {
    const [input, out] = process.argv.slice(2);
    if (!input || !out) {
        console.error('usage: node turnover.js ROWS.tsv OUT.xlsx');
        process.exit(2);
    }
    const lines = fs.readFileSync(input, 'utf8').split('\n').filter((l) => l.length > 0);
    const book = new ExcelJS.Workbook();
    const ws = book.addWorksheet('AmountCardBalance');
    const font = {name: 'Arial', size: 9};
    const money = {font, numFmt: '#,##0.00'};
    let r = 1;
    ws.getCell(r++, 1).value = 'Оборот по картам (Фирмы)';
    ws.getCell(r++, 1).value = 'Период: с 01.02.2024 по 29.02.2024';
    r = 7;
    ['', 'Дата', 'Точка обслуживания', '', '', '', '', '', '', 'Операция', '', 'Услуга',
     'Количество', 'Цена', 'Сумма', 'Скидка', 'Итого']
        .forEach((t, i) => {
            if (t) ws.getCell(r, i + 1).value = t;
        });
    r = 8;
    let client = null, card = null, purse = null;
    let sums = [0, 0, 0, 0];
    const closePurse = () => {
        ws.getCell(r, 2).value = 'Итого по кошельку';
        [13, 15, 16, 17].forEach((c, i) => {
            ws.getCell(r, c).value = sums[i];
            ws.getCell(r, c).style = money;
        });
        r += 2;
        sums = [0, 0, 0, 0];
    };
    for (const line of lines) {
        const [name, graf, cur, date, pos, op, service, amount, price, before, disc, after] =
            line.split('\t');
        if (name !== client) {
            if (purse !== null) closePurse();
            client = name;
            card = null;
            purse = null;
            ws.getCell(r++, 2).value = name;
        }
        if (graf !== card) {
            if (purse !== null) closePurse();
            card = graf;
            purse = null;
            ws.getCell(r, 2).value = 'Карта';
            ws.getCell(r++, 3).value = graf;
        }
        if (cur !== purse) {
            if (purse !== null) closePurse();
            purse = cur;
            ws.getCell(r, 2).value = 'Кошелек';
            ws.getCell(r++, 3).value = cur;
        }
        ws.getCell(r, 2).value = date;
        ws.getCell(r, 3).value = pos;
        ws.getCell(r, 10).value = op;
        ws.getCell(r, 12).value = service;
        const v = [Number(amount), Number(price), Number(before), Number(disc), Number(after)];
        [13, 14, 15, 16, 17].forEach((c, i) => {
            ws.getCell(r, c).value = v[i];
            ws.getCell(r, c).style = money;
        });
        sums[0] += v[0];
        sums[1] += v[2];
        sums[2] += v[3];
        sums[3] += v[4];
        ++r;
    }
    if (purse !== null) closePurse();
    await book.xlsx.writeFile(out);
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
