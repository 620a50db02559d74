// The agent report form 4 and its statement of contract written with exceljs, for
// bench_outletbook_agent: per group and currency a block (its head, a line per point of sale and
// service, each point of sale's totals, the block's totals, the agent's fee and its VAT), under
// each block the group's services of that currency by name and id, and a second workbook with
// the statement's fee and VAT per group and currency. The rows are those the report reads,
// exported by the benchmark (group, currency, point of sale, service id and name, quantity, sum
// before the discount, discount, sum, VAT rate).
//
//   node agentform4.js ROWS.tsv OUT.xlsx
'use strict';
const fs = require('fs');
const ExcelJS = require('exceljs');

const percent = 2;

async function main() {
    const [input, out] = process.argv.slice(2);
    if (!input || !out) {
        console.error('usage: node agentform4.js ROWS.tsv OUT.xlsx');
        process.exit(2);
    }
    const rows = fs.readFileSync(input, 'utf8').split('\n').filter((l) => l.length > 0)
        .map((l) => l.split('\t'));
    const book = new ExcelJS.Workbook();
    const ws = book.addWorksheet('Agent4');
    const text = {
        font: {name: 'Arial', size: 9},
        border: {left: {style: 'thin'}, right: {style: 'thin'}, top: {style: 'thin'},
                 bottom: {style: 'thin'}}
    };
    const money = Object.assign({numFmt: '#,##0.00'}, text);
    const bold = Object.assign({}, money, {font: {name: 'Arial', size: 9, bold: true},
                                           alignment: {horizontal: 'right'}});
    const put = (r, c, v, style) => {
        const cell = ws.getCell(r, c);
        cell.value = v;
        cell.style = style;
    };
    const statements = [];
    let r = 1;
    let i = 0;
    while (i < rows.length) {
        const group = rows[i][0], currency = rows[i][1];
        put(r++, 2, 'Отчет агента №__ от 05 марта 2024 (' + group + ')', text);
        put(r++, 2, 'Период: с 01.02.2024 по 29.02.2024', text);
        put(r++, 2, 'Валюта: ' + currency + ', вознаграждение агента ' + percent + ' %', text);
        ['Услуга', 'Кол-во', 'Сумма до скидки', 'Скидка', 'Сумма', 'в т.ч. НДС', 'НДС, %']
            .forEach((t, c) => put(r, c + 2, t, text));
        ++r;
        const first = r;
        let fee = 0, feeVat = 0;
        const services = new Map();
        while (i < rows.length && rows[i][0] === group && rows[i][1] === currency) {
            const pos = rows[i][2];
            put(r++, 2, pos, text);
            const posFirst = r;
            let posSum = 0, vatRate = 0;
            while (i < rows.length && rows[i][0] === group && rows[i][1] === currency &&
                   rows[i][2] === pos) {
                const [, , , id, name, amount, before, discount, sum, nds] = rows[i];
                const vat = Number(sum) * Number(nds) / (100 + Number(nds));
                put(r, 2, name, text);
                [amount, before, discount, sum].forEach((v, c) => put(r, c + 3, Number(v), money));
                put(r, 7, Math.round(vat * 100) / 100, money);
                put(r, 8, Number(nds), text);
                const key = name + '\t' + id;
                const s = services.get(key) || {name, amount: 0, before: 0, discount: 0, sum: 0};
                s.amount += Number(amount);
                s.before += Number(before);
                s.discount += Number(discount);
                s.sum += Number(sum);
                services.set(key, s);
                posSum += Number(sum);
                vatRate = Number(nds);
                ++r;
                ++i;
            }
            put(r, 2, 'Итого по ТО', text);
            for (const col of ['C', 'D', 'E', 'F', 'G'])
                put(r, col.charCodeAt(0) - 64,
                    {formula: 'SUM(' + col + posFirst + ':' + col + (r - 1) + ')'}, money);
            ++r;
            const posFee = Math.round(posSum * percent) / 100;
            fee += posFee;
            feeVat += Math.round(posFee * vatRate / (100 + vatRate) * 100) / 100;
        }
        put(r, 2, 'Итого по группе ТО', bold);
        for (const col of ['C', 'D', 'E', 'F', 'G'])
            put(r, col.charCodeAt(0) - 64,
                {formula: 'SUMIF(B' + first + ':B' + (r - 1) + ',"Итого по ТО",' + col + first +
                          ':' + col + (r - 1) + ')'},
                bold);
        ++r;
        put(r, 2, 'Вознаграждение агента', text);
        put(r++, 6, fee, money);
        put(r, 2, 'в т.ч. НДС', text);
        put(r++, 6, feeVat, money);
        ++r;
        for (const key of [...services.keys()].sort()) {
            const s = services.get(key);
            put(r, 2, s.name, text);
            [s.amount, s.before, s.discount, s.sum].forEach((v, c) => put(r, c + 3, v, bold));
            ++r;
        }
        ++r;
        statements.push({group, currency, fee, feeVat});
    }
    await book.xlsx.writeFile(out);

    const act = new ExcelJS.Workbook();
    const st = act.addWorksheet('StatementOfContract');
    let a = 1;
    st.getCell(a++, 1).value = 'Отчет агента №__ от 05 марта 2024 г.';
    for (const s of statements) {
        st.getCell(a++, 2).value = s.group + ', ' + s.currency;
        st.getCell(a, 2).value = 'Вознаграждение агента';
        st.getCell(a++, 3).value = s.fee;
        st.getCell(a, 2).value = 'в т.ч. НДС';
        st.getCell(a++, 3).value = s.feeVat;
        for (const line of ['ПРИНЦИПАЛ', 'Договор', 'ИНН', 'Р/с', 'Корр. счет', 'БИК', 'Директор'])
            st.getCell(a++, 2).value = line;
    }
    await act.xlsx.writeFile(out.replace(/\.xlsx$/, '_АктТ1.xlsx'));
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
