// The reconciliation act run without the window on the fixture
// (schema/seed/ClientbookFixture.md), read cell by cell; each built twice alike.
#include "ClientbookRunner.h"

#include "ReconciliationAct.h"

#include "ini/IniFile.h"
#include "settings/LocalSettings.h"

namespace clientbooktest {
namespace {

using clientbook::TfrmEXLAmountActReport;

class ClientbookReconciliation : public ClientbookRunner {
protected:
    // The client's choice of signatory (0 the head of the issuer, 1 the additional person).
    void chooseSigner(int client, int signPerson) {
        session_.execute(
            "INSERT INTO CLIENT_REPORT_PARAM (ID_CLIENT, WHO, SIGN_PERSON) VALUES (:C, 1, :S)",
            {{"C", std::int64_t(client)}, {"S", std::int64_t(signPerson)}});
        session_.commit();
    }
};

// An act per client with lines, each with its own opening and closing balance split into debit
// and credit (a client owing money after one owed money, and one with no balance after both);
// a client without movements has no act. The lines as the three breakdowns give them.
TEST_F(ClientbookReconciliation, ActsWithTheirOwnBalancesInEachBreakdown) {
    struct Case {
        const char* name;
        clientbook::ReportOptions options;
        std::vector<std::pair<int, int>> clients;
        Cells cells;
    };
    const Case cases[] = {
        {"without detail: firm 901, 2000 owing 150.50, 2001 without movements, 905",
         {},
         {{901, 1}, {2000, 1}, {2001, 1}, {905, 1}},
         {{"C2", "01.03.2024"},   {"E2", "31.03.2024"},  {"B3", "ООО \"Тессарон\""},
          {"B4", "Альфа"},        {"E7", "0.00"},        {"F7", "7 299.50"},
          {"A8", "Март"},         {"A9", "Оплата"},      {"F9", "5 000.00"},
          {"A10", "Компенсация"}, {"F10", "55.55"},      {"A11", "Списание"},
          {"E11", "100.00"},      {"A12", "Реализация"}, {"E12", "2 044.56"},
          {"E13", "2 144.56"},    {"F13", "5 055.55"},   {"E15", "0.00"},
          {"F15", "10 210.49"},   {"B28", "Омега"},      {"E31", "150.50"},
          {"F31", "0.00"},        {"A33", "Оплата"},     {"F33", "200.00"},
          {"E36", "0.00"},        {"F36", "49.50"},      {"B49", "Дельта"},
          {"E52", "0.00"},        {"F52", "0.00"},       {"A54", "Реализация"},
          {"E54", "6 421.00"},    {"E57", "6 421.00"},   {"F57", "0.00"}}},
        {"with detail: the sales by service",
         {{"ServicesWithDetail", V(true)}},
         {{905, 1}},
         {{"A9", "Реализация: АИ-92"},
          {"E9", "3 030.00"},
          {"A10", "Реализация: АИ-95"},
          {"E10", "539.00"},
          {"A11", "Реализация: ДТ"},
          {"E11", "2 352.00"},
          {"A12", "Реализация: Деньги"},
          {"E12", "500.00"},
          {"E13", "6 421.00"},
          {"E15", "6 421.00"}}},
        {"by documents: the VAT invoice and the rest of the month",
         {{"ByDocuments", V(true)}},
         {{905, 1}},
         {{"A9", "Счет-фактура СФ-17 от 31.03.2024"},
          {"E9", "3 069.00"},
          {"A10", "Реализация за 03.2024"},
          {"E10", "3 352.00"},
          {"E11", "6 421.00"},
          {"E13", "6 421.00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectCells(build(35, c.options, c.clients, 1, "ComCheckAct"), "ComCheckAct", c.cells);
    }
}

// The contract in force over the period, its type in front only where the workstation prints
// contract types (Settings.ini [FACT_SETTINGS] PrintContractType).
TEST_F(ClientbookReconciliation, TheContractsTypeWhereTheWorkstationPrintsIt) {
    session_.execute(
        "INSERT INTO CONTRACT (CONTRACT_GUID, ID_CLIENT, WHO, NUM, DATE_CONTRACT, CONTRACT_TYPE, "
        "DATE_START, DATE_FINISH) VALUES ('C-905-T', 905, 1, 'Д-905', :D, 1, :D, :F)",
        {{"D", core::DateTime::fromDate(2024, 3, 1)},
         {"F", core::DateTime::fromDate(2024, 12, 31)}});
    session_.commit();
    for (bool withType : {false, true}) {
        SCOPED_TRACE(withType);
        settings::LocalSettings::forCurrentProgram().GetSettingsIniFile().writeBool(
            "FACT_SETTINGS", "PrintContractType", withType);
        expectCells(build(35, {}, {{905, 1}}, 1, "ComCheckAct"), "ComCheckAct",
                    {{"E5", withType ? "Договор комиссии № Д-905 от 01.03.2024"
                                     : "№ Д-905 от 01.03.2024"}});
    }
}

// The issuer signs with its head, or with the additional person where the client chose it; a
// client that chose nothing follows the setting for new clients.
TEST_F(ClientbookReconciliation, EachClientSignedByTheSignatoryItChose) {
    setParam("POSITION_EXT_SIGN", "Заместитель директора");
    setParam("FIO_EXT_SIGN", "Орлов О.О.");
    setParam("REASON_EXT_SIGN", "по приказу № 5");
    chooseSigner(2000, 0);
    chooseSigner(905, 1);
    struct Case {
        const char* forNewClients;
        Cells cells;
    };
    // Firm 901 (no choice) signs on rows 18-20, firm 2000 (the head) on 39-41, 905 (the
    // additional person) on 60-62.
    const Case cases[] = {
        {"0",
         {{"A18", "Директор"},
          {"A19", "Петров П.П."},
          {"A20", ""},
          {"A39", "Директор"},
          {"A40", "Петров П.П."},
          {"A60", "Заместитель директора"},
          {"A61", "Орлов О.О."},
          {"A62", "по приказу № 5"},
          {"E60", "Руководитель"},
          {"E61", "______________"}}},
        {"1",
         {{"A18", "Заместитель директора"},
          {"A19", "Орлов О.О."},
          {"A20", "по приказу № 5"},
          {"A39", "Директор"},
          {"A60", "Заместитель директора"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.forNewClients);
        setParam("EXT_SIGN_FOR_NEW_CLIENTS", c.forNewClients);
        expectCells(build(35, {}, {{901, 1}, {2000, 1}, {905, 1}}, 1, "ComCheckAct"), "ComCheckAct",
                    c.cells);
    }
}

// The chief accountant's warrant under the signatures when the issuer signs by proxy.
TEST_F(ClientbookReconciliation, TheAccountantsWarrantOnlyWhenSigningByProxy) {
    setParam("PROXY_DOC_TEXT", "Главный бухгалтер");
    setParam("ACCOUNTANT_BY_PROXY_NUM", "17");
    setParam("ACCOUNTANT_BY_PROXY_DATE", "45366");
    setParam("ACCOUNTANT_BY_PROXY_NAME", "Смирнова А.А.");
    const std::pair<const char*, Cells> cases[] = {
        {"1",
         {{"A20", "Главный бухгалтер по доверенности № 17 от 15.03.2024"},
          {"A21", "Смирнова А.А."}}},
        {"0", {{"A20", ""}, {"A21", ""}}},
    };
    for (const auto& [byProxy, cells] : cases) {
        SCOPED_TRACE(byProxy);
        setParam("USE_ACCOUNTANT_BY_PROXY", byProxy);
        expectCells(build(35, {}, {{905, 1}}, 1, "ComCheckAct"), "ComCheckAct", cells);
    }
}

TEST(ReconciliationActTexts, ProxyTextByWhatTheWarrantNames) {
    const struct {
        const char* number;
        const char* date;
        const char* text;
    } cases[] = {
        {"17", "45366", "Бухгалтер по доверенности № 17 от 15.03.2024"},
        {"17", "", "Бухгалтер по доверенности № 17"},
        {"17", "29221", "Бухгалтер по доверенности № 17"},
        {" ", "45366", "Бухгалтер по доверенности от 15.03.2024"},
        {"", "", ""},
        {"", "не дата", ""},
        {"", "29221", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TfrmEXLAmountActReport::ProxyText("Бухгалтер", c.number, V(std::string(c.date))),
                  c.text)
            << c.number << " / " << c.date;
}

TEST(ReconciliationActTexts, MonthOfAPeriod) {
    const std::pair<const char*, const char*> cases[] = {
        {"202312", "Декабрь"}, {"202401", "Январь"}, {"202313", ""}, {"202400", ""}, {"", ""},
        {"2024-1", ""},        {"март", ""},
    };
    for (const auto& [period, name] : cases)
        EXPECT_EQ(TfrmEXLAmountActReport::MonthName(period), name) << period;
}

}  // namespace
}  // namespace clientbooktest
