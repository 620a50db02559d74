// The turnover by service operation written with exceljs, for bench_outletbook_operations: the
// title, the column heads, a row per operation (the point of sale, issuer, terminal and service,
// then the operation's columns as the template's) and the totals by formulas. The rows are those
// the report reads, exported by the benchmark.
//
//   node serviceoperations.js ROWS.tsv OUT.xlsx
'use strict';
const fs = require('fs');
const ExcelJS = require('exceljs');

async function main() {
    const [input, out] = process.argv.slice(2);
    if (!input || !out) {
        console.error('usage: node serviceoperations.js ROWS.tsv OUT.xlsx');
        process.exit(2);
    }
    const lines = fs.readFileSync(input, 'utf8').split('\n').filter((l) => l.length > 0);
    const book = new ExcelJS.Workbook();
    const ws = book.addWorksheet('POSServiceTrn');
    const text = {
        font: {name: 'Arial', size: 9},
        border: {left: {style: 'thin'}, right: {style: 'thin'}}
    };
    const money = Object.assign({numFmt: '#,##0.00'}, text);
    let r = 1;
    ws.getCell(r++, 2).value = 'Оборот по обслуживанию (АЗС)';
    ws.getCell(r++, 2).value = 'Период: с 01.02.2024 по 29.02.2024';
    r = 7;
    ['АЗС', 'Эмитент', 'Терминал', 'Услуга', 'Дата', 'Карта', 'Владелец карты', 'Операция',
     'Кол-во', 'Цена терминала', 'Стоимость по цене терминала', 'Стоимость до скидки', 'Цена',
     'Скидка', 'Стоимость']
        .forEach((t, i) => {
            ws.getCell(r, i + 1).value = t;
        });
    r = 8;
    const first = r;
    for (const line of lines) {
        line.split('\t').forEach((v, i) => {
            const c = ws.getCell(r, i + 1);
            if (i >= 8) {
                c.value = v === '' ? null : Number(v);
                c.style = money;
            } else {
                c.value = v;
                c.style = text;
            }
        });
        ++r;
    }
    ws.getCell(r, 1).value = 'Всего:';
    for (const col of ['K', 'L', 'N', 'O']) {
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
