/*
 * Produces two kinds of reconciliation act, each in two steps. The collect function runs the act's
 * stored procedure and fills the table "DS", repeating the balances and signers on each row. The
 * build function gives that table to the report, fills the dictionary, installs the cell handlers
 * and shows the workbook, so it needs an act that was collected first. Failures while reading the
 * contract comment, the first persons or the signatory setting are absorbed, whereas a failure of
 * the act's own query reaches the caller.
 */
#include "CheckAct.h"

#include "ActSplits.h"
#include "DecodingReport.h"
#include "VatinvoiceTexts.h"

#include "invoicekit/client/TFacturaDM.h"

#include "reportengine/TEXLReport.h"
#include "reportengine/TEXLReportBand.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"
#include "textbank/DisplayFormats.h"
#include "textbank/InvoicekitResources.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TextUtils.h"
#include "data/Field.h"
#include "db/Package.h"
#include "db/RowSet.h"
#include "db/Session.h"
#include "db/StoredProc.h"
#include "sheet/CellRef.h"
#include "sheet/FormulaLocal.h"
#include "sheet/Worksheet.h"

#include <cmath>
#include <optional>
#include <vector>

namespace vatinvoice {

namespace {

using core::Variant;

std::string trimmedText(const Variant& v) {
    return v.isNull() ? std::string() : core::trim(v.toString());
}

double numberOrZero(const Variant& v) {
    return v.isNull() ? 0.0 : v.toDouble();
}

std::string orText(const Variant& v, const std::string& blank) {
    // A value of spaces alone is trimmed to nothing and so counts as blank too.
    const std::string t = trimmedText(v);
    return t.empty() ? blank : t;
}

std::string shortDate(core::DateTime d) {
    return core::FormatDateTime("dd.mm.yyyy", d, core::FormatSettings::ruRU());
}

// The accountant's proxy as the act names it; empty without a number and a date.
std::string accountantProxyText(db::Package& paramPack) {
    return invoicekit::ProxyLineText(trimmedText(paramPack.variable("PROXY_DOC_TEXT")),
                                     trimmedText(paramPack.variable("ACCOUNTANT_BY_PROXY_NUM")),
                                     paramPack.variable("ACCOUNTANT_BY_PROXY_DATE"));
}

// The template's rows each form of the act leaves out, and the rows of the additional
// signatories.
bool clearedRow(int row, bool actForm, bool additionalSignatories) {
    // The form decides between two heading blocks: with actForm rows 2 to 4 go and 5 to 7 stay,
    // without it the reverse, and rows 36 and 37 go as well. Rows 24 to 26 and 31 to 33 depend
    // only on the signatories, whatever the form.
    if (actForm ? (row >= 2 && row <= 4) : (row >= 5 && row <= 7)) return true;
    if (!actForm && (row == 36 || row == 37)) return true;
    return !additionalSignatories && ((row >= 24 && row <= 26) || (row >= 31 && row <= 33));
}

// Who signs an act: the issuer's signer (or the one the settings name for new clients) and the
// client's first persons, blanks filled; the contract's comment for the first form. The comment
// and the first persons are left empty when their calls fail.
struct ActSigners {
    std::string position, fio, reason;
    std::string dirPos, dirFio, buhPos, buhFio, dirDoc, buhDoc;
    std::string comment;
};

ActSigners signersOf(db::Session& session, const std::string& schema, db::Package& paramPack,
                     const CheckActRequest& request, bool withComment) {
    ActSigners a;
    // This setting switches position, name and reason together. An external signer's position may
    // stay empty, while the manager's falls back to the default title. A missing name becomes a
    // line of underscores in both cases, and a reason is given only for the external signer.
    const bool external = numberOrZero(paramPack.variable("EXT_SIGN_FOR_NEW_CLIENTS")) != 0;
    const std::string underline14(14, '_'), underline16(16, '_');
    a.position =
        external ? trimmedText(paramPack.variable("POSITION_EXT_SIGN"))
                 : orText(paramPack.variable("MGR_JOBTITLE"), textbank::text(texts::rrstrChief));
    a.fio = orText(paramPack.variable(external ? "FIO_EXT_SIGN" : "MANAGER"), underline14);
    a.reason = external ? trimmedText(paramPack.variable("REASON_EXT_SIGN")) : "";
    if (withComment) try {
            // The procedure receives who plus one, so a null who, counted as 0, is sent as 1. An
            // empty cursor or one without the column leaves the comment empty, just as a failed
            // call does.
            const db::RowSet contract =
                db::Package(&session, nullptr, "bgl", schema + ".BGLPACK")
                    .execCursor("GET_CLIENT_CONTRACT_FOR_DATE",
                                {request.clientId, Variant(numberOrZero(request.who) + 1),
                                 request.start, request.finish, Variant("1")});
            if (!contract.empty() && contract.hasColumn("CONTRACT_COMMENT"))
                a.comment = trimmedText(contract.value(0, "CONTRACT_COMMENT"));
        } catch (const std::exception&) {
        }
    // Declared outside the try so that the code after it can fill the blanks whatever happened. If
    // reading one result throws, the values read before it are kept, and the others stay null and
    // get the default title or the underscores.
    Variant dirPos, dirFio, dirDoc, buhPos, buhFio, buhDoc;
    try {
        db::StoredProc persons(&session, nullptr, "spFirstPersons");
        persons.setProcName(schema + ".GET_FIRST_PERSONS_FIRM");
        // The order is the one used for each stored procedure here: name, prepare, inputs,
        // execute, and only then the results.
        persons.prepare();
        persons.param("PID_FIRM").value = request.clientId;
        persons.param("PNAME_FIRM").value = request.clientName;
        persons.execute();
        dirPos = persons.param("GENDIRPOS").value;
        dirFio = persons.param("GENDIRFIO").value;
        dirDoc = persons.param("GENDIRDOC").value;
        buhPos = persons.param("MAINBUHPOS").value;
        buhFio = persons.param("MAINBUHFIO").value;
        buhDoc = persons.param("MAINBUHDOC").value;
    } catch (const std::exception&) {
    }
    auto bracketed = [](const Variant& v) {
        const std::string t = trimmedText(v);
        // A blank document stays empty instead of printing as "()".
        return t.empty() ? t : "(" + t + ")";
    };
    a.dirPos = orText(dirPos, textbank::text(texts::rrstrChief));
    a.dirFio = orText(dirFio, underline16);
    a.buhPos = orText(buhPos, textbank::text(textbank::rrstrChiefAccountant));
    a.buhFio = orText(buhFio, underline16);
    a.dirDoc = bracketed(dirDoc);
    a.buhDoc = bracketed(buhDoc);
    return a;
}

// An act's query with the inputs both forms share.
void prepareActQuery(db::StoredProc& query, const std::string& procedure,
                     const CheckActRequest& request) {
    // Leaves the query prepared but not executed, because each caller still has to set the inputs
    // of its own form. Flags are passed as the numbers 1 and 0.
    query.setProcName(procedure);
    query.prepare();
    query.param("PID_CLIENT").value = request.clientId;
    query.param("PWHO").value = request.who;
    query.param("PUSE_CORR").value = request.useCorr ? 1.0 : 0.0;
    query.param("P_USE_BUZZ_OP").value = request.useBadOp ? 1.0 : 0.0;
    query.param("P_USE_FC_REST").value = request.useFcRest ? 1.0 : 0.0;
    query.param("PDATEOFSTART").value = request.start;
    query.param("PDATEOFEND").value = request.finish;
}

// An act of the request without rows yet: its table "DS" made, its fields still to add.
CheckAct emptyAct(const CheckActRequest& request) {
    CheckAct act;
    // The build step takes the period and the form from this copy, so the printed heading matches
    // the data that was collected.
    act.request = request;
    act.rows = std::make_unique<data::MemTable>();
    act.rows->setName("DS");
    return act;
}

}  // namespace

std::string actMonthName(const std::string& sortPeriod) {
    const std::string t = core::trim(sortPeriod);
    // Only digits, and at most 18 of them, reach stoll, which therefore cannot throw: each
    // 18-digit number fits in 64 bits.
    if (t.empty() || t.size() > 18 || t.find_first_not_of("0123456789") != std::string::npos)
        return {};
    // The last two digits are the month: "202403" gives 3 and so the name at index 2, while
    // "202413" gives 13 and an empty name.
    const long long month = std::stoll(t) % 100;
    return month >= 1 && month <= 12
               ? textbank::displayFormats().longMonthNames[std::size_t(month - 1)]
               : std::string();
}

// Collects the first act. The fields are defined in the same order as the values passed to
// appendRecord further down, and the two lists must be changed together. All fields are added
// before the table is opened.
CheckAct collectCheckAct(db::Session& session, const std::string& schema, db::Package& paramPack,
                         const CheckActRequest& request) {
    CheckAct act = emptyAct(request);
    data::MemTable& ds = *act.rows;
    using data::FieldType;
    for (const char* name : {"ID"}) ds.addFieldDef({name, FieldType::Float});
    ds.addFieldDef({"Name", FieldType::String, 255});
    ds.addFieldDef({"INFO", FieldType::String, 255});
    for (const char* name : {"DEBET", "CREDIT", "SALDO"}) ds.addFieldDef({name, FieldType::Float});
    ds.addFieldDef({"Dogovor", FieldType::String, 150});
    for (const char* name : {"SALDODEBET", "SALDOCREDIT"}) ds.addFieldDef({name, FieldType::Float});
    ds.addFieldDef({"SORT_PERIOD", FieldType::String, 6});
    ds.addFieldDef({"NAME_PERIOD", FieldType::String, 40});
    for (const char* name : {"debit_begin", "credit_begin"})
        ds.addFieldDef({name, FieldType::Float});
    ds.addFieldDef({"POSITION_SIGN_PERSON", FieldType::String, 30});
    ds.addFieldDef({"FIO_SIGN_PERSON", FieldType::String, 40});
    ds.addFieldDef({"REASON_SIGN_PERSON", FieldType::String, 50});
    for (const char* name :
         {"GoodsReceiver_GenDirPos", "GoodsReceiver_GenDirFIO", "GoodsReceiver_MainBuhPos",
          "GoodsReceiver_MainBuhFIO", "GoodsReceiver_GenDirDoc", "GoodsReceiver_MainBuhDoc",
          "ShortName", "Dogovor_comment"})
        ds.addFieldDef({name, FieldType::String, 200});
    ds.open();

    db::StoredProc query(&session, nullptr, "spClientAct");
    prepareActQuery(query, schema + ".ZIVPACK.GET_CLIENT_ACT", request);
    // The request holds the negated form of this flag, so 1 is sent when notOnlyAccount is false.
    // Service 1 asks for the detail by service and 2 for the documents; with another value both
    // flags are 0.
    query.param("PONLYACCOUNT").value = request.notOnlyAccount ? 0.0 : 1.0;
    query.param("PSERVICE_DETAIL").value = request.service == 1 ? 1.0 : 0.0;
    query.param("PDOCUM").value = request.service == 2 ? 1.0 : 0.0;
    query.execute();
    const db::RowSet& rows = query.cursor("DATASET");
    // Without movements the act is returned with an open but empty table, even if there is a
    // balance, and the signers are not looked up. collectCheckAct2 differs here: it can still add
    // a row for the balances alone.
    if (rows.empty()) return act;
    // The sign of a balance picks its column. A closing balance of -150 gives SALDODEBET 150 and
    // SALDOCREDIT 0, and 150 gives the reverse; an opening balance of -20 gives debit_begin 20.
    // Zero leaves both columns at 0.
    const double opening = numberOrZero(query.param("IN_SALDO").value);
    const double saldo = numberOrZero(query.param("SALDO").value);

    // Looked up once before the loop, since the signers are the same for each row and finding them
    // takes database calls.
    const ActSigners signers = signersOf(session, schema, paramPack, request, true);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string period = trimmedText(rows.value(r, "SORT_PERIOD"));
        ds.appendRecord({request.clientId,
                         Variant(request.clientName),
                         Variant(trimmedText(rows.value(r, "INFO"))),
                         Variant(numberOrZero(rows.value(r, "DEBET"))),
                         Variant(numberOrZero(rows.value(r, "CREDIT"))),
                         Variant(saldo),
                         Variant(request.contract),
                         Variant(saldo <= 0 ? std::fabs(saldo) : 0.0),
                         Variant(saldo > 0 ? saldo : 0.0),
                         Variant(period),
                         Variant(actMonthName(period)),
                         Variant(opening < 0 ? std::fabs(opening) : 0.0),
                         Variant(opening > 0 ? opening : 0.0),
                         Variant(signers.position),
                         Variant(signers.fio),
                         Variant(signers.reason),
                         Variant(signers.dirPos),
                         Variant(signers.dirFio),
                         Variant(signers.buhPos),
                         Variant(signers.buhFio),
                         Variant(signers.dirDoc),
                         Variant(signers.buhDoc),
                         Variant(request.actForm ? request.fullClientName : request.clientName),
                         Variant(request.actForm ? signers.comment : std::string())});
    }
    ds.first();
    return act;
}

namespace {

// What both forms of the act write in their heading and signatures: the period, the issuer with
// its phone and fax, the accountant's proxy, the user, the report's moment and the chief
// accountant.
void fillActDictionary(reportengine::TEXLReport& report, const CheckAct& act, db::Session& session,
                       const std::string& schema, db::Package& paramPack) {
    // Runs after the workbook is prepared and before the report is shown. Nothing is absorbed
    // here, so a failed call for the issuer or the user stops the act from being built.
    const core::FormatSettings& fs = core::FormatSettings::ruRU();
    auto& dict = report.Dictionary();
    dict.SetValue("BeginPeriod", shortDate(act.request.start));
    dict.SetValue("EndPeriod", shortDate(act.request.finish));
    const std::string emitentName = trimmedText(paramPack.variable("EMITENT_NAME"));
    const db::RowSet issuer = paramPack.execCursor("INF_EMITENT", {});
    // Reads the first issuer row only; an empty cursor or a missing column gives an empty text, so
    // PHONE and FAX are set in any case.
    auto issuerText = [&](const char* field) {
        return issuer.empty() || !issuer.hasColumn(field) ? std::string()
                                                          : trimmedText(issuer.value(0, field));
    };
    const std::string firm = issuerText("FIRM_NAME");
    // The name from the issuer cursor comes first, and the package's EMITENT_NAME is used only
    // when that one is blank. Both dictionary entries get the same text.
    dict.SetValue("Emitent", firm.empty() ? emitentName : firm);
    dict.SetValue("NameEmitent", firm.empty() ? emitentName : firm);
    dict.SetValue("PHONE", issuerText("PHONE"));
    dict.SetValue("FAX", issuerText("FAX"));
    // With the switch off both proxy entries are still set, to empty texts, even if the package
    // holds a proxy's number and name.
    const bool byProxy = numberOrZero(paramPack.variable("USE_ACCOUNTANT_BY_PROXY")) != 0;
    dict.SetValue("AccountantByProxy", byProxy ? accountantProxyText(paramPack) : "");
    dict.SetValue("ProxyAName",
                  byProxy ? trimmedText(paramPack.variable("ACCOUNTANT_BY_PROXY_NAME")) : "");
    db::StoredProc user(&session, nullptr, "spGetUser");
    user.setProcName(schema + ".GET_USER");
    user.prepare();
    user.execute();
    dict.SetValue("UserName", trimmedText(user.param("RESULT").value));
    dict.SetValue("DTReport",
                  core::FormatDateTime("dd.mm.yyyy hh:nn:ss", core::DateTime::now(), fs));
    dict.SetValue("DReport", shortDate(core::DateTime::now()));
    dict.SetValue("MbJobTitle", orText(paramPack.variable("MB_JOBTITLE"),
                                       textbank::text(textbank::rrstrChiefAccountant)));
    // A missing chief accountant's name becomes 14 spaces, unlike the signers in the table, whose
    // missing names become underscores.
    dict.SetValue("MainBuh", orText(paramPack.variable("MAINBUH"), std::string(14, ' ')));
}

}  // namespace

// Builds the first act in both its forms and returns the report's file. The dictionary and both
// handlers must be in place before Show, which comes last.
std::string buildCheckAct(CheckAct& act, db::Session& session, const std::string& schema,
                          db::Package& paramPack, const std::string& templateFile,
                          const std::string& target, int printCopies) {
    // Stays false when the call fails, the cursor is empty or the column is absent, and only the
    // value 1 turns it on. The flag governs two things that must agree: the texts of the
    // additional signatories and whether their rows are shown.
    bool additional = false;
    try {
        const db::RowSet config = paramPack.execCursor("GET_CONFIG", {});
        additional = !config.empty() && config.hasColumn("USE_ADDITIONAL_SIGNATORIES") &&
                     numberOrZero(config.value(0, "USE_ADDITIONAL_SIGNATORIES")) == 1;
    } catch (const std::exception&) {
    }
    reportengine::TEXLReport report;
    prepareModuleWorkbook(report, templateFile, "CheckAct", act.rows.get(), printCopies);
    fillActDictionary(report, act, session, schema, paramPack);
    auto& dict = report.Dictionary();
    // The own firm's further heads (1) and chief accountants (2) sign beside the act's signers
    // where the configuration asks for them.
    using invoicekit::SignatoryColumn;
    // Each type takes three entries, for positions, signature lines and names, all built from the
    // same kind of signatory so that the columns match.
    const struct {
        const char* name;
        int type;
        SignatoryColumn column;
    } signatories[] = {
        {"per_head_job", 1, SignatoryColumn::Positions},
        {"per_head_sign", 1, SignatoryColumn::Lines},
        {"per_head_name", 1, SignatoryColumn::Names},
        {"per_main_buh_job", 2, SignatoryColumn::Positions},
        {"per_main_buh_sign", 2, SignatoryColumn::Lines},
        {"per_main_buh_name", 2, SignatoryColumn::Names},
    };
    // The entries are set even without additional signatories, to empty texts; clearedRow then
    // hides the rows meant for them.
    for (const auto& s : signatories)
        dict.SetValue(
            s.name, additional ? invoicekit::JoinAdditionalSignatories(
                                     session, schema, s.type, s.column, std::string(16, '_'), true)
                               : std::string());
    // The rows the act's form and the signatories leave out are emptied and hidden; the long
    // texts of the rows shown are split and their rows fitted.
    const bool actForm = act.request.actForm;
    // Both handlers use these two by reference: the first fills them while cells are formatted,
    // the second consumes the queue. They must stay in scope for as long as the report can call
    // the handlers.
    ActSplits splits;
    bool eLarger = false;
    report.OnFormatCell = [&, actForm, additional](reportengine::TEXLReport&,
                                                   reportengine::TEXLReportBand&, int rowInTemplate,
                                                   int rowInReport, int column,
                                                   sheet::Worksheet& sheet, const std::string&) {
        // Must be called before the test for cleared rows. In the full form template row 5 is
        // itself cleared, yet its call sets eLarger, which later decides between F and B for row
        // 17.
        const char split = actSplitColumn(false, actForm, rowInTemplate, column,
                                          cellGreater(sheet, rowInReport), eLarger);
        if (!clearedRow(rowInTemplate, actForm, additional)) {
            // Only rows that stay visible are queued, since a split also fits the row's height and
            // would work against the zero height set below.
            if (split) splits.add(rowInReport, split);
            return;
        }
        // The handler runs per cell, so each call empties just its own column; the height is set
        // to 0 again each time, which changes nothing.
        sheet.clearContents(sheet::Range::cell(rowInReport, column));
        sheet.setRowHeight(rowInReport, 0);
    };
    report.OnAfterBuild = [&](reportengine::TEXLReport&, sheet::Worksheet& sheet, int, int) {
        // Waits for the finished sheet because the queue holds row numbers taken while filling,
        // and rows inserted earlier would make them point elsewhere.
        splits.apply(sheet);
    };
    report.Show(target);
    return report.ReportFile();
}

// Collects the second act by running one procedure twice, first for services and then for goods,
// into a single table where GOODS tells the two apart. As in collectCheckAct, the field order must
// match the values appended below.
CheckAct collectCheckAct2(db::Session& session, const std::string& schema, db::Package& paramPack,
                          const CheckActRequest& request) {
    CheckAct act = emptyAct(request);
    data::MemTable& ds = *act.rows;
    using data::FieldType;
    ds.addFieldDef({"GOODS", FieldType::Float});
    ds.addFieldDef({"GOODS_NAME", FieldType::String, 200});
    ds.addFieldDef({"ID", FieldType::Float});
    ds.addFieldDef({"Name", FieldType::String, 255});
    ds.addFieldDef({"INFO", FieldType::String, 255});
    ds.addFieldDef({"Dogovor", FieldType::String, 100});
    ds.addFieldDef({"SORT_PERIOD", FieldType::String, 6});
    ds.addFieldDef({"NAME_PERIOD", FieldType::String, 40});
    for (const char* name :
         {"DEBET", "CREDIT", "SALDO", "DEBET_END", "CREDIT_END", "debit_begin", "credit_begin"})
        ds.addFieldDef({name, FieldType::Float});
    for (const char* name : {"POSITION_SIGN_PERSON", "FIO_SIGN_PERSON", "REASON_SIGN_PERSON",
                             "GoodsReceiver_GenDirPos", "GoodsReceiver_GenDirFIO",
                             "GoodsReceiver_MainBuhPos", "GoodsReceiver_MainBuhFIO"})
        ds.addFieldDef({name, FieldType::String, 200});
    ds.open();
    // Filled when the first row is kept and reused for both passes, so the lookup runs at most
    // once, and not at all if no row is kept.
    std::optional<ActSigners> signers;
    for (const int goods : {0, 1}) {
        db::StoredProc query(&session, nullptr, "spClientAct2");
        prepareActQuery(query, schema + ".BGLPACK.GET_CLIENT_ACT_2", request);
        // A single flag covers each positive service value here, whereas the first act tells 1 and
        // 2 apart.
        query.param("PSERVICE_DETAIL").value = request.service > 0 ? 1.0 : 0.0;
        query.param("P_GOODS").value = double(goods);
        query.execute();
        const db::RowSet& rows = query.cursor("DATASET");
        const double opening = numberOrZero(query.param("IN_SALDO").value);
        // Only the closing balance changes sign: SALDO 150 becomes -150 and gives DEBET_END 150
        // and CREDIT_END 0, while IN_SALDO keeps its sign, so -20 gives debit_begin 20. The result
        // is also stored negated in the SALDO field.
        const double saldo = -numberOrZero(query.param("SALDO").value);
        const double debitEnd = saldo < 0 ? std::fabs(saldo) : 0.0,
                     creditEnd = saldo >= 0 ? saldo : 0.0;
        const double debitBegin = opening < 0 ? std::fabs(opening) : 0.0,
                     creditBegin = opening > 0 ? opening : 0.0;
        // An empty cursor still gets one pass, so that a balance without movements has a row to
        // appear in. In that pass rows holds nothing to read, which is why each read from it below
        // is guarded.
        const std::size_t count = rows.empty() ? 1 : rows.size();
        for (std::size_t r = 0; r < count; ++r) {
            const double debit = rows.empty() ? 0.0 : numberOrZero(rows.value(r, "DEBET"));
            const double credit = rows.empty() ? 0.0 : numberOrZero(rows.value(r, "CREDIT"));
            // Balances are the same for all rows of a pass, so one that is not zero keeps even
            // rows without debit and credit. With zero balances, rows without movement are
            // dropped, and an empty cursor then adds nothing.
            if (debit == 0 && credit == 0 && saldo == 0 && debitEnd == 0 && creditEnd == 0 &&
                debitBegin == 0 && creditBegin == 0)
                continue;
            if (!signers) signers = signersOf(session, schema, paramPack, request, false);
            const std::string period =
                rows.empty() ? "" : trimmedText(rows.value(r, "SORT_PERIOD"));
            ds.appendRecord(
                {Variant(double(goods)),
                 Variant(goods == 1 ? "- приобретенные товары" : "- приобретенные услуги"),
                 request.clientId,
                 Variant(request.clientName),
                 Variant(rows.empty() ? std::string() : trimmedText(rows.value(r, "INFO"))),
                 Variant(request.contract),
                 Variant(period),
                 Variant(actMonthName(period)),
                 Variant(debit),
                 Variant(credit),
                 Variant(saldo),
                 Variant(debitEnd),
                 Variant(creditEnd),
                 Variant(debitBegin),
                 Variant(creditBegin),
                 Variant(signers->position),
                 Variant(signers->fio),
                 Variant(signers->reason),
                 Variant(signers->dirPos),
                 Variant(signers->dirFio),
                 Variant(signers->buhPos),
                 Variant(signers->buhFio)});
        }
    }
    ds.first();
    return act;
}

// Builds the second act, with the same dictionary as the first but without additional signatories
// or cleared rows, so the cell handler only queues splits.
std::string buildCheckAct2(CheckAct& act, db::Session& session, const std::string& schema,
                           db::Package& paramPack, const std::string& templateFile,
                           const std::string& target, int printCopies) {
    reportengine::TEXLReport report;
    prepareModuleWorkbook(report, templateFile, "CheckAct_2", act.rows.get(), printCopies);
    fillActDictionary(report, act, session, schema, paramPack);
    ActSplits splits;
    // Needed only to satisfy the parameter: the rules for the second act neither read nor set it,
    // and they ignore the short form flag too.
    bool eLarger = false;
    report.OnFormatCell = [&](reportengine::TEXLReport&, reportengine::TEXLReportBand&,
                              int rowInTemplate, int rowInReport, int column,
                              sheet::Worksheet& sheet, const std::string&) {
        if (const char split = actSplitColumn(true, false, rowInTemplate, column,
                                              cellGreater(sheet, rowInReport), eLarger))
            splits.add(rowInReport, split);
    };
    report.OnAfterBuild = [&](reportengine::TEXLReport&, sheet::Worksheet& sheet, int, int) {
        // As in the first act, the queued splits wait until the sheet is complete, while their row
        // numbers still hold.
        splits.apply(sheet);
    };
    report.Show(target);
    return report.ReportFile();
}

}  // namespace vatinvoice
