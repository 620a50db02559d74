/*
 * Builds the Excel reports on service tariffs and their clients, and in the write-off reports also
 * carries out the database work they report on. The base class ties a sheet of the template to an
 * in-memory data set and offers a helper that reads package cursors; each derived class declares
 * the columns in its constructor and appends rows item by item. Rows are appended by position, so
 * the order of the declared fields and of the appended values must change together. The write-off
 * run splits an item's period into calendar months, each with its own transaction, and can make
 * invoices from the rows it reads.
 */
#include "ServtariffReports.h"

#include "ServtariffRules.h"
#include "ServtariffTexts.h"
#include "TdmInvoice.h"

#include "invoicekit/client/InvoicekitInt.h"

#include "framework/DialogkitInt.h"
#include "framework/FormCommands.h"
#include "framework/LibraryBinding.h"
#include "framework/TBaseDM.h"

#include "settings/LocalSettings.h"

#include "textbank/ComLanguages.h"
#include "textbank/PickerResources.h"
#include "textbank/QtText.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/Rounding.h"
#include "core/TDBItem.h"
#include "data/Field.h"
#include "db/RowSet.h"
#include "db/Session.h"
#include "db/StoredProc.h"
#include "sheet/FormulaLocal.h"

namespace servtariff {

namespace {

// The caption groups of the module's reports, added to the default ones.
constexpr std::uint32_t kResGroups = 0x3E06;
// The comment every write-off and cancellation carries.
constexpr const char* kComment = "Компенсация за сервисное обслуживание";

// A variant that holds no date, null included, gives an empty string instead of an error. The
// Russian settings are named outright, so the text does not follow the user's regional settings.
std::string shortDateText(const core::Variant& value) {
    const core::DateTime* d = value.get<core::DateTime>();
    return d ? core::FormatDateTime("dd.mm.yyyy", *d, core::FormatSettings::ruRU()) : std::string();
}

// An absent bound leaves its side blank: from 1 March 2024 with a null end comes "01.03.2024 - ".
std::string periodText(const db::RowSet& rows, std::size_t r, const char* from, const char* to) {
    return shortDateText(rows.value(r, from)) + " - " + shortDateText(rows.value(r, to));
}

data::FieldDef textField(const char* name, int size = 255) {
    return {name, data::FieldType::String, size};
}
data::FieldDef intField(const char* name) {
    return {name, data::FieldType::Integer};
}
data::FieldDef numberField(const char* name) {
    return {name, data::FieldType::Float};
}

// Maps the ERROR_CAUSE_ID column to a translated text. A code outside 1 to 4 falls to the general
// text, so a cause newly added in the database stays unnamed in the report until it gets a case
// here.
std::string errorCauseText(std::int64_t cause) {
    switch (cause) {
        case 1:
            return textbank::text(texts::rstrClientNotActive);
        case 2:
            return textbank::text(texts::rstrPeriodOfActionNotCorrect);
        case 3:
            return textbank::text(texts::rstrDiscardingAlreadyConduct);
        case 4:
            return textbank::text(texts::rstrDiscardingOnNullSum);
        default:
            return textbank::text(texts::rstrCauseNotDefined);
    }
}

}  // namespace

TdmexlBaseSmc::TdmexlBaseSmc(QObject* owner, db::Session* session, std::string schema,
                             data::DataSet* list, std::string moduleFolder, const char* sheet,
                             ItemKind kind)
    : TEXLBaseJXComReport_OCDM(owner, session, schema, list),
      moduleFolder_(std::move(moduleFolder)),
      session_(session),
      schema_(schema),
      kind_(kind) {
    // Formats and formula function names are Russian whatever language the interface is in, so
    // formulas in the template have to suit that.
    EXLRptMain.SetLocale(core::FormatSettings::ruRU(), sheet::FunctionNames::russian());
    EXLRptMain.SetTemplate("Servtariff.xls");
    EXLRptMain.TemplSheet = sheet;
    ds_.setName("cdsMain");
    ds_.setFormatSettings(core::FormatSettings::ruRU());
    EXLRptMain.DataSet = &ds_;
    EXLRptMain.Dictionary().SetValue("DateCaption", "");
    // The modules call their procedures themselves.
    WorkQueryOptions = 0;
    SetEXLReport(&EXLRptMain);
    // This package object serves the execProc calls of the runs; reading goes through cursor(),
    // which sets up a procedure of its own for each call. The schema is copied to the base and not
    // moved, because it is still needed here.
    pack_ = std::make_unique<db::Package>(session, &Components(), "opSmcTariff",
                                          schema + ".PCK_ZOLV_SMC_TARIFF");
}

// Calls add up, so a constructor may declare its columns in several steps. All of them must come
// before PrepareReport opens the data set.
void TdmexlBaseSmc::addFields(std::initializer_list<data::FieldDef> defs) {
    for (const data::FieldDef& def : defs) ds_.addFieldDef(def);
}

// Fixes the key layout the ProcessItem methods rely on: a tariff is id, name; a client is id,
// status, name. Reading position 2 is therefore valid only for client items.
std::unique_ptr<core::TDBItem> TdmexlBaseSmc::CreateDBItem(data::DataSet*, data::DataSet* list) {
    if (kind_ == ItemKind::Tariff) {
        const std::string caption = list->fieldByName("TARIFF_CAPTION").asString();
        return std::make_unique<core::TDBItem>(
            core::TDBItem::Key{list->fieldByName("TARIFF_ID").value(),
                               list->fieldByName("TARIFF_NAME").value()},
            caption, caption);
    }
    // The choice of name comes from the flag PrepareReport reads, so an item made before that
    // takes the flag's initial value. The chosen name also goes into the key, and from there into
    // the report rows.
    const std::string name =
        list->fieldByName(useNameForReport_ ? "CLIENT_NAME_FOR_REPORT" : "CLIENT_NAME").asString();
    const std::string caption = idCaption(list->fieldByName("CLIENT_ID").asFloat(), name);
    return std::make_unique<core::TDBItem>(
        core::TDBItem::Key{list->fieldByName("CLIENT_ID").value(),
                           list->fieldByName("CLIENT_STATUS").value(), core::Variant(name)},
        caption, caption);
}

// An empty module folder means none was given, and the base class then decides where the template
// lies.
std::string TdmexlBaseSmc::GetTemplateFolder() {
    return moduleFolder_.empty() ? TEXLBaseJXComReport_OCDM::GetTemplateFolder() : moduleFolder_;
}

// The base must run first, since the OR builds on the groups it has set.
void TdmexlBaseSmc::InitResFields() {
    TEXLBaseJXComReport_OCDM::InitResFields();
    SetResGroups(ResGroups() | kResGroups, 0);
}

// Puts the data set into its working state: the legend flags are set before the base prepares, the
// name flag is read after it, and the data set is open before the first row is appended. A null
// USE_NAME_FOR_REPORT counts as false, which selects CLIENT_NAME.
void TdmexlBaseSmc::PrepareReport() {
    LegendFlags.include(reportengine::TLegendFlag(0));
    LegendFlags.include(reportengine::TLegendFlag(1));
    TEXLBaseJXComReport_OCDM::PrepareReport();
    const core::Variant byName = PARAM_PACK().variable("USE_NAME_FOR_REPORT");
    useNameForReport_ = !byName.isNull() && byName.toBool();
    ds_.close();
    ds_.open();
    CountData();
}

// Fills the routine's parameters by position, skipping the pure Out ones, and returns its RESULT
// cursor. Parameter names are not checked: arguments beyond the last input are dropped without an
// error, and inputs without an argument stay as prepare() left them. A change to a routine's
// parameter order must be repeated in the callers here.
db::RowSet TdmexlBaseSmc::cursor(const char* routine, const std::vector<core::Variant>& args) {
    db::StoredProc proc(session_, nullptr, "spSmc");
    proc.setProcName(schema_ + ".PCK_ZOLV_SMC_TARIFF." + routine);
    proc.prepare();
    std::size_t i = 0;
    for (db::Param& p : proc.params())
        if (p.def.mode != db::ParamMode::Out && i < args.size()) p.value = args[i++];
    proc.execute();
    return proc.cursor("RESULT");
}

// ---- the reading reports --------------------------------------------------------------------

TdmexlTariff::TdmexlTariff(QObject* owner, db::Session* session, std::string schema,
                           data::DataSet* list, std::string moduleFolder, bool clients)
    : TdmexlBaseSmc(owner, session, std::move(schema), list, std::move(moduleFolder),
                    clients ? "ClientOfTariff" : "TariffInfo", ItemKind::Tariff),
      clients_(clients) {
    // The one flag selects the sheet, the column list and, in ProcessItem, the cursor and the
    // values. These belong together, so a new column has to be added in each of them.
    setObjectName(clients ? "TdmexlClientOfTariff" : "TdmexlTariff");
    if (clients)
        addFields({intField("TARIFF_ID"), textField("TARIFF_NAME"), numberField("TARIFF_PRICE"),
                   intField("CLIENT_ID"), intField("CLIENT_STATUS"), textField("CLIENT_NAME"),
                   textField("CLIENT_IS_ACTIVE"), textField("VALIDITY")});
    else
        addFields({intField("TARIFF_ID"), textField("TARIFF_NAME"), numberField("TARIFF_PRICE"),
                   intField("SERVICE_ID"), textField("SERVICE_NAME"),
                   numberField("SERVICE_PRICE")});
}

// The period plays no part here: the tariff's id is the cursor's only argument. A tariff without
// services or clients adds no row.
void TdmexlTariff::ProcessItem(core::TDBItem* item) {
    TdmexlBaseSmc::ProcessItem(item);
    const core::Variant tariff = item->key().at(0);
    const db::RowSet rows = cursor(clients_ ? "CLIENT_OF_TARIFF" : "SERVICE_OF_TARIFF", {tariff});
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Only an IS_ACTIVE of exactly 1 gives the plus; 0 or another number gives the minus. The
        // tariff's id and name come from the item's key and are repeated on each row.
        if (clients_)
            cdsMain().appendRecord(
                {tariff, item->key().at(1), rows.value(r, "TARIFF_PRICE"),
                 rows.value(r, "CLIENT_ID"), rows.value(r, "CLIENT_STATUS"),
                 rows.value(r, "CLIENT_NAME"),
                 core::Variant(rows.value(r, "IS_ACTIVE").toInt64() == 1 ? " +" : "-"),
                 core::Variant(periodText(rows, r, "ACTIVITY_DATE", "INACTIVITY_DATE"))});
        else
            cdsMain().appendRecord({tariff, item->key().at(1), rows.value(r, "TARIFF_PRICE"),
                                    rows.value(r, "SERVICE_ID"), rows.value(r, "SERVICE_NAME"),
                                    rows.value(r, "SERVICE_PRICE")});
    }
}

// The item kind has to be Client, because ProcessItem takes the name from the third part of the
// key and a tariff's key has only two.
TdmexlErrorComp::TdmexlErrorComp(QObject* owner, db::Session* session, std::string schema,
                                 data::DataSet* list, std::string moduleFolder)
    : TdmexlBaseSmc(owner, session, std::move(schema), list, std::move(moduleFolder), "ErrorComp",
                    ItemKind::Client) {
    setObjectName("TdmexlErrorComp");
    addFields({intField("CLIENT_ID"),
               intField("CLIENT_STATUS"),
               textField("CLIENT_NAME"),
               intField("TARIFF_ID"),
               textField("TARIFF_NAME"),
               textField("PERIOD"),
               textField("ERROR_CAUSE"),
               {"DATE_OF", data::FieldType::DateTime}});
}

// One cursor call covers the whole period with DT1 and DT2 as they stand, unlike the write-off
// runs, which go month by month.
void TdmexlErrorComp::ProcessItem(core::TDBItem* item) {
    TdmexlBaseSmc::ProcessItem(item);
    const db::RowSet rows =
        cursor("ERROR_COMP_OF_CLIENT", {item->key().at(0), item->key().at(1), DT1(), DT2()});
    for (std::size_t r = 0; r < rows.size(); ++r)
        cdsMain().appendRecord(
            {item->key().at(0), item->key().at(1), item->key().at(2), rows.value(r, "TARIFF_ID"),
             rows.value(r, "TARIFF_NAME"),
             core::Variant(periodText(rows, r, "BEGIN_DATE", "END_DATE")),
             core::Variant(errorCauseText(rows.value(r, "ERROR_CAUSE_ID").toInt64())),
             rows.value(r, "DATE_OF")});
}

// ---- the write-off and cancellation runs ----------------------------------------------------

TdmexlComp::TdmexlComp(QObject* owner, db::Session* session, std::string schema,
                       data::DataSet* list, std::string moduleFolder, ItemKind kind, bool cancel)
    : TdmexlBaseSmc(owner, session, std::move(schema), list, std::move(moduleFolder),
                    kind == ItemKind::Tariff ? (cancel ? "TariffDisComp" : "TariffComp")
                                             : (cancel ? "ClientDisComp" : "ClientComp"),
                    kind),
      cancel_(cancel) {
    setObjectName(kind == ItemKind::Tariff ? (cancel ? "TdmexlTariffDisComp" : "TdmexlTariffComp")
                                           : (cancel ? "TdmexlClientDisComp" : "TdmexlClientComp"));
    // A tariff run puts the tariff first and the client after it, a client run the other way
    // round. monthWork builds the first five values of a row in the same two orders.
    if (kind == ItemKind::Tariff)
        addFields({intField("TARIFF_ID"), textField("TARIFF_NAME"), intField("CLIENT_ID"),
                   intField("CLIENT_STATUS"), textField("CLIENT_NAME")});
    else
        addFields({intField("CLIENT_ID"), intField("CLIENT_STATUS"), textField("CLIENT_NAME"),
                   intField("TARIFF_ID"), textField("TARIFF_NAME")});
    addFields({intField("SERVICE_ID"),
               textField("SERVICE_NAME"),
               numberField("AMOUNT"),
               textField("PERIOD", 64),
               textField("IS_NOW"),
               {"date_of", data::FieldType::DateTime}});
    // The two invoice columns exist only in write-off runs; monthWork appends their values under
    // the same condition. A write-off row thus has 13 values and a cancellation row 11.
    if (!cancel) addFields({textField("INVOICE_NUMBER"), textField("CLIENT_ID_TYPE")});
    // This second data set holds one row per client with the sum written off or cancelled, apart
    // from the sheet's rows. A client is identified by id and status together, so the same id with
    // another status gets a row of its own.
    clients_.setName("cdsClient");
    clients_.setFormatSettings(core::FormatSettings::ruRU());
    // The tariff module's cancellations keep the design's labels untranslated.
    const bool designLabels = cancel && kind == ItemKind::Tariff;
    const std::string captionLabel =
        designLabels ? "[№] Название" : textbank::text(textbank::rstr_smb_Cient);
    const std::string amountLabel = designLabels ? "Сумма" : textbank::text(textbank::rstrAmount);
    clients_.addFieldDef({"CLC_CLIENT_CAPTION", data::FieldType::String, 512, false,
                          data::FieldKind::Data, captionLabel});
    clients_.addFieldDef({"CLIENT_ID", data::FieldType::Integer, 0, false, data::FieldKind::Data,
                          designLabels ? "№" : "", false});
    clients_.addFieldDef(
        {"CLIENT_STATUS", data::FieldType::Integer, 0, false, data::FieldKind::Data, "", false});
    clients_.addFieldDef({"CLIENT_NAME", data::FieldType::String, 255, false, data::FieldKind::Data,
                          designLabels ? "Название" : "", false});
    clients_.addFieldDef({"AMOUNT", data::FieldType::Float, 0, false, data::FieldKind::Data,
                          amountLabel, true, 0, "#,##0.00"});
    // Opened here and not in PrepareReport, so the sums gather across all items and months this
    // object processes.
    clients_.open();
}

// Adds to the client's row if there is one, otherwise starts it. Amounts of 100 and 250 for one
// client give a single row with 350; the caption and name stay those of the first call.
void TdmexlComp::addClientAmount(const core::Variant& id, const core::Variant& status,
                                 const core::Variant& name, double amount) {
    if (clients_.locate("CLIENT_ID;CLIENT_STATUS", {id, status})) {
        clients_.edit();
        clients_.fieldByName("AMOUNT").setValue(clients_.fieldByName("AMOUNT").asFloat() + amount);
        clients_.post();
        return;
    }
    clients_.appendRecord({core::Variant(idCaption(id.toDouble(), textOf(name))), id, status, name,
                           core::Variant(amount)});
}

// Shows the collected client sums once the sheet is built. Nothing appears when the list is
// switched off or no amount was collected. The sums were added by moving about the data set, hence
// the return to the first row.
void TdmexlComp::EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                                     int rowCount, int colCount) {
    TdmexlBaseSmc::EXLReportAfterBuild(sender, report, rowCount, colCount);
    if (!showClientList || clients_.recordCount() == 0) return;
    clients_.first();
    framework::ShowDataSet(&clients_, cancel_ ? std::string("Проведенные пополнения")
                                              : textbank::text(texts::rstr_ConductDiscarding));
}

// Clears the temporary write-off data once per item, ahead of its months and outside their
// transactions, then runs the months in calendar order.
void TdmexlComp::ProcessItem(core::TDBItem* item) {
    TdmexlBaseSmc::ProcessItem(item);
    pack().execProc("CLEAR_TEMP_COMP");
    itemAmount_ = 0;
    // Widens the period to whole months: 15.01.2024 to 10.03.2024 runs as 01.01 to 31.01, 01.02 to
    // 29.02 and 01.03 to 31.03. The last day is the day before the next month's first, so month
    // lengths and leap years need no special case.
    for (core::DateTime m = core::DateTime::fromDate(DT1().year(), DT1().month(), 1); m <= DT2();
         m = m.addMonths(1))
        month(*item, m, m.addMonths(1).addDays(-1));
    // A client's run lists the client once, with what its months came to.
    if (kind() == ItemKind::Client && act && itemAmount_ != 0)
        addClientAmount(item->key().at(0), item->key().at(1), item->key().at(2), itemAmount_);
}

// One month of one item, in a unit of work of its own: its write-offs, rows and invoices are
// committed together, or undone together with the invoice numbers it took given back (each
// only while nobody took a later one).
void TdmexlComp::month(core::TDBItem& item, core::DateTime from, core::DateTime to) {
    db::Transaction unit(session());
    // Declared outside the try block so that the handler can still read it.
    std::vector<int> taken;
    try {
        monthWork(item, from, to, taken);
    } catch (...) {
        // The rollback comes before the numbers are given back; inside the failed transaction the
        // giving back would be undone with it.
        unit.rollback();
        // Goes from the latest number to the earliest. With 41, 42 and 43 taken, 43 has to go
        // first, since 41 cannot be returned while 42 is still in use.
        for (auto n = taken.rbegin(); n != taken.rend(); ++n)
            TdmInvoice::giveBack(session(), schema(), *n);
        // The error goes on to the caller, so the item's later months are not run, while its
        // earlier months stay committed.
        throw;
    }
    unit.commit();
}

// Works in three steps: the procedure writes off or cancels if act is set, a cursor reads the
// month's rows, and one pass over them fills the sheet, the client sums and the invoices. Commit
// and rollback are left to month().
void TdmexlComp::monthWork(core::TDBItem& item, core::DateTime from, core::DateTime to,
                           std::vector<int>& taken) {
    const bool tariff = kind() == ItemKind::Tariff;
    // The leading arguments shared by the procedure and the cursor: a tariff's id alone, or a
    // client's id and status.
    std::vector<core::Variant> who =
        tariff ? std::vector<core::Variant>{item.key().at(0)}
               : std::vector<core::Variant>{item.key().at(0), item.key().at(1)};
    if (act) {
        std::vector<core::Variant> args = who;
        args.insert(args.end(), {from, to, core::Variant(kComment)});
        // Only the cancelling procedures take the invoice deletion mode, and it has to come last.
        if (cancel_) args.emplace_back(std::int64_t(deleteMode));
        // The name is put together from two parts, for example TARIFF_COMPENSATE or
        // CLIENT_DIS_COMPENSATE, so searching for a full procedure name will not lead here.
        pack().execProc(std::string(tariff ? "TARIFF_" : "CLIENT_") +
                            (cancel_ ? "DIS_COMPENSATE" : "COMPENSATE"),
                        args);
    }
    // Built afresh because the cursors take neither the comment nor the deletion mode. The read
    // follows the procedure in the same transaction, so it sees what was just written before it is
    // committed.
    std::vector<core::Variant> args = who;
    args.insert(args.end(), {from, to});
    const db::RowSet rows = cursor(cancel_ ? (tariff ? "DIS_COMP_OF_TARIFF" : "DIS_COMP_OF_CLIENT")
                                           : (tariff ? "COMP_OF_TARIFF" : "COMP_OF_CLIENT"),
                                   args);
    // The invoice group: one client of the tariff (or one tariff of the client) in the month;
    // its builder starts at the group's first row without an invoice.
    const bool invoices = issueInvoices && !cancel_;
    // The document library lies beside the module.
    if (invoices && !moduleFolder().empty()) invoicekit::Invoicekit().setFolder(moduleFolder());
    std::string groupKey;
    // Tells "no group yet" from a group whose key happens to be empty.
    bool inGroup = false;
    // Copies of the group's values, because flush runs when the loop already stands on the next
    // group's first row.
    core::Variant groupClient, groupWho, groupTariff;
    // Frees the invoice data module also when an exception leaves the function halfway.
    struct FreeBuilder {
        TdmInvoice* dm = nullptr;
        ~FreeBuilder() { reset(); }
        void reset() {
            if (dm) dm->Free();
            dm = nullptr;
        }
    } builder;
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    const int precision = local.GetPrecision();
    // Take the result messages when the caller has set no lists; they are dropped at the end of
    // the month.
    std::vector<std::string> unlistedCreated, unlistedFailed;
    // Turns the rows gathered for the current group into one invoice and ties it to the group's
    // write-offs. Without a builder it does nothing, which is the case for a group whose rows all
    // had invoices already.
    auto flush = [&] {
        if (!builder.dm) return;
        // The number the invoice took is noted however its making ends.
        struct Note {
            TdmInvoice* dm;
            std::vector<int>& taken;
            ~Note() {
                if (dm->takenNumber() > 0) taken.push_back(dm->takenNumber());
            }
        } note{builder.dm, taken};
        core::Variant invoiceId;
        const int made = builder.dm->CreateInvoice(
            prefix, suffix, invoiceDate, groupClient, groupWho, from, to, 2,
            created ? *created : unlistedCreated, failed ? *failed : unlistedFailed, invoiceId);
        if (made > 0) {
            // Continues from the number really taken instead of adding one to the expected number,
            // since the two can differ when others issue invoices at the same time.
            nextNumber = builder.dm->takenNumber() + 1;
            pack().execProc("ATTACH_INVOICE_TO_COMP",
                            {groupTariff, groupClient, groupWho, from, to, invoiceId});
        }
        builder.reset();
    };
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (invoices) {
            // In a tariff run client 17 with status 1 gives "17,1". The comma keeps pairs such as
            // 1 and 11 apart from 11 and 1.
            const std::string key = tariff ? textOf(rows.value(r, "CLIENT_ID")) + "," +
                                                 textOf(rows.value(r, "CLIENT_STATUS"))
                                           : textOf(rows.value(r, "TARIFF_ID"));
            // Only neighbouring rows are compared, so the cursor must return a group's rows
            // together; a client met in two separate stretches would be treated as two groups. The
            // flush comes before this row's text is built because it may move nextNumber on.
            if (!inGroup || key != groupKey) {
                flush();
                inGroup = true;
                groupKey = key;
                groupClient = tariff ? rows.value(r, "CLIENT_ID") : item.key().at(0);
                groupWho = tariff ? rows.value(r, "CLIENT_STATUS") : item.key().at(1);
                groupTariff = tariff ? item.key().at(0) : rows.value(r, "TARIFF_ID");
            }
            // A row that already has an invoice stays out of the new one but still gets its line
            // in the report.
            if (rows.value(r, "INVOICE_ID").isNull()) {
                if (!builder.dm)
                    builder.dm = framework::TBaseDM::CreateWithSession<TdmInvoice>(
                        this, &session(), textbank::qs(schema()));
                const double amount = rows.value(r, "AMOUNT").toDouble();
                // A missing VAT amount counts as zero. Halves round away from zero: at two
                // decimals 0.125 becomes 0.13 and -0.125 becomes -0.13.
                const double vat = core::roundHalfAwayFromZero(
                    rows.value(r, "VAT_AMOUNT").isNull() ? 0.0
                                                         : rows.value(r, "VAT_AMOUNT").toDouble(),
                    precision);
                // A row without a service name is invoiced under the tariff's name, taken from the
                // key in a tariff run and from the row in a client run.
                std::string name = textOf(rows.value(r, "SERVICE_NAME"));
                if (name.empty())
                    name = tariff ? textOf(item.key().at(1)) : textOf(rows.value(r, "TARIFF_NAME"));
                // The number r + 1 counts cursor rows, not invoice lines, so a group starting at
                // the fifth row begins with 5. The net value is the amount less the rounded VAT:
                // 120 with VAT of 20 gives 100.
                builder.dm->ds.appendRecord(
                    {rows.value(r, "SERVICE_ID"), core::Variant(1.0), core::Variant(amount),
                     core::Variant(amount), core::Variant(name), rows.value(r, "SERVICE_UNIT"),
                     rows.value(r, "VAT"), core::Variant(amount), core::Variant(vat),
                     core::Variant(std::int64_t(r + 1)),
                     core::Variant(core::roundHalfAwayFromZero(amount - vat, precision)),
                     rows.value(r, "VAT_OFF")});
            }
        }
        std::vector<core::Variant> values;
        if (tariff)
            values = {item.key().at(0), item.key().at(1), rows.value(r, "CLIENT_ID"),
                      rows.value(r, "CLIENT_STATUS"), rows.value(r, "CLIENT_NAME")};
        else
            values = {item.key().at(0), item.key().at(1), item.key().at(2),
                      rows.value(r, "TARIFF_ID"), rows.value(r, "TARIFF_NAME")};
        values.insert(values.end(), {rows.value(r, "SERVICE_ID"), rows.value(r, "SERVICE_NAME"),
                                     rows.value(r, "AMOUNT"),
                                     core::Variant(periodText(rows, r, "BEGIN_DATE", "END_DATE")),
                                     core::Variant(rows.value(r, "NOW_COMP_ID").isNull()
                                                       ? std::string()
                                                       : textbank::text(texts::rstr_Conducted)),
                                     rows.value(r, "DATE_OF")});
        if (!cancel_) {
            // A row without an invoice shows the expected number, as its invoice is made only
            // after the group's last row. With nextNumber at 57 all rows of the first client show
            // 57; once 57 is taken, the next client's rows show 58. If no invoice is made,
            // nextNumber stays as it was. With invoicing off the text is empty.
            const std::string number =
                rows.value(r, "INVOICE_ID").isNull()
                    ? (invoices ? invoiceNumberText(prefix, local.GetPrefDivider(),
                                                    std::to_string(nextNumber),
                                                    local.GetSuffDivider(), suffix)
                                : std::string())
                    : invoiceNumberText(
                          textOf(rows.value(r, "PREFIX")), textOf(rows.value(r, "PREF_DIVIDER")),
                          textOf(rows.value(r, "INVOICE_NUMBER")),
                          textOf(rows.value(r, "SUFF_DIVIDER")), textOf(rows.value(r, "SUFFIX")));
            values.emplace_back(number);
            values.emplace_back(textOf(rows.value(r, "CLIENT_ID")) + "," +
                                textOf(rows.value(r, "CLIENT_STATUS")));
        }
        cdsMain().appendRecord(values);
        // Only rows with NOW_COMP_ID, the ones marked as conducted above, count towards the sums.
        // Tariff runs add them per client at once; client runs gather them in itemAmount_, so two
        // months of 300 are listed once as 600.
        if (!rows.value(r, "NOW_COMP_ID").isNull()) {
            const double amount = rows.value(r, "AMOUNT").toDouble();
            if (tariff)
                addClientAmount(rows.value(r, "CLIENT_ID"), rows.value(r, "CLIENT_STATUS"),
                                rows.value(r, "CLIENT_NAME"), amount);
            else
                itemAmount_ += amount;
        }
    }
    // The last group has no following row to set off its invoice, so it would be left without one
    // but for this call.
    flush();
}

}  // namespace servtariff
