// Act 2 of handing cards over written with exceljs, for bench_cardact2: per client a block on a
// page of its own with the act's wording and both sides' requisites, a line per purse of each of
// its cards (card, holder, service, limit, remainder), its remainders by service, the number of
// cards it received and the signatures. The rows are those the act reads, exported by the
// benchmark.
//
//   node act2.js ROWS.tsv OUT.xlsx
'use strict';
const fs = require('fs');
const ExcelJS = require('exceljs');

async function main() {
    const [input, out] = process.argv.slice(2);
    if (!input || !out) {
        console.error('usage: node act2.js ROWS.tsv OUT.xlsx');
        process.exit(2);
    }
    const lines = fs.readFileSync(input, 'utf8').split('\n').filter((l) => l.length > 0);
    const book = new ExcelJS.Workbook();
    const ws = book.addWorksheet('AcceptanceReport2');
    const text = {
        font: {name: 'Arial', size: 10},
        border: {top: {style: 'thin'}, bottom: {style: 'thin'}}
    };
    const money = Object.assign({numFmt: '#,##0.00'}, text);
    let r = 1;
    let client = null, cards = new Set(), remainders = new Map();
    const closeClient = () => {
        if (client === null) return;
        r += 1;
        ws.getCell(r++, 4).value = 'Остатки клиента по услугам';
        for (const [name, v] of remainders) {
            if (v === 0) continue;
            ws.getCell(r, 4).value = name;
            ws.getCell(r, 6).value = v;
            ws.getCell(r++, 6).style = money;
        }
        ws.getCell(++r, 2).value = 'Всего передано ТК ' + cards.size;
        r += 2;
        ws.getCell(r++, 2).value = 'Передал (поставщик)';
        ws.getCell(r - 1, 7).value = 'Принял (покупатель)';
        r += 3;
        ws.getRow(r).addPageBreak();
        ++r;
        cards = new Set();
        remainders = new Map();
    };
    for (const line of lines) {
        const f = line.split('\t');
        const key = f[0] + '/' + f[1];
        if (key !== client) {
            closeClient();
            client = key;
            ws.getCell(r++, 2).value = 'Акт приема-передачи Топливных карт';
            ws.getCell(r++, 2).value = 'ООО "Тессарон" передает, а ' + f[2] +
                ' принимает топливные карты';
            ws.getCell(r++, 2).value = 'Покупатель: ' + f[2];
            ws.getCell(r, 2).value = 'Адрес:';
            ws.getCell(r++, 6).value = f[3];
            ws.getCell(r, 2).value = 'ИНН/КПП:';
            ws.getCell(r, 6).value = f[4];
            ws.getCell(r++, 7).value = f[5];
            ['Карта', 'Держатель', 'Услуга', 'Лимит', 'Остаток'].forEach((t, i) => {
                ws.getCell(r, i + 2).value = t;
            });
            ++r;
        }
        cards.add(f[6]);
        const balance = Number(f[11] || 0);
        remainders.set(f[9], (remainders.get(f[9]) || 0) + balance);
        const row = ws.getRow(r++);
        row.getCell(2).value = Number(f[6]);
        row.getCell(3).value = f[7];
        row.getCell(4).value = f[9];
        row.getCell(5).value = f[10] === '' ? '0' : Number(f[10]).toFixed(2);
        row.getCell(6).value = balance;
        row.getCell(6).style = money;
    }
    closeClient();
    await book.xlsx.writeFile(out);
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
