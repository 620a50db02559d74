// The issuer transaction report written with exceljs, for bench_issuertrn: the title, a block
// for the issuer group, in it one per issuer of the points of sale with its transactions (columns
// A to P as the template's) and a footer summing them by formulas, the group's footer and the
// grand total. The rows are those the report reads, exported by the benchmark.
//
//   node trn.js ROWS.tsv OUT.xlsx
'use strict';
const fs = require('fs');
const ExcelJS = require('exceljs');

async function main() {
    const [input, out] = process.argv.slice(2);
    if (!input || !out) {
        console.error('usage: node trn.js ROWS.tsv OUT.xlsx');
        process.exit(2);
    }
    const lines = fs.readFileSync(input, 'utf8').split('\n').filter((l) => l.length > 0);
    const book = new ExcelJS.Workbook();
    const ws = book.addWorksheet('EmitentTrn');
    const text = {
        font: {name: 'Arial', size: 9},
        border: {left: {style: 'thin'}, right: {style: 'thin'}}
    };
    const money = Object.assign({numFmt: '#,##0.00'}, text);
    const amount = Object.assign({numFmt: '#,##0.000'}, text);
    let r = 1;
    ws.getCell(r++, 1).value = 'Оборот по обслуживанию (Группы эмитентов)';
    ws.getCell(r++, 1).value = 'Период: с 01.02.2024 по 29.02.2024';
    r = 7;
    ['Дата', 'Карта', 'Терминал', 'Операция', 'Код', 'Владелец карты', '', 'Эмитент ТО', 'Услуга',
     'Кол-во', 'Цена ТО', 'Стоимость ТО', 'Цена', 'Стоимость', 'Скидка', 'Без скидки']
        .forEach((t, i) => {
            ws.getCell(r, i + 1).value = t;
        });
    r = 8;
    ws.getCell(r++, 1).value = '[1] Партнёры';
    const sums = [10, 12, 14, 15, 16];  // J, L, N, O, P
    const footer = (label, ranges) => {
        ws.getCell(r, 1).value = label;
        for (const c of sums) {
            const col = String.fromCharCode(64 + c);
            ws.getCell(r, c).value = {formula: 'SUM(' + ranges.map((x) => col + x).join(',') + ')'};
            ws.getCell(r, c).style = money;
        }
        ++r;
    };
    let issuer = null, first = 0;
    const footers = [];
    for (const line of lines) {
        const f = line.split('\t');
        if (f[0] !== issuer) {
            if (issuer !== null) {
                footers.push(r);
                footer('Итого по эмитенту ТО:', [first + ':' + (r - 1)]);
            }
            issuer = f[0];
            ws.getCell(r, 1).value = 'Эмитент ТО:';
            ws.getCell(r++, 2).value = Number(issuer);
            first = r;
        }
        const row = ws.getRow(r++);
        row.getCell(1).value = f[1].substring(0, 10);
        row.getCell(2).value = Number(f[2]);
        row.getCell(3).value = Number(f[3]);
        row.getCell(4).value = f[4];
        row.getCell(5).value = Number(f[5]);
        row.getCell(6).value = f[6];
        row.getCell(8).value = Number(f[0]);
        row.getCell(9).value = f[7];
        for (let c = 10; c <= 16; ++c) {
            row.getCell(c).value = Number(f[c - 2]);
            row.getCell(c).style = c === 10 && f[5] !== '1' ? amount : money;
        }
    }
    if (issuer !== null) {
        footers.push(r);
        footer('Итого по эмитенту ТО:', [first + ':' + (r - 1)]);
    }
    const group = r;
    footer('Итого по группе:', footers.map((x) => x + ':' + x));
    ++r;
    footer('Всего:', [group + ':' + group]);
    await book.xlsx.writeFile(out);
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
