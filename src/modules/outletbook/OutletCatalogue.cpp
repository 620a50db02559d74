/*
 * Defines the constant table behind the point-of-sale report list and converts it to the form the
 * service framework takes. Two macros write each row's Russian and English captions next to its
 * page, highlight, window mode and period flag, then are undefined so that they stay local. The
 * window's rules and the dispatch table reach a row by its position, so the order of the entries
 * is part of the data. catalogueReports() walks the table in that order and passes on just the
 * GUID, the captions and the period flag; page, highlight and mode have to be read from kCatalogue
 * itself.
 */
#include "OutletCatalogue.h"

namespace outletbook {

namespace {

// Appended to the description of reports whose figures depend on which clients the staff member
// may see. Being a plain char pointer, it cannot be added to a string literal, which is why the
// rows below wrap the first part in std::string. The leading line break puts the note on a line of
// its own.
constexpr const char* kByRights = "\r\n (с учетом прав доступа персонала к клиентам)";
// Must accompany kByRights in the same row, or the two languages would describe the report
// differently.
constexpr const char* kByRightsEn = "\r\n (by the staff's access to clients)";

}  // namespace

// For rows whose description is the same as the name: the one caption pair fills both members. The
// mode is written bare, as Both or GroupsOnly, because the macro adds the Mode:: prefix itself.
// Arguments follow the member order of CatalogueRow, so a change of that struct has to be repeated
// here.
#define OB_ROW(guid, ru, en, page, marker, mode, period) \
    { guid, {ru, en}, {ru, en}, page, marker, Mode::mode, period }
// For rows with a description of their own: dru and den are its Russian and English texts. The
// separate texts are needed wherever the access note is appended, since the name must stay without
// it.
#define OB_ROW_D(guid, ru, en, dru, den, page, marker, mode, period) \
    { guid, {ru, en}, {dru, den}, page, marker, Mode::mode, period }

// Element i is row i + 1, so kServiceTrn = 5 finds the sixth entry; inserting or moving an entry
// shifts what the ReportRow constants and makeTable() refer to. More than kReportRows entries fail
// to compile, but fewer compile and leave value-initialised rows with a null guid at the end. The
// page number does not follow from the position: row 5 uses page 19, rows 14 and 15 share page 6,
// and rows 30 to 33 share page 29. The highlight is set by hand too: row 6 has it without the
// access note.
const std::array<CatalogueRow, kReportRows> kCatalogue = {{
    OB_ROW_D("22571C91-DFDD-425D-BE0B-6397F3EDD6AC", "Оборот по услугам", "Turnover by service",
             std::string("Отчет, содержащий информацию об обороте по услугам") + kByRights,
             std::string("The turnover by service") + kByRightsEn, 0, true, Both, true),
    OB_ROW_D("A2B5242D-DE73-424B-8E7A-8A6E97916A5F", "Оборот по ценам", "Turnover by price",
             "Отчет, содержащий информацию об обороте по ценам", "The turnover by price", 1, false,
             Both, true),
    OB_ROW_D("D9211502-7D38-45FD-A282-E6DBE90A6A9B", "Оборот по клиентам", "Turnover by client",
             std::string("Отчет, содержащий информацию об обороте по клиентам") + kByRights,
             std::string("The turnover by client") + kByRightsEn, 2, true, Both, true),
    OB_ROW_D("36D902CE-DD94-4151-A950-BD0172096253", "Оборот по услугам с учетом смен на терминале",
             "Turnover by service with terminal shifts",
             std::string("Отчет, содержащий информацию об обороте по услугам\r\nс учетом смен на "
                         "терминале") +
                 kByRights,
             std::string("The turnover by service\r\nwith terminal shifts") + kByRightsEn, 3, true,
             Both, true),
    OB_ROW_D("6B58BC59-65D8-4F8C-B90A-902552CE11A9", "Оборот по ценам с учетом смен на терминале",
             "Turnover by price with terminal shifts",
             std::string("Отчет, содержащий информацию об обороте по ценам\r\nс учетом смен на "
                         "терминале") +
                 kByRights,
             std::string("The turnover by price\r\nwith terminal shifts") + kByRightsEn, 19, true,
             Both, true),
    OB_ROW_D("B020E957-1D46-48DE-A6D3-A481CC4D5565", "Оборот по обслуживанию", "Service turnover",
             "Отчет, содержащий информацию об обороте по обслуживаниям",
             "The turnover of servicing", 4, true, Both, true),
    OB_ROW_D("06F649D4-E26C-45F3-AF60-12190B3DFB60", "Оборот по клиентам-2", "Turnover by client-2",
             std::string("Отчет, содержащий информацию об обороте по клиентам") + kByRights,
             std::string("The turnover by client") + kByRightsEn, 5, true, Both, true),
    OB_ROW("31D32A62-98A6-4239-B713-E4C2F8910B76", "Кредитование на ТО",
           "Crediting at points of sale", 7, false, Both, true),
    OB_ROW_D("0B27347A-D5D9-4920-A645-853FDD10B837", "Оборот по клиентам-3", "Turnover by client-3",
             std::string("Оборот по клиентам-3") + kByRights,
             std::string("Turnover by client-3") + kByRightsEn, 8, true, Both, true),
    OB_ROW("3DD7DC7F-9EAD-4BBC-8F3D-81CE1147860C", "Отчет по операторским картам", "Operator cards",
           9, false, Both, true),
    OB_ROW_D("FB3894CB-003C-45AF-8784-1AF3671F138A", "Оборот по обслуживанию-2",
             "Service turnover-2",
             std::string("Оборот по обслуживанию, содержащий клиентов") + kByRights,
             std::string("Service turnover with clients") + kByRightsEn, 10, true, Both, true),
    OB_ROW("467A1D4C-5397-476F-81AF-EBA14C7BE305", "Тарифы терминала", "Terminal tariffs", 11,
           false, Both, false),
    OB_ROW_D("63EAB01E-58AA-40A4-BA4A-75562DF95C83", "Оборот по обслуживанию-3",
             "Service turnover-3", "Оборот по обслуживанию, содержащий эмитентов",
             "Service turnover with issuers", 12, false, Both, true),
    OB_ROW_D("4CC148E8-FCE8-4D39-98AC-B991372E4263", "Отложенные пополнения на ТО",
             "Postponed top-ups at points of sale",
             std::string("Отложенные пополнения на ТО") + kByRights,
             std::string("Postponed top-ups at points of sale") + kByRightsEn, 6, true, Both, true),
    OB_ROW("299602A6-352C-4B75-BE9E-0A56D492B131", "Оборот по первым кредитованиям карт на ТО",
           "First crediting of cards at points of sale", 6, false, Both, true),
    OB_ROW_D("BE65021E-A9FD-4912-8512-A0E36A4F2C37", "Оборот по услугам в разрезе эмитентов ТО",
             "Turnover by service and issuer of the point of sale",
             std::string("Оборот по услугам в разрезе эмитентов ТО") + kByRights,
             std::string("Turnover by service and issuer of the point of sale") + kByRightsEn, 13,
             true, Both, true),
    OB_ROW("1EA8F069-7C73-4723-8710-970AC68A6D4E", "История тарифов терминалов",
           "Terminal tariff history", 14, false, Both, true),
    OB_ROW("60CE94A7-1ECD-4485-99E8-751FB126AAE3", "Акт сверки", "Act of reconciliation", 15, false,
           Both, true),
    OB_ROW("BE2307F0-884F-4DE9-8387-1B7763F4221E", "Оборот по услугам в разрезе схем обслуживания",
           "Turnover by service and service scheme", 16, false, Both, true),
    OB_ROW_D("41F1AB66-9070-4883-A49A-3EB98FB8280F", "Дневные обороты с учетом смен на терминале",
             "Daily turnover with terminal shifts",
             std::string("Дневные обороты с учетом смен на терминале") + kByRights,
             std::string("Daily turnover with terminal shifts") + kByRightsEn, 20, true, Both,
             true),
    OB_ROW_D("ABFB8042-74EE-489F-B2FD-52D008B32D73", "Заблокированные эмитенты", "Locked issuers",
             "Список заблокированных эмитентов в разрезе собственных ТО",
             "The locked issuers by own point of sale", 17, false, PosOnly, false),
    OB_ROW_D("210F1067-4193-4201-9E83-C94950259964", "Оборот по клиентам с отображением НДС",
             "Turnover by client with VAT",
             std::string("Отчет, содержащий информацию об обороте по клиентам с отображением НДС") +
                 kByRights,
             std::string("The turnover by client with VAT") + kByRightsEn, 18, true, Both, true),
    OB_ROW("8BC386D4-E541-40B5-A90F-AB8805793659", "Отчет агента", "Agent report", 21, false,
           GroupsOnly, true),
    OB_ROW("7C4C203A-20A8-4175-9AF6-DF02B91117B0", "Оборот по картам", "Turnover by card", 23,
           false, Both, true),
    OB_ROW("74CC89CE-62A9-4877-95B3-13CD34E5C003", "Оборот групп клиентов по группам ТО",
           "Client group turnover by point-of-sale group", 24, false, GroupsOnly, true),
    OB_ROW("D2E14C35-F833-4A8F-B67B-7096A8456313", "Транзакции карт", "Card transactions", 25,
           false, Both, true),
    OB_ROW("30D7977E-D9D7-4D3A-9A50-CB5C986144B7", "Оборот по эмитентам", "Turnover by issuer", 26,
           false, Both, true),
    OB_ROW_D(
        "92E7ACA5-EF69-4DDF-8FA5-D353EA6F8252", "Оборот по клиентам с учетом смен на терминале",
        "Turnover by client with terminal shifts",
        std::string("Оборот по клиентам с учетом смен на терминале") + kByRights,
        std::string("Turnover by client with terminal shifts") + kByRightsEn, 27, true, Both, true),
    OB_ROW_D("5FFA3E35-4F81-4656-ABD1-0D86C9233B46", "Оборот по услугам-2", "Turnover by service-2",
             std::string("Оборот по услугам") + kByRights,
             std::string("Turnover by service") + kByRightsEn, 28, true, Both, true),
    OB_ROW("7DB0FF57-3E1E-455A-BFDA-73BE0A07BEEA", "Отчет агента (форма 2)",
           "Agent report (form 2)", 29, false, GroupsOnly, true),
    OB_ROW("52897ADB-EE84-4781-9170-22EA76D1795F", "Отчет агента (форма 4)",
           "Agent report (form 4)", 29, false, GroupsOnly, true),
    OB_ROW("60ACB277-B0C0-4968-8099-AAE174327552", "Отчет агента (форма 5)",
           "Agent report (form 5)", 29, false, GroupsOnly, true),
    OB_ROW("C590B389-062D-433D-9A46-4155C6A52C57", "Акт сдачи-приема услуг",
           "Act of services rendered", 29, false, GroupsOnly, true),
    OB_ROW("E4A1C01E-8351-481C-94C0-F9689C3A68E6", "Отчет агента (форма 6)",
           "Agent report (form 6)", 30, false, GroupsOnly, true),
}};

#undef OB_ROW
#undef OB_ROW_D

// Builds a new vector on each call, so the caller may change its copy freely. The captions in
// kCatalogue are assembled from std::string at program start, so this must not be called from a
// static initialiser in another source file, where the table may not exist yet.
std::vector<framework::ServiceReport> catalogueReports() {
    std::vector<framework::ServiceReport> reports;
    // Copying without a filter or a sort keeps report i equal to kCatalogue[i]. Skipping a row
    // here would break that match for the rows after it. The fourth member is left at its default
    // because the catalogue has no value for it.
    for (const CatalogueRow& row : kCatalogue)
        reports.push_back({row.guid, row.name, row.description, {}, row.period});
    return reports;
}

}  // namespace outletbook
