// The act of selling written with exceljs, for bench_clientbook_act: the title, per client an act
// heading, a heading per card, service and point of sale, a row per sale (date, quantity, price,
// VAT, sum, discount), the service's and the act's totals and the act's totals by service, each
// act starting a page. The rows are those the report reads, exported by the benchmark.
//
//   node act.js ROWS.tsv OUT.xlsx
'use strict';
const fs = require('fs');
const ExcelJS = require('exceljs');

async function main() {
    const [input, out] = process.argv.slice(2);
    if (!input || !out) {
        console.error('usage: node act.js ROWS.tsv OUT.xlsx');
        process.exit(2);
    }
    const lines = fs.readFileSync(input, 'utf8').split('\n').filter((l) => l.length > 0);
    const book = new ExcelJS.Workbook();
    const ws = book.addWorksheet('CertificateActOfSelling');
    const font = {name: 'Arial', size: 8};
    const money = {font, numFmt: '#,##0.00'};
    let r = 1;
    ws.getCell(r++, 2).value = 'Акт о реализации (Фирмы)';
    ws.getCell(r++, 2).value = 'Период: с 01.02.2024 по 29.02.2024';
    r = 7;
    let client = null, card = null, service = null, pos = null;
    let serviceSums = [0, 0, 0, 0], actSums = [0, 0, 0, 0];
    let byService = new Map();
    const figures = (sums) => [7, 10, 11, 13].forEach((c, i) => {
        ws.getCell(r, c).value = sums[i];
        ws.getCell(r, c).style = money;
    });
    const closeService = () => {
        ws.getCell(r, 2).value = 'Итого по услуге';
        figures(serviceSums);
        ++r;
        serviceSums = [0, 0, 0, 0];
    };
    const closeAct = () => {
        if (service !== null) closeService();
        ws.getCell(r, 2).value = 'Итого по акту';
        figures(actSums);
        r += 2;
        ws.getCell(r++, 2).value = 'Итого по услугам';
        for (const [name, sums] of byService) {
            ws.getCell(r, 2).value = name;
            [4, 5, 6, 7].forEach((c, i) => {
                ws.getCell(r, c).value = sums[i];
                ws.getCell(r, c).style = money;
            });
            ++r;
        }
        ws.getCell(r++, 2).value = 'М.П.';
        ws.getRow(r - 1).addPageBreak();
        actSums = [0, 0, 0, 0];
        byService = new Map();
    };
    for (const line of lines) {
        const [name, graf, svc, place, date, amount, price, vat, sum, discount] = line.split('\t');
        if (name !== client) {
            if (client !== null) closeAct();
            client = name;
            card = service = pos = null;
            ws.getCell(r++, 2).value = 'АКТ О РЕАЛИЗАЦИИ';
            ws.getCell(r, 2).value = 'Покупатель';
            ws.getCell(r++, 4).value = name;
        }
        if (graf !== card) {
            if (service !== null) closeService();
            card = graf;
            service = pos = null;
            ws.getCell(r, 2).value = 'Карта';
            ws.getCell(r++, 3).value = graf;
        }
        if (svc !== service) {
            if (service !== null) closeService();
            service = svc;
            pos = null;
            ws.getCell(r++, 2).value = svc;
        }
        if (place !== pos) {
            pos = place;
            ws.getCell(r++, 2).value = place;
        }
        ws.getCell(r, 2).value = date;
        const v = [Number(amount), Number(vat), Number(sum), Number(discount)];
        figures(v);
        ws.getCell(r, 8).value = Number(price);
        ws.getCell(r, 8).style = money;
        for (let i = 0; i < 4; ++i) {
            serviceSums[i] += v[i];
            actSums[i] += v[i];
        }
        const s = byService.get(svc) || [0, 0, 0, 0];
        for (let i = 0; i < 4; ++i) s[i] += v[i];
        byService.set(svc, s);
        ++r;
    }
    if (client !== null) closeAct();
    await book.xlsx.writeFile(out);
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
