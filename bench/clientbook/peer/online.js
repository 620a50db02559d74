// The online parameters written with exceljs, for bench_clientbook_online: the title, per client
// its heading, the heading and rows of its account's limits, per card its heading (number, type,
// activity, questions, last transaction), the heading of its lines and a line per purse (days
// "+", hours, limit, the six figures, purse). The rows are those the report reads, exported by
// the benchmark.
//
//   node online.js ROWS.tsv OUT.xlsx
'use strict';
const fs = require('fs');
const ExcelJS = require('exceljs');

async function main() {
    const [input, out] = process.argv.slice(2);
    if (!input || !out) {
        console.error('usage: node online.js ROWS.tsv OUT.xlsx');
        process.exit(2);
    }
    const lines = fs.readFileSync(input, 'utf8').split('\n').filter((l) => l.length > 0);
    const book = new ExcelJS.Workbook();
    const ws = book.addWorksheet('OnlineParams');
    const border = {
        top: {style: 'thin'},
        left: {style: 'thin'},
        bottom: {style: 'thin'},
        right: {style: 'thin'}
    };
    const text = {font: {name: 'Arial', size: 9}, border};
    const num = Object.assign({numFmt: '#,##0.00'}, text);
    const head = {
        font: {name: 'Arial', size: 9, bold: true},
        border,
        fill: {type: 'pattern', pattern: 'solid', fgColor: {argb: 'FFD9D9D9'}}
    };
    const put = (row, col, value, style) => {
        const cell = ws.getCell(row, col);
        cell.value = value;
        cell.style = style;
    };
    const heads = (row, col, titles) => titles.forEach((t, i) => put(row, col + i, t, head));
    let r = 1;
    ws.getCell(r++, 1).value = 'Online-параметры (Фирмы)';
    ws.getCell(r++, 1).value = 'На дату 01.03.2024';
    r = 6;
    let client = null, card = null;
    const days = ['Пн', 'Вт', 'Ср', 'Чт', 'Пт', 'Сб', 'Вс'];
    for (const line of lines) {
        const f = line.split('\t');
        const [name, kind] = f;
        if (name !== client) {
            client = name;
            card = null;
            heads(r, 3, ['Клиент', '', 'Онлайн с', 'Последняя операция', 'Овердрафт']);
            put(++r, 3, name, text);
            r += 2;
            heads(r++, 10, [
                'Код', 'Клиент', 'Активность', 'Лимит', 'Баланс', 'Баланс ФЦ', 'Овердрафт',
                'Кредит по времени', 'За день', 'За неделю', 'За месяц', 'Лимит на день',
                'Лимит на неделю', 'Лимит на месяц'
            ]);
        }
        if (kind === 'A') {
            put(r, 11, name, text);
            put(r, 12, f[2], text);
            put(r, 13, f[3], text);
            for (let i = 0; i < 10; ++i) put(r, 14 + i, Number(f[4 + i] || 0), num);
            ++r;
            continue;
        }
        const [, , graf, type, active, limit, pin, plate, odo, daysText, from, to] = f;
        if (graf !== card) {
            card = graf;
            heads(
                r++, 2,
                ['Карта', 'Тип', 'Активна', 'PIN', 'Номер авто', 'Одометр', 'Последняя операция']);
            [graf, type, active, pin, plate, odo, f[21]].forEach((v, i) => put(r, 2 + i, v, text));
            r += 2;
            heads(r++, 2, days.concat(['Время', 'Вид', '', 'Лимит']));
        }
        days.forEach((d, i) => put(r, 2 + i, (daysText || '')[i] === '1' ? '+' : '', text));
        put(r, 9, from + ' - ' + to, text);
        put(r, 10, f[18], text);
        put(r, 12, limit, text);
        put(r, 16, Number(f[19] || 0), num);
        put(r, 17, f[20], text);
        for (let i = 0; i < 6; ++i) put(r, 18 + i, Number(f[12 + i] || 0), num);
        ++r;
    }
    await book.xlsx.writeFile(out);
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
