// The benchmark report written with exceljs: a title, two group levels (region, client) with a
// header and a footer each, ten columns of master data, subtotals and a grand total as
// formulas. The data is the same as bench_reportengine's.
//
//   node report.js ROWS OUT.xlsx
'use strict';
const ExcelJS = require('exceljs');

async function main() {
    const rows = Number(process.argv[2]);
    const out = process.argv[3];
    if (!(rows > 0) || !out) {
        console.error('usage: node report.js ROWS OUT.xlsx');
        process.exit(2);
    }
    const money = {numFmt: '#,##0.00', border: {left: {style: 'thin'}, right: {style: 'thin'}}};
    const book = new ExcelJS.Workbook();
    const ws = book.addWorksheet('Bench');
    let r = 1;
    ws.getCell(r, 1).value = 'Benchmark';
    ws.mergeCells(r, 1, r, 10);
    ++r;

    // Amount columns E..J; a footer sums its group's rows.
    const footer = (label, first, last, subtotal) => {
        ws.getCell(r, 1).value = label;
        for (let c = 5; c <= 10; ++c) {
            const col = String.fromCharCode(64 + c);
            const cell = ws.getCell(r, c);
            cell.value = {
                formula: subtotal ? `SUBTOTAL(9,${col}${first}:${col}${last})` :
                                    `SUM(${col}${first}:${col}${last})`
            };
            cell.style = money;
        }
        ++r;
    };

    let region = null, client = null, regionFirst = 0, clientFirst = 0;
    const first = r;
    for (let i = 0; i < rows; ++i) {
        const g1 = 'Region ' + Math.floor(i / 10000);
        const g2 = 'Client ' + Math.floor(i / 100);
        if (region !== null && g2 !== client) footer('Subtotal', clientFirst, r - 1, false);
        if (region !== null && g1 !== region) footer('Subtotal', regionFirst, r - 1, true);
        if (g1 !== region) {
            ws.getCell(r, 1).value = 'Region: ' + g1;
            for (let c = 1; c <= 10; ++c) ws.getCell(r, c).font = {bold: true};
            ++r;
            regionFirst = r;
        }
        if (g1 !== region || g2 !== client) {
            ws.getCell(r, 1).value = 'Client: ' + g2;
            ++r;
            clientFirst = r;
        }
        region = g1;
        client = g2;
        const qty = 1 + (i % 37);
        const price = 1.25 + (i % 11) * 0.5;
        const values = [
            i, 'Holder ' + (i % 997), '7800' + (100000 + i), i % 3 ? 'Diesel' : 'Petrol', qty,
            price, qty * price, qty * price * 0.2, (i % 5) * 0.1, qty * price * 1.2
        ];
        const row = ws.getRow(r);
        row.values = values;
        for (let c = 5; c <= 10; ++c) row.getCell(c).style = money;
        ++r;
    }
    footer('Subtotal', clientFirst, r - 1, false);
    footer('Subtotal', regionFirst, r - 1, true);
    footer('Total', first, r - 1, true);
    await book.xlsx.writeFile(out);
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
