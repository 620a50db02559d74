// The client turnover's rows written with exceljs, for bench_outletbook: the title, the column
// heads, a row per transaction (the point of sale, service and client, then columns B to N as
// the template's) and the total by formulas. The rows are those the report reads, exported by
// the benchmark.
//
//   node clientturnover.js ROWS.tsv OUT.xlsx
'use strict';
const fs = require('fs');
const ExcelJS = require('exceljs');

async function main() {
    const [input, out] = process.argv.slice(2);
    if (!input || !out) {
        console.error('usage: node clientturnover.js ROWS.tsv OUT.xlsx');
        process.exit(2);
    }
    const lines = fs.readFileSync(input, 'utf8').split('\n').filter((l) => l.length > 0);
    const book = new ExcelJS.Workbook();
    const ws = book.addWorksheet('ClntTrn');
    const text = {
        font: {name: 'Arial', size: 9},
        border: {left: {style: 'thin'}, right: {style: 'thin'}}
    };
    const money = Object.assign({numFmt: '#,##0.00'}, text);
    let r = 1;
    ws.getCell(r++, 2).value = 'Оборот по клиентам (АЗС)';
    ws.getCell(r++, 2).value = 'Период: с 01.02.2024 по 29.02.2024';
    r = 7;
    ['АЗС', 'Услуга', 'Клиент', 'Дата', 'Терминал', 'Операция', 'Карта', 'Держатель карты',
     'Кол-во', 'Цена', 'Цена терминала', 'Стоимость по ценам терминала', 'Стоимость без скидки',
     'Скидка', 'Стоимость', 'НДС']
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
    for (const col of ['L', 'M', 'N', 'O', 'P']) {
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
