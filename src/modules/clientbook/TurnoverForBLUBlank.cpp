/*
 * Turns the server's figures of each client into rows of the in-memory set DS and gathers the
 * single values the goods release form shows around them. PrepareQuery passes the rounding choice
 * on, AfterQuery then appends the client's rows, and EXLReportBeforeBuild sets formats, fills the
 * dictionary and adds up the rows, so it relies on DS being complete by then. The procedure
 * stprocInfOfClient serves the clients in AfterQuery and the issuer in issuerRequisites; each use
 * sets its four parameters anew before executing it. RoundSums decides both the stored sums and
 * the number formats, so the two have to stay in step.
 */
#include "TurnoverForBLUBlank.h"

#include "ClientbookTexts.h"

#include "reportengine/TEXLReport.h"

#include "textbank/ComLanguages.h"
#include "textbank/DisplayFormats.h"
#include "textbank/TLanguagesDM.h"

#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include "db/RowSet.h"

#include "data/Field.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/Rounding.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"

#include <cstdio>

namespace clientbook {

namespace {

using F = data::FieldType;
using V = core::Variant;

// The workbook's code of the two-decimal format with thousands ("# ##0,00" as a Russian user
// types it).
const char* const kTwoDecimals = "#,##0.00";

}  // namespace

TdmTurnoverForBLUBlank::TdmTurnoverForBLUBlank(QObject* owner, db::Session* session,
                                               std::string schema, data::DataSet* list,
                                               std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "TurnoverForBLUBlank", "BALANCEPACK.TURNOVER_FOR_BLU_BLANK"),
      stprocGetConfig(session, &Components(), "stprocGetConfig"),
      stprocInfOfClient(session, &Components(), "stprocInfOfClient"),
      stprocInfOfEmployee(session, &Components(), "stprocInfOfEmployee") {
    setObjectName("TdmTurnoverForBLUBlank");
    stprocGetConfig.setProcName("XXX.PARAM_PACK.INF_EMITENT");
    stprocInfOfClient.setProcName("XXX.PARAM_PACK.INF_OF_CLIENT");
    stprocInfOfEmployee.setProcName("XXX.PARAM_PACK.INF_OF_EMPLOYEE");
    // AfterQuery appends its records by position, so this list and the one there must keep the
    // same order: a field inserted here without its value there would shift each later value into
    // the wrong column. The _ph and _srv figures are strings because the side a line does not
    // belong to stays blank instead of showing a zero.
    addFields({{"client_id", F::Integer},
               {"client_name", F::String, 255},
               {"client_inn", F::String, 12},
               {"client_address", F::String, 255},
               {"client_contract", F::String, 255},
               {"CLIENT_SETT_ACC", F::String, 255},
               {"CLIENT_BANK_NAME", F::String, 255},
               {"CLIENT_CORR_ACC", F::String, 255},
               {"is_foreign_emitent", F::Integer},
               {"service_type_id", F::Integer},
               {"service_type_name", F::String, 255},
               {"service_id", F::Integer},
               {"service_name", F::String, 255},
               {"service_unit", F::String, 24},
               {"service_vat", F::Float},
               {"amount", F::Float},
               {"price", F::Float},
               {"sumprice", F::Float},
               {"discount", F::Float},
               {"vat_sumprice", F::Float},
               {"is_physic", F::Integer},
               // The private persons' (_ph) and the others' (_srv) columns and the part.
               {"clc_amount_ph", F::String, 20},
               {"clc_price_ph", F::String, 20},
               {"clc_discount_ph", F::String, 20},
               {"clc_vat_sumprice_ph", F::String, 20},
               {"clc_amount_srv", F::String, 20},
               {"clc_price_srv", F::String, 20},
               {"clc_discount_srv", F::String, 20},
               {"clc_vat_sumprice_srv", F::String, 20},
               {"clc_part_number", F::String, 12},
               {"clc_sumprice_ph", F::Float},
               {"clc_sumprice_srv", F::Float}});
    // The client's bank texts are read as "DS.<field>": the issuer's have the same names in the
    // dictionary.
    DS().setName("DS");
    exlrptMain.RegisterDataSet("DS", &DS());
}

void TdmTurnoverForBLUBlank::InitResFields() {
    TEXLAmountReport::InitResFields();
    // The bits are added to the groups found after the base class has set its own, so the base
    // call has to come first and its groups stay on.
    SetResGroups(ResGroups() | 0x6E1Eu, 0);
}

std::string TdmTurnoverForBLUBlank::serviceTypeName(const V& typeId, const std::string& previous) {
    // Ordered by type id, the first entry being type 1: type 3 reads kinds[2], the goods. A new
    // kind needs the upper bound below raised with it.
    static const textbank::NamedText* const kinds[] = {
        &texts::rstr_ByOilProducts, &texts::rstr_ByGas, &texts::rstr_ByGoods,
        &texts::rstr_ByServices, &texts::rstr_ByTravelFeets};
    // A null type becomes 0, which falls outside 1..5 and so keeps the previous kind like an
    // unknown type does.
    const std::int64_t id = typeId.isNull() ? 0 : typeId.toInt64();
    if (id < 1 || id > 5) return previous;
    return core::lowerCase(textbank::text(*kinds[id - 1]));
}

// Applied to the line's sum, discount and sum with VAT, while quantity and price stay as the
// server gave them. Rounding a value twice is harmless, since a whole number comes back unchanged.
double TdmTurnoverForBLUBlank::rounded(double value) const {
    return RoundSums ? core::RoundAwayFromZero(value) : value;
}

void TdmTurnoverForBLUBlank::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    // The procedure gets the same choice that rounded() follows here, as the number 1 or 0.
    proc_.param("IS_ROUND").value = V(RoundSums ? 1.0 : 0.0);
}

// Runs once per client after its query. A client without result lines adds no row, and its bank
// requisites are not asked for either.
void TdmTurnoverForBLUBlank::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("RESULT");
    if (rows.empty()) return;
    // The client's bank requisites (its kind its own; the Belarusian flag left unset).
    if (!stprocInfOfClient.isPrepared()) stprocInfOfClient.prepare();
    // The values go in by position: client id, client kind, 0 and a null flag. issuerRequisites
    // passes 1 as the kind and 1 as the last flag for the issuer.
    stprocInfOfClient.setValues(
        {V(double(idOf(item).toInt64())), item->key().at(kKeyWho), V(std::int64_t(0)), V()});
    stprocInfOfClient.execute();
    const db::RowSet& requisites = stprocInfOfClient.cursor();
    const V settlement(firstRowText(requisites, "CLIENT_SETT_ACC"));
    const V bank(firstRowText(requisites, "CLIENT_BANK_NAME"));
    const V correspondent(firstRowText(requisites, "CLIENT_CORR_ACC"));
    const core::FormatSettings& ru = core::FormatSettings::ruRU();
    // Lives for one client, so a kind is carried from line to line but does not reach the next
    // client. A first line of unknown type gets an empty kind.
    std::string kind;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto figure = [&](const char* column) { return numberOrZero(rows.value(r, column)); };
        kind = serviceTypeName(rows.value(r, "SERVICE_TYPE_ID"), kind);
        // A null mark becomes -1, which matches neither side: the line's split columns stay blank,
        // its split sums are 0 and is_physic is stored as null.
        const std::int64_t physic =
            rows.value(r, "IS_PHYSIC").isNull() ? -1 : rows.value(r, "IS_PHYSIC").toInt64();
        const double amount = figure("AMOUNT"), price = figure("PRICE");
        // Rounded before the row is built, so the numeric fields and their text twins show the
        // same figure.
        const double sum = rounded(figure("AFTER_SUMPRICE"));
        const double discount = rounded(figure("DISCOUNT"));
        const double withVat = rounded(figure("VAT_SUMPRICE"));
        // A figure in the column of private persons (1) or of the others (0); neither for
        // another mark.
        auto textIn = [&](std::int64_t side, double value) {
            // With a mark of 1 and an amount of 12.5, clc_amount_ph holds "12,5" in the Russian
            // format and clc_amount_srv an empty string.
            return physic == side ? V(core::FloatToStr(value, ru)) : V(std::string());
        };
        const bool foreign = numberOrZero(rows.value(r, "IS_FOREIGN_EMITENT")) != 0;
        // Values follow the order of the constructor's field list. The item's key supplies the tax
        // number, address and contract at positions 3, 4 and 5, and the client's own texts are
        // repeated on each of its rows.
        DS().appendRecord(
            {V(idOf(item).toInt64()),
             captionOf(item),
             V(item->key().at(3).toString()),
             V(item->key().at(4).toString()),
             V(item->key().at(5).toString()),
             settlement,
             bank,
             correspondent,
             V(std::int64_t(foreign ? 1 : 0)),
             rows.value(r, "SERVICE_TYPE_ID").isNull()
                 ? V()
                 : V(rows.value(r, "SERVICE_TYPE_ID").toInt64()),
             V(kind),
             V(rows.value(r, "SERVICE_ID").toInt64()),
             V(rows.value(r, UseAccountingServiceNames ? "SNAME" : "SERVICE_NAME").toString()),
             V(rows.value(r, "SERVICE_UNIT").toString()),
             V(figure("SERVICE_VAT")),
             V(amount),
             V(price),
             V(sum),
             V(discount),
             V(withVat),
             physic < 0 ? V() : V(physic),
             textIn(1, amount),
             textIn(1, price),
             textIn(1, discount),
             textIn(1, withVat),
             textIn(0, amount),
             textIn(0, price),
             textIn(0, discount),
             textIn(0, withVat),
             V(std::string(foreign ? "II." : "I.")),
             V(physic == 1 ? rounded(sum) : 0.0),
             V(physic == 0 ? rounded(sum) : 0.0)});
    }
    // Orders the rows by client, the value the form is grouped on.
    DS().setIndexFieldNames("client_id");
}

// Works in two steps: the configuration names the issuer's firm by ID_FIRMY, then the procedure
// used for clients reads that firm's requisites. With no firm, or id 0, the second step is skipped
// and the entries are set from an empty row set.
void TdmTurnoverForBLUBlank::issuerRequisites() {
    if (!stprocGetConfig.isPrepared()) stprocGetConfig.prepare();
    stprocGetConfig.execute();
    const db::RowSet emitent = stprocGetConfig.cursor();
    const double firm = emitent.empty() ? 0.0 : numberOrZero(emitent.value(0, "ID_FIRMY"));
    db::RowSet requisites;
    if (firm != 0) {
        if (!stprocInfOfClient.isPrepared()) stprocInfOfClient.prepare();
        stprocInfOfClient.setValues({V(firm), V(1.0), V(std::int64_t(0)), V(std::int64_t(1))});
        stprocInfOfClient.execute();
        requisites = stprocInfOfClient.cursor();
    }
    SetDictValue("CLIENT_SETT_ACC", firstRowText(requisites, "CLIENT_SETT_ACC"));
    SetDictValue("CLIENT_BANK_NAME", firstRowText(requisites, "CLIENT_BANK_NAME"));
    SetDictValue("emitent_inn", firstRowText(requisites, "INN"));
    SetDictValue("emitent_address", firstRowText(requisites, "ADDRESS"));
    SetDictValue("CLIENT_CORR_ACC", firstRowText(requisites, "CLIENT_CORR_ACC"));
}

void TdmTurnoverForBLUBlank::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    SetNumberFormat("F32:F33", {}, 1);
    SetNumberFormat("G32", {}, 2);
    // Sums rounded to whole numbers show as whole numbers.
    if (!RoundSums) SetNumberFormat("H32:M32;H33;H35;I35;J33;J35;L35;M35", {}, 3);
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    issuerRequisites();
    if (!stprocInfOfEmployee.isPrepared()) stprocInfOfEmployee.prepare();
    stprocInfOfEmployee.execute();
    const db::RowSet employee = stprocInfOfEmployee.cursor();
    SetDictValue("job_title", firstRowText(employee, "JOB_TITLE"));
    SetDictValue("initials", firstRowText(employee, "INITIALS"));
    SetDictValue("last_name", firstRowText(employee, "LAST_NAME"));
    // The form is dated by the period's last day: "sysdate", "ReportDate" and the end of
    // "send_period" come from this value, not from the clock.
    const core::DateTime end = DT2();
    // Month names are counted from 0 and months from 1, hence the subtraction: March, month 3,
    // reads entry 2.
    SetDictValue("sysdate",
                 "«" + std::to_string(end.day()) + "» " +
                     textbank::displayFormats().longMonthNames[std::size_t(end.month() - 1)] + " " +
                     std::to_string(end.year()) + textbank::text(texts::rstr_ShortYear));
    char month[8];
    // Two digits with a leading zero, so March gives "03" before the slash.
    std::snprintf(month, sizeof month, "%02d", end.month());
    SetDictValue("ReportDate", std::string(month) + "/" + std::to_string(end.year()));
    const core::FormatSettings& local = textbank::displayFormats();
    SetDictValue("send_period", core::FormatDateTime(local.shortDateFormat, DT1(), local) + " - " +
                                    core::FormatDateTime(local.shortDateFormat, end, local));
    SetDictValue("OKED", OKEDText);
    SetDictValue("License", LicenseText);
    double total = 0;
    data::DataSet& ds = DS();
    // Adds the sums as AfterQuery stored them, already rounded when asked, so the total agrees
    // with the printed lines: two lines of 10.6 count as 11 + 11 = 22.
    for (ds.first(); !ds.eof(); ds.next()) total += ds.fieldByName("vat_sumprice").asFloat();
    // The loop leaves the cursor past the last row; this puts it back on the first.
    ds.first();
    SetDictValue("agr_vat_sumprice", core::FloatToStr(total, core::FormatSettings::ruRU()));
    sheet::Worksheet& templ = *sender.TemplateSheet();
    // The receipt's wording is Russian law: in another language it stays out.
    if (!textbank::GetComLanguages() ||
        textbank::GetComLanguages()->GET_USER_APL_LANG_ID() != textbank::kLangRussian)
        templ.clearContents(sheet::Range::parse("F38:F39"));
    // Skipped for whole sums, which would otherwise show two needless zeros. With it 1234.5
    // appears with a thousands separator and as two decimals.
    if (!RoundSums)
        for (const char* cell :
             {"H32", "H33", "H35", "I32", "I35", "J32", "J33", "J35", "L32", "L35", "M32", "M35"})
            templ.setNumberFormat(sheet::Range::parse(cell), kTwoDecimals);
}

}  // namespace clientbook
