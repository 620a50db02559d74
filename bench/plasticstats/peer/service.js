// The card turnover by service written with exceljs, for bench_cardservice: the title, a block
// per card group, in it one per card with its services (columns A to J as the template's) and a
// footer summing them by formulas, the group's footer with its sums and its services, and the
// report's services at the end. The rows are those the report reads, exported by the benchmark.
//
//   node service.js ROWS.tsv OUT.xlsx
'use strict';
const fs = require('fs');
const ExcelJS = require('exceljs');

async function main() {
    const [input, out] = process.argv.slice(2);
    if (!input || !out) {
        console.error('usage: node service.js ROWS.tsv OUT.xlsx');
        process.exit(2);
    }
    const lines = fs.readFileSync(input, 'utf8').split('\n').filter((l) => l.length > 0);
    const book = new ExcelJS.Workbook();
    const ws = book.addWorksheet('CardService');
    const text = {
        font: {name: 'Arial', size: 10},
        border: {top: {style: 'thin'}, bottom: {style: 'thin'}}
    };
    const money = Object.assign({numFmt: '#,##0.00'}, text);
    let r = 1;
    ws.getCell(r++, 1).value = 'Оборот по услугам (Карты)';
    ws.getCell(r++, 1).value = 'Период: с 01.02.2024 по 29.02.2024';
    r = 7;
    ['Карта', '', 'Держатель', 'Клиент', 'Услуга', 'Код импорта', 'Количество', 'Сумма без скидки',
     'Скидка', 'Сумма']
        .forEach((t, i) => {
            ws.getCell(r, i + 1).value = t;
        });
    r = 8;
    const sums = [8, 9, 10];  // H, I, J
    const footer = (label, ranges) => {
        ws.getCell(r, 1).value = label;
        for (const c of sums) {
            const col = String.fromCharCode(64 + c);
            ws.getCell(r, c).value = {formula: 'SUM(' + ranges.map((x) => col + x).join(',') + ')'};
            ws.getCell(r, c).style = money;
        }
        ++r;
    };
    const serviceLines = (services) => {
        for (const [name, v] of [...services.entries()].sort()) {
            ws.getCell(r, 5).value = name;
            v.forEach((x, i) => {
                ws.getCell(r, 7 + i).value = x;
                ws.getCell(r, 7 + i).style = money;
            });
            ++r;
        }
    };
    const add = (map, name, values) => {
        const v = map.get(name) || [0, 0, 0, 0];
        map.set(name, v.map((x, i) => x + values[i]));
    };
    const all = new Map();
    let group = null, card = null, first = 0, cardFooters = [], groupServices = new Map();
    const closeCard = () => {
        if (card === null) return;
        cardFooters.push(r);
        footer('Итого по карте:', [first + ':' + (r - 1)]);
        card = null;
    };
    const closeGroup = () => {
        if (group === null) return;
        closeCard();
        ws.getCell(r, 1).value = 'Итого по группе:';
        ws.getCell(r++, 4).value = group;
        footer('', cardFooters.map((x) => x + ':' + x));
        ws.getCell(r++, 5).value = 'Услуги группы:';
        serviceLines(groupServices);
        cardFooters = [];
        groupServices = new Map();
    };
    for (const line of lines) {
        const f = line.split('\t');
        if (f[0] !== group) {
            closeGroup();
            group = f[0];
            ws.getCell(r++, 1).value = group;
        }
        if (f[1] !== card) {
            closeCard();
            card = f[1];
            ws.getCell(r, 1).value = Number(card);
            ws.getCell(r++, 3).value = f[2];
            first = r;
        }
        const values = f.slice(5, 9).map(Number);
        const row = ws.getRow(r++);
        row.getCell(5).value = f[3];
        values.forEach((x, i) => {
            row.getCell(7 + i).value = x;
            row.getCell(7 + i).style = money;
        });
        add(groupServices, f[3], values);
        add(all, f[3], values);
    }
    closeGroup();
    ws.getCell(r++, 5).value = 'Итого по услугам:';
    serviceLines(all);
    await book.xlsx.writeFile(out);
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
