/*
 * Inserts three firms with a card each, their contract terms, eleven sales and three payments, all
 * dated 2024, through the caller's session. Firms and cards come first, then the contracts, then
 * the sales that name both by ids worked out the same way, and the payments last. It deletes
 * nothing and creates no services: the service numbers in the sales must come from rows seeded
 * before.
 */
#include "schema/seed/VatInvoiceFixture.h"

#include "db/Session.h"

#include "core/DateTime.h"
#include "core/Variant.h"

#include <string>

namespace schema {
namespace {

using V = core::Variant;

core::DateTime invoiceMoment(int month, int day, int hour = 12, int minute = 0) {
    return core::DateTime::fromDateTime(2024, month, day, hour, minute, 0, 0);
}

// Last millisecond of the day, so that a term ending on 15 March covers that whole day and still
// does not overlap the next one, which starts on 16 March at 00:00.
core::DateTime endOf(int month, int day) {
    return core::DateTime::fromDateTime(2024, month, day, 23, 59, 59, 999);
}

}  // namespace

void seedVatInvoiceFixture(db::Session& s) {
    auto exec = [&](const std::string& sql, const db::Binds& binds = {}) { s.execute(sql, binds); };
    struct Firm {
        int id;
        const char *name, *forReport, *inn, *kpp, *address, *contract;
    };
    // Firm 962 has no report name, which gives the case of a NULL NAME_FOR_REPORT. Its contract
    // number goes only into CLIENT.DOGOVOR; no CONTRACT row is written for it.
    const Firm firms[] = {
        {960, "Вектор", "ООО \"Вектор\"", "7701000960", "770101960", "Москва, ул. Лесная, 6",
         "В-1"},
        {961, "Горизонт", "ООО \"Горизонт\"", "7701000961", "770101961", "Тверь, пр. Мира, 1",
         "Г-1"},
        {962, "Дельфин", nullptr, "7701000962", "770101962", "Клин, ул. Речная, 2", "Д-1"},
    };
    for (const Firm& f : firms) {
        // Stays empty, and so NULL, for a null pointer, which must not be passed on as text.
        V forReport;
        if (f.forReport) forReport = V(f.forReport);
        exec(
            "INSERT INTO CLIENT (ID, WHO, NAME, NAME_FOR_REPORT, CLIENTTYPE, IN_WORK, INN, KPP, "
            "ADRESS, DOGOVOR) VALUES (:ID, 1, :N, :R, 0, 1, :INN, :KPP, :A, :D)",
            {{"ID", f.id},
             {"N", f.name},
             {"R", forReport},
             {"INN", f.inn},
             {"KPP", f.kpp},
             {"A", f.address},
             {"D", f.contract}});
        // The card id is 960000 plus the firm's id, 960960 for firm 960, and the sales below
        // repeat this sum to find the card. GRAFNUM, 7960000960 here, does not fit 32 bits, hence
        // the LL constant.
        exec(
            "INSERT INTO CARD (ID, GRAFNUM, HOLDER_KIND, ID_CLIENT, WHO, OWNER, ID_SOSTOYANYA, "
            "DATE_ISSUE) VALUES (:K, :G, 0, :ID, 1, 'Держатель', 1, :D)",
            {{"K", 960000 + f.id},
             {"G", std::int64_t(7960000000LL + f.id)},
             {"ID", f.id},
             {"D", invoiceMoment(1, 10)}});
    }
    // Firm 960: two terms in March; firm 961: one term over the month; firm 962: none.
    exec(
        "INSERT INTO CONTRACT (CONTRACT_GUID, ID_CLIENT, WHO, NUM, DATE_CONTRACT, CONTRACT_TYPE, "
        "DATE_START, DATE_FINISH) VALUES ('VI-960-1', 960, 1, 'В-1', :D1, 0, :S1, :F1), "
        "('VI-960-2', 960, 1, 'В-2', :D2, 0, :S2, :F2), "
        "('VI-961-1', 961, 1, 'Г-1', :D3, 0, :S3, :F3)",
        {{"D1", invoiceMoment(1, 15, 0)},
         {"S1", invoiceMoment(1, 15, 0)},
         {"F1", endOf(3, 15)},
         {"D2", invoiceMoment(3, 16, 0)},
         {"S2", invoiceMoment(3, 16, 0)},
         {"F2", endOf(12, 31)},
         {"D3", invoiceMoment(2, 1, 0)},
         {"S3", invoiceMoment(2, 1, 0)},
         {"F3", endOf(12, 31)}});
    // Services: 2 АИ-92 and 5 ДТ (fuel), 3 АИ-95, 9 Товары (the only goods), 10 Услуги мойки,
    // 14 Стоянка (VAT off).
    struct Sale {
        int id;
        core::DateTime when;
        int client, service;
        double amount, price, sum;
        const char* contract;
        // 0 means no cancelled VAT and is stored as NULL, so a real zero cannot be written through
        // this field.
        double abortedVat;
    };
    // Each sum is amount times price, as in 5 x 52.00 = 260.00, and must be kept so by hand.
    // Service 2 of firm 960 comes at 50.00 twice, then after a goods row at 52.00, then at 50.00
    // again with cancelled VAT. Its first term totals 2260.00 and its second 1110.00. Each date
    // lies within the term its row names.
    const Sale sales[] = {
        {9600001, invoiceMoment(3, 3, 10), 960, 2, 10.000, 50.00, 500.00, "VI-960-1", 0},
        {9600002, invoiceMoment(3, 4, 10), 960, 2, 20.000, 50.00, 1000.00, "VI-960-1", 0},
        {9600003, invoiceMoment(3, 5, 10), 960, 9, 2.000, 150.00, 300.00, "VI-960-1", 0},
        {9600004, invoiceMoment(3, 6, 10), 960, 2, 5.000, 52.00, 260.00, "VI-960-1", 0},
        {9600005, invoiceMoment(3, 7, 10), 960, 2, 4.000, 50.00, 200.00, "VI-960-1", 33.33},
        {9600006, invoiceMoment(3, 20, 10), 960, 10, 1.000, 600.00, 600.00, "VI-960-2", 0},
        {9600007, invoiceMoment(3, 21, 10), 960, 2, 10.000, 51.00, 510.00, "VI-960-2", 0},
        {9600008, invoiceMoment(3, 10, 10), 961, 14, 3.000, 100.00, 300.00, "VI-961-1", 0},
        {9600009, invoiceMoment(3, 11, 10), 961, 5, 40.000, 60.00, 2400.00, "VI-961-1", 0},
        {9600010, invoiceMoment(3, 12, 10), 962, 3, 10.000, 55.00, 550.00, nullptr, 0},
        // April: outside the period.
        {9600011, invoiceMoment(4, 1, 10), 961, 5, 10.000, 60.00, 600.00, "VI-961-1", 0},
    };
    for (const Sale& t : sales) {
        // Both stay NULL unless set: the contract for firm 962, the cancelled VAT for all rows but
        // 9600005.
        V contract, aborted;
        if (t.contract) contract = V(t.contract);
        if (t.abortedVat != 0) aborted = V(t.abortedVat);
        // One price and one sum fill both the BEFORE_ and AFTER_ columns, so these sales carry no
        // discount.
        exec(
            "INSERT INTO TRN (ID, TRN_GUID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, "
            "OC_CONTRACT, ID_EMITENT, ID_FILIAL, ID_POS, NUM_TERMINAL, ID_SERVICE, ID_OPERATION, "
            "ID_CURRENCY, AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, AFTER_PRICE, AFTER_SUMPRICE, "
            "ABORTED_NDS) VALUES (:ID, :G, :D, :D, :K, :C, 1, :CTR, 1, 1, 1, 100, :S, 1, 1, :A, "
            ":P, :SUM, :P, :SUM, :AB)",
            {{"ID", t.id},
             {"G", "VATINVOICE-" + std::to_string(t.id)},
             {"D", t.when},
             {"K", 960000 + t.client},
             {"C", t.client},
             {"CTR", contract},
             {"S", t.service},
             {"A", t.amount},
             {"P", t.price},
             {"SUM", t.sum},
             {"AB", aborted}});
    }
    // Firm 961's payments: two in March, one in February (its credit before the period).
    exec(
        "INSERT INTO PAYMENT (ID, NUM, DATE_PAYMENT, ID_CLIENT, WHO, SUMPRICE, PAYMENT_TYPE, "
        "DATE_CASH) VALUES (9610001, 'П-961-1', :D1, 961, 1, 5000.00, 0, :D1), "
        "(9610002, 'П-961-2', :D2, 961, 1, 1000.00, 0, :D2), "
        "(9610003, 'П-961-0', :D3, 961, 1, 500.00, 0, :D3)",
        {{"D1", invoiceMoment(3, 5, 9)},
         {"D2", invoiceMoment(3, 25, 9)},
         {"D3", invoiceMoment(2, 20, 9)}});
}

}  // namespace schema
