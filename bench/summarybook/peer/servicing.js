// The servicing report's rows written with exceljs, for bench_summarybook: the title, the column
// heads, a row per transaction (columns A to Q as the template's) and the total by formulas.
// The rows are those the report reads, exported by the benchmark.
//
//   node servicing.js ROWS.tsv OUT.xlsx
'use strict';
const fs = require('fs');
const ExcelJS = require('exceljs');

async function main() {
    const [input, out] = process.argv.slice(2);
    if (!input || !out) {
        console.error('usage: node servicing.js ROWS.tsv OUT.xlsx');
        process.exit(2);
    }
    const lines = fs.readFileSync(input, 'utf8').split('\n').filter((l) => l.length > 0);
    const book = new ExcelJS.Workbook();
    const ws = book.addWorksheet('ComTrnCardDetail');
    const text = {
        font: {name: 'Arial', size: 9},
        border: {left: {style: 'thin'}, right: {style: 'thin'}}
    };
    const money = Object.assign({numFmt: '#,##0.00'}, text);
    const columns = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17];  // A .. J, L .. Q
    let r = 1;
    ws.getCell(r++, 1).value = 'Оборот по обслуживанию (Фирмы)';
    ws.getCell(r++, 1).value = 'Период: с 01.02.2024 по 29.02.2024';
    r = 7;
    ['Клиент', 'Дата', 'Карта', 'Держатель', 'ТО', 'Терминал', 'Адрес ТО', '№ услуги', 'Услуга',
     'Операция', 'Количество', 'Цена до скидки', 'Сумма до скидки', 'Цена', 'Скидка', 'Сумма']
        .forEach((t, i) => {
            ws.getCell(r, columns[i]).value = t;
        });
    r = 8;
    const first = r;
    for (const line of lines) {
        const f = line.split('\t');
        f.forEach((v, i) => {
            const c = ws.getCell(r, columns[i]);
            if (i >= 10) {
                c.value = v === '' ? null : Number(v);
                c.style = money;
            } else {
                c.value = v;
                c.style = text;
            }
        });
        ++r;
    }
    ws.getCell(r, 1).value = 'Итого';
    for (const col of ['L', 'N', 'P', 'Q']) {
        const c = ws.getCell(col + r);
        c.value = {formula: 'SUM(' + col + first + ':' + col + (r - 1) + ')'};
        c.style = money;
    }
    await book.xlsx.writeFile(out);
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
