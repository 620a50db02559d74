/*
 * Fills three reports by running one stored procedure for a client at a time and appending the
 * rows of its cursor to the report's dataset. Each class hands its procedure to the base through
 * GetWorkQuery, adds its own parameters in PrepareQuery after the base's, and copies the result in
 * AfterQuery. The client's id and name come from the item's key, not from the cursor. Rows are
 * appended by position, so the order of the fields in a constructor and of the values in
 * AfterQuery must change together.
 */
#include "PaymentReports.h"

#include "core/TDBItem.h"
#include "core/TextUtils.h"

#include "db/RowSet.h"

#include <cmath>

namespace summarybook {

namespace {

std::string bracketedName(const core::TDBItem& item) {
    return "[" + std::to_string(std::llround(item.key().at(0).toDouble())) + "] " +
           item.key().at(1).toString();
}

}  // namespace

// ---- "Отчет по видам платежей" ----------------------------------------------------------------

TEXLPaymentTypes::TEXLPaymentTypes(QObject* owner, db::Session* session, std::string schema,
                                   data::DataSet* list, std::string moduleFolder)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      ospPaymentTypes_(session, &Components(), "ospPaymentTypes") {
    setObjectName("TEXLPaymentTypes");
    ospPaymentTypes_.setProcName("XXX.BALANCEPACK.GET_PAYMENT_TYPES");
    addFields(DS(), {number("ID"), name(120), text("PAYMENT_TYPE", 50), text("INN", 50),
                     dateTime("DATEOF"), dateTime("FROM_BANK"), number("SUMPRICE"),
                     text("DESCRIPTION", 100), text("NUM", 10), dateTime("PAYMENT_DATE")});
    // Sorts by payment type first, so that payments of one type stand together across clients.
    DS().setIndexFieldNames("PAYMENT_TYPE;ID");
    exlrptMain.Title = " ";
}

std::unique_ptr<core::TDBItem> TEXLPaymentTypes::CreateDBItem(data::DataSet* master,
                                                              data::DataSet* list) {
    // The key is extended at its end, so the base's positions stay valid. AfterQuery reads the INN
    // at 3 and the KPP at 4, which relies on the base's key having three parts.
    std::unique_ptr<core::TDBItem> item = TEXLBaseComReportDM::CreateDBItem(master, list);
    core::TDBItem::Key key = item->key();
    key.emplace_back(listText(*list, "INN"));
    key.emplace_back(listText(*list, "KPP"));
    return std::make_unique<core::TDBItem>(std::move(key), item->GetCaption(), item->GetCaption());
}

std::string TEXLPaymentTypes::InnWithKpp(const std::string& inn, const std::string& kpp) {
    // Blanks count as no KPP, but the trimming serves the test alone: "77" with " " gives "77",
    // and "77" with "01" gives "77/01".
    return core::trim(kpp).empty() ? inn : inn + "/" + kpp;
}

void TEXLPaymentTypes::InitDataModule() {
    TEXLBaseComReportDM::InitDataModule();
    exlrptMain.TemplSheet = "PaymentTypes";
}

void TEXLPaymentTypes::InitResFields() {
    TEXLBaseComReportDM::InitResFields();
    // Adds to the base's groups instead of replacing them. The two reports below add 0x1E06, which
    // is this mask without the bit 0x2000.
    SetResGroups(ResGroups() | 0x3E06, 0);
}

db::Component* TEXLPaymentTypes::GetWorkQuery() {
    return &ospPaymentTypes_;
}

void TEXLPaymentTypes::PrepareQuery(core::TDBItem* item) {
    TEXLBaseComReportDM::PrepareQuery(item);
    ospPaymentTypes_.param("P_MARK").value = core::Variant(double(Mark));
    ospPaymentTypes_.param("P_LINK_PAYMENT").value = core::Variant(LinkPayment ? 1.0 : 0.0);
}

void TEXLPaymentTypes::AfterQuery(core::TDBItem* item) {
    const core::TDBItem::Key& k = item->key();
    // Worked out once, as it is the same in every row of the client; an empty cursor leaves the
    // client without rows.
    const core::Variant inn(InnWithKpp(k.at(3).toString(), k.at(4).toString()));
    const db::RowSet& rows = ospPaymentTypes_.cursor("P_DATASET");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto value = [&](const char* column) { return rows.value(r, column); };
        DS().appendRecord({k.at(0), core::Variant(bracketedName(*item)), value("PAYMENT_TYPE"), inn,
                           value("DATEOF"), value("FROM_BANK"), value("SUMPRICE"),
                           value("DESCRIPTION"), value("NUM"), value("PAYMENT_DATE")});
    }
}

void TEXLPaymentTypes::BeforeFillDictionary() {
    // Set before the base's call, so that the flags are already there when the base does its part.
    LegendFlags.include(reportengine::TLegendFlag::lfSignsOfValues);
    LegendFlags.include(reportengine::TLegendFlag::lfClient);
    TEXLBaseComReportDM::BeforeFillDictionary();
}

void TEXLPaymentTypes::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseComReportDM::EXLReportBeforeBuild(sender);
    SetNumberFormat("H10:H12", {}, 3);
}

void TEXLPaymentTypes::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                           sheet::Worksheet& report, int rowCount, int colCount) {
    // The columns are narrowed to zero and not removed, so the letters of the others stay as the
    // template has them.
    if (!LinkPayment)
        for (const char* column : {"J", "K"}) setColumnWidth(sender, column, 0);
    TEXLBaseComReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// ---- "Оборот по счетам клиентов за наличный расчет" ---------------------------------------------

TEXLAmountClientCash::TEXLAmountClientCash(QObject* owner, db::Session* session, std::string schema,
                                           data::DataSet* list, std::string moduleFolder)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      ospGetAmountNal_(session, &Components(), "ospGetAmountNal") {
    setObjectName("TEXLAmountClientCash");
    ospGetAmountNal_.setProcName("XXX.BALANCEPACK.GET_AMOUNT_CLIENT_CASH");
    addFields(DS(), {number("ID"), name(120), dateTime("DATE_OF"), number("SUMPRICE")});
    exlrptMain.Title = " ";
}

void TEXLAmountClientCash::InitDataModule() {
    TEXLBaseComReportDM::InitDataModule();
    exlrptMain.TemplSheet = "AmountClientCash";
}

void TEXLAmountClientCash::InitResFields() {
    TEXLBaseComReportDM::InitResFields();
    SetResGroups(ResGroups() | 0x1E06, 0);
}

db::Component* TEXLAmountClientCash::GetWorkQuery() {
    return &ospGetAmountNal_;
}

void TEXLAmountClientCash::PrepareQuery(core::TDBItem* item) {
    TEXLBaseComReportDM::PrepareQuery(item);
    db::StoredProc& p = ospGetAmountNal_;
    // The bounds of the period are passed here, and the comment goes as it stands, an empty one
    // included.
    p.param("P_DATE_FROM").value = core::Variant(DT1());
    p.param("P_DATE_TO").value = core::Variant(DT2());
    p.param("P_ADD").value = core::Variant(double(AddKind));
    p.param("P_COMMENT").value = core::Variant(Comment);
}

void TEXLAmountClientCash::AfterQuery(core::TDBItem* item) {
    // The two fixed values go before the two cursor columns, which matches the field order ID,
    // name, DATE_OF, SUMPRICE.
    appendRows(DS(), ospGetAmountNal_.cursor("P_RESULT"),
               {item->key().at(0), core::Variant(bracketedName(*item))}, {"DATE_OF", "SUMPRICE"});
}

void TEXLAmountClientCash::BeforeFillDictionary() {
    LegendFlags.include(reportengine::TLegendFlag::lfSignsOfValues);
    LegendFlags.include(reportengine::TLegendFlag::lfClient);
    TEXLBaseComReportDM::BeforeFillDictionary();
}

void TEXLAmountClientCash::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseComReportDM::EXLReportBeforeBuild(sender);
    SetNumberFormat("E10;E12;E15", {}, 3);
}

// ---- "Тарифы компенсаций" ---------------------------------------------------------------------

TdmEXLClientDTarif::TdmEXLClientDTarif(QObject* owner, db::Session* session, std::string schema,
                                       data::DataSet* list, std::string moduleFolder)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      ospGetClientDTarif_(session, &Components(), "ospGetClientDTarif") {
    setObjectName("TdmEXLClientDTarif");
    ospGetClientDTarif_.setProcName("XXX.REBATEPLANS_PACK.GET_CLIENT_DTARIF");
    addFields(DS(), {number("ID"), name(120), number("ID_DTARIF"), text("DTARIF_NAME", 60),
                     text("DTARIF_ACTIVE", 1)});
    exlrptMain.Title = " ";
    // Replaces the whole option set, so no option the base may have set remains beside Execute.
    WorkQueryOptions = unsigned(WorkQueryOption::Execute);
}

void TdmEXLClientDTarif::InitDataModule() {
    TEXLBaseComReportDM::InitDataModule();
    exlrptMain.TemplSheet = "ClientDTarif";
}

void TdmEXLClientDTarif::InitResFields() {
    TEXLBaseComReportDM::InitResFields();
    SetResGroups(ResGroups() | 0x1E06, 0);
}

db::Component* TdmEXLClientDTarif::GetWorkQuery() {
    return &ospGetClientDTarif_;
}

void TdmEXLClientDTarif::PrepareQuery(core::TDBItem* item) {
    TEXLBaseComReportDM::PrepareQuery(item);
    db::StoredProc& p = ospGetClientDTarif_;
    p.param("P_CLIENTID").value = core::Variant(item->key().at(0).toDouble());
    p.param("P_WHO").value = core::Variant(double(ClientKind));
    p.param("P_ACTIVE").value = core::Variant(double(ActiveFilter));
}

void TdmEXLClientDTarif::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = ospGetClientDTarif_.cursor("RESULT");
    // The limit is exclusive: with MinTariffCount 2 a client with two rows is left out and one
    // with three is listed with all three. At 0 just the clients without rows drop out. The cast
    // keeps the comparison signed, so a negative limit is not turned into a huge number.
    if (int(rows.size()) <= MinTariffCount) return;
    // A nonzero ACTIVE shows as "+", zero as "-".
    for (std::size_t i = 0; i < rows.size(); ++i)
        DS().appendRecord({item->key().at(0), item->key().at(1), rows.value(i, "ID_DTARIF"),
                           rows.value(i, "NAME"),
                           core::Variant(rows.value(i, "ACTIVE").toInt64() != 0 ? "+" : "-")});
}

}  // namespace summarybook
