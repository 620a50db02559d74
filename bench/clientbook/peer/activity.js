// The card activity report written with exceljs, for bench_clientbook: the title, a block per
// client, in it one per heading (active, inactive cards) with its cards and a count column
// each, footers summing them by formulas, and the grand total. The rows are those the report
// reads, exported by the benchmark.
//
//   node activity.js ROWS.tsv OUT.xlsx
'use strict';
const fs = require('fs');
const ExcelJS = require('exceljs');

async function main() {
    const [input, out] = process.argv.slice(2);
    if (!input || !out) {
        console.error('usage: node activity.js ROWS.tsv OUT.xlsx');
        process.exit(2);
    }
    const lines = fs.readFileSync(input, 'utf8').split('\n').filter((l) => l.length > 0);
    const book = new ExcelJS.Workbook();
    const ws = book.addWorksheet('AmountCardActivity');
    const text = {font: {name: 'Arial', size: 9}, border: {left: {style: 'thin'}, right: {style: 'thin'}}};
    const count = Object.assign({numFmt: '0'}, text);
    let r = 1;
    ws.getCell(r++, 1).value = 'Активность карт, выданных за период (Фирмы)';
    ws.getCell(r++, 1).value = 'Период: с 01.02.2024 по 29.02.2024';
    r = 7;
    ['Клиент / карты', '№ карты', '', 'Активные', 'Неактивные'].forEach((t, i) => {
        ws.getCell(r, i + 1).value = t;
    });
    r = 9;
    const sum = (label, ranges) => {
        ws.getCell(r, 1).value = label;
        for (const c of ['D', 'E']) {
            ws.getCell(r, c === 'D' ? 4 : 5).value = {formula: 'SUM(' + ranges.map((x) => c + x).join(',') + ')'};
            ws.getCell(r, c === 'D' ? 4 : 5).style = count;
        }
        ++r;
    };
    const clientFooters = [];
    let client = null, heading = null, first = 0, headingFooters = [];
    const closeHeading = () => {
        headingFooters.push(r);
        sum('Итого', [first + ':' + (r - 1)]);
    };
    const closeClient = () => {
        closeHeading();
        clientFooters.push(r);
        sum('Итого по клиенту', headingFooters);
        ++r;
        headingFooters = [];
    };
    for (const line of lines) {
        const [name, card, cnt] = line.split('\t');
        const active = Number(cnt) > 0;
        const h = active ? 'Активные карты' : 'Неактивные карты';
        if (name !== client) {
            if (client !== null) closeClient();
            client = name;
            heading = null;
            ws.getCell(r++, 1).value = name;
        }
        if (h !== heading) {
            if (heading !== null) closeHeading();
            heading = h;
            ws.getCell(r++, 1).value = h;
            first = r;
        }
        ws.getCell(r, 2).value = card;
        ws.getCell(r, 4).value = active ? 1 : 0;
        ws.getCell(r, 4).style = count;
        ws.getCell(r, 5).value = active ? 0 : 1;
        ws.getCell(r, 5).style = count;
        ++r;
    }
    if (client !== null) closeClient();
    sum('Всего', clientFooters);
    await book.xlsx.writeFile(out);
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
