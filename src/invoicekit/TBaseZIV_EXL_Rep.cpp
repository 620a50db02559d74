/*
 * Takes invoice data in three in-memory tables and turns it into the flat rows and dictionary
 * values that a document's sheet prints. Callers fill the current tables directly, or fill a table
 * of an older layout and have the matching Convert method bring it over. SetFactParams stores the
 * parameters and, if SetParamSession has bound a package before, overwrites part of them from the
 * database and the settings file. PrepareReport then joins the tables into fds_, which
 * GetContractText also reads, and lets the document class lay out its bands. Saving and loading go
 * through a temporary TBGLExport.
 */
#include "invoicekit/TBaseZIV_EXL_Rep.h"

#include "invoicekit/EngineLayout.h"
#include "invoicekit/FlatPrint.h"
#include "invoicekit/OlderLayouts.h"
#include "invoicekit/TBGLExport.h"

#include "core/DateTime.h"
#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/MessageKind.h"
#include "core/TextUtils.h"
#include "db/Package.h"
#include "db/Session.h"
#include "ini/IniFile.h"
#include "settings/LocalSettings.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"
#include "textbank/ComLanguages.h"
#include "textbank/InvoicekitResources.h"
#include "textbank/QtText.h"

#include <algorithm>
#include <climits>
#include <map>

namespace invoicekit {

// The field definitions must all be in place before createDataSet, which builds the empty dataset
// from them.
void defineMemTable(data::MemTable& table, const char* name,
                    const std::vector<data::FieldDef>& fields) {
    table.setName(name);
    for (const auto& field : fields) table.addFieldDef(field);
    table.createDataSet();
}

namespace {

// Never returns, so a caller may use the looked-up table straight after calling this for a null
// one, as ConvertClientDS does.
[[noreturn]] void unknownLayout(int version) {
    throw core::Error(
        core::ErrorCategory::Format,
        textbank::format(textbank::rstr_fmtVersusNotSupport, {std::to_string(version)}) + "\r");
}

}  // namespace

// The tables have no fields yet after construction; InitDataModule defines them and must run
// before any of them is used.
TBaseZIV_EXL_Rep::TBaseZIV_EXL_Rep(QObject* owner) : TBaseFactura_EXL_Rep(owner) {}

// Defined here and not in the header, because the header only forward-declares db::Package and the
// unique_ptr to it needs the complete type to delete it.
TBaseZIV_EXL_Rep::~TBaseZIV_EXL_Rep() = default;

// Defines the three input tables and wires the flat dataset into the report. The report receives
// the address of the member fds_, and the hooks capture this, so all of them are tied to the
// lifetime of the document.
void TBaseZIV_EXL_Rep::InitDataModule() {
    TBaseFactura_EXL_Rep::InitDataModule();
    defineMemTable(clientDS_, "ClientDS", clientFields());
    defineMemTable(grpDS_, "GrpDS", groupFields());
    defineMemTable(trnDS_, "FTrnDS", lineFields());
    fds_.setName("FDS");
    // The flat rows are worded in the report's locale, and the sheet reads their numbers so.
    fds_.setFormatSettings(report().Locale());
    // Only the fields are declared here; no dataset is created. fillFlatRows opens fds_ on each
    // build, and GetContractText checks that it is active.
    for (const auto& field : flatFields()) fds_.addFieldDef(field);
    // The call goes through the virtual FDSCalcFields, so a document class that adds calculated
    // columns is reached without replacing this hook.
    fds_.events().onCalcFields = [this](data::DataSet& fds) { FDSCalcFields(fds); };
    report().DataSet = &fds_;
    report().RegisterDataSet("FDS", &fds_);
    // A handler that was already set is kept and called first, so installing the price format does
    // not switch it off.
    auto previous = report().OnBeforeBuild;
    report().OnBeforeBuild = [this, previous](reportengine::TEXLReport& sender) {
        if (previous) previous(sender);
        sheet::Worksheet* templ = sender.TemplateSheet();
        // priceCell_ is read when the hook runs, not when it is installed. It stays empty until
        // PrepareReport has asked the document for its cell, and until then the hook leaves the
        // template alone.
        if (priceCell_.empty() || !templ) return;
        // A precision of 2 gives "#,##0.00" and a precision of 0 gives "#,##0.". A negative
        // precision is raised to 0 first, since converted to size_t it would ask for an enormous
        // string.
        templ->setNumberFormat(sheet::Range::parse(priceCell_),
                               "#,##0." + std::string(std::size_t(std::max(Precision(), 0)), '0'));
    };
}

// The cast to IBaseZIVInt comes before the conversion to void*, because the interface is a virtual
// base whose address can differ from that of the object. ExportData casts the void* back to the
// same type, so the two must agree.
void* TBaseZIV_EXL_Rep::interfaceOf(const char* iid) {
    if (sameIid(iid, IBaseZIVInt::IID)) return static_cast<IBaseZIVInt*>(this);
    return TBaseFactura_EXL_Rep::interfaceOf(iid);
}

// The result is true whenever the export returns, so a failure can reach the caller only as an
// exception. A null name is passed on as an empty one, since a std::string must not be built from
// a null pointer.
bool TBaseZIV_EXL_Rep::ExportToFile(const char* fileName) {
    TBGLExport(this).ExportToFile(fileName ? fileName : "");
    return true;
}

void TBaseZIV_EXL_Rep::ExportToStream(TInvoicekitStream& stream) {
    TBGLExport(this).ExportToStream(stream);
}

void TBaseZIV_EXL_Rep::LoadFromFile(const char* fileName) {
    TBGLExport(this).LoadFromFile(fileName ? fileName : "");
}

void TBaseZIV_EXL_Rep::LoadFromStream(const TInvoicekitStream& stream) {
    TBGLExport(this).LoadFromStream(stream);
}

// Copies the rows of the three input tables into another document, replacing what it held.
// Parameters and totals are not copied.
void TBaseZIV_EXL_Rep::ExportData(IBaseRepInt* dest) {
    // A destination that is no engine document is the caller's mistake, refused before
    // anything happens.
    auto* target =
        dest ? static_cast<IBaseZIVInt*>(dest->queryInterface(IBaseZIVInt::IID)) : nullptr;
    if (!target) throw core::Error(core::ErrorCategory::Internal, "Interface not supported");
    // Calls Release on every way out, including the early return and the rethrow below.
    struct Held {
        IBaseZIVInt* doc;
        ~Held() { doc->Release(); }
    } held{target};
    static const std::string kWhere = "TFacturaReport.ExportData:\r";
    try {
        // All three destination tables are fetched and checked before the first one is emptied, so
        // a missing table leaves the destination as it was. That case shows a message and returns
        // without an exception.
        const std::pair<data::MemTable*, const char*> roles[] = {
            {target->GetClientDS(), "IBGL.GetClientDS = nil"},
            {target->GetGrpDS(), " IBGL.GetGrpDS = nil"},
            {target->GetTrnDS(), " IBGL.GetTrnDS = nil"}};
        for (const auto& [to, missing] : roles)
            if (!to) {
                ShowMsgKind(textbank::qs(kWhere + missing), core::MessageKind::Error);
                return;
            }
        for (auto [from, to] :
             {std::pair{&clientDS_, roles[0].first}, std::pair{&grpDS_, roles[1].first},
              std::pair{&trnDS_, roles[2].first}}) {
            // Values are copied by position, not by field name, so both tables need the same field
            // order. The walk moves the cursor of the source table and leaves it at the end.
            to->emptyDataSet();
            from->first();
            while (!from->eof()) {
                std::vector<core::Variant> row;
                for (int i = 0; i < from->fieldCount(); ++i) row.push_back(from->field(i).value());
                to->appendRecord(row);
                from->next();
            }
        }
    } catch (const std::exception& e) {
        // The user sees the message and the caller still gets the exception. Tables copied before
        // the failure keep their new rows.
        ShowMsgKind(textbank::qs(kWhere + e.what()), core::MessageKind::Error);
        throw;
    }
}

sFactParams TBaseZIV_EXL_Rep::GetFactParams() {
    return factParams_;
}

// The caller's values are stored first, because readConfiguration overwrites single fields of
// factParams_. Precision and grouping are not among those fields and stay as the caller set them.
void TBaseZIV_EXL_Rep::SetFactParams(const sFactParams& params) {
    factParams_ = params;
    SetPrecision(params.Precision);
    byGroup_ = params.ClientByGroup;
    // Without a parameter session the caller's values stand; with one, a failing read is an
    // error of the document, not proxies printed from the caller's guesses.
    if (paramPack_) readConfiguration();
}

// Overwrites the signatory, proxy and display settings with values from the bound package and the
// FACT_SETTINGS section of the settings file. It needs paramPack_ to be set, which SetFactParams
// checks.
void TBaseZIV_EXL_Rep::readConfiguration() {
    db::Package& pack = *paramPack_;
    const auto textOf = [&](const char* name) { return pack.variable(name).toString(); };
    // Null counts as off and any number other than zero as on.
    const auto flagOf = [&](const char* name) {
        const core::Variant value = pack.variable(name);
        return !value.isNull() && value.toInt64() != 0;
    };
    // Dates arrive as the text of a serial number, read in the report's locale. Text that is no
    // number, or a number outside the date range, becomes kNoDate, which GetProxyText treats as no
    // date.
    const auto dateOf = [&](const char* name) {
        const std::string text = textOf(name);
        const auto serial = core::TryStrToFloat(text, report().Locale());
        return serial && core::DateTime::isDateSerial(*serial) ? core::DateTime(*serial) : kNoDate;
    };
    // The settings object owns the file: kept while the file is used.
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    ini::IniFile& settings = local.GetSettingsIniFile();
    sFactParams& p = factParams_;
    p.ZarnInvoiceComment = textOf("ZARN_INVOICE_COMMENT");
    p.UseManagerByProxy = flagOf("USE_MANAGER_BY_PROXY");
    p.ManagerByProxyNum = textOf("MANAGER_BY_PROXY_NUM");
    p.ManagerByProxyDate = dateOf("MANAGER_BY_PROXY_DATE");
    p.ManagerByProxyName = textOf("MANAGER_BY_PROXY_NAME");
    p.UseAccountantByProxy = flagOf("USE_ACCOUNTANT_BY_PROXY");
    p.AccountantByProxyNum = textOf("ACCOUNTANT_BY_PROXY_NUM");
    p.AccountantByProxyDate = dateOf("ACCOUNTANT_BY_PROXY_DATE");
    p.AccountantByProxyName = textOf("ACCOUNTANT_BY_PROXY_NAME");
    p.UKR_ShowPriceWithVat = settings.readBool("FACT_SETTINGS", "UKR_ShowPriceWithVat", false);
    p.UKR_UseInterval = settings.readBool("FACT_SETTINGS", "UKR_UseInterval", false);
    p.UKR_ShowVatInWords = settings.readBool("FACT_SETTINGS", "UKR_ShowVatInWords", false);
    // Unlike the three settings before it, this one is on when the file has no entry for it; the
    // same holds for HideGoodsSellerResolver below.
    p.UKR_ShowVatColumn = settings.readBool("FACT_SETTINGS", "UKR_ShowVatColumn", true);
    p.ProxyDocText = textOf("PROXY_DOC_TEXT");
    p.ShowManagerInFact = flagOf("SHOW_MANAGER_IN_FACT");
    p.ShowClientNumberInFact = flagOf("SHOW_CLIENT_NUMBER_IN_FACT");
    p.UseGoodsResolverByProxy = flagOf("USE_GOODS_RESOLVER_BY_PROXY");
    p.GoodsResolverByProxyNum = textOf("GOODS_RESOLVER_BY_PROXY_NUM");
    p.GoodsResolverByProxyDate = dateOf("GOODS_RESOLVER_BY_PROXY_DATE");
    p.GoodsResolverByProxyName = textOf("GOODS_RESOLVER_BY_PROXY_NAME");
    p.HideGoodsSellerResolver = settings.readBool("FACT_SETTINGS", "HideGoodsSellerResolver", true);
    p.UseFactAddressForResiver = flagOf("USE_FACT_ADDRESS_FOR_RESIEVER");
    // Only the value 1 switches this on. A 2 would count as on for the flags read through flagOf,
    // but not here.
    const core::Variant signatories = pack.variable("USE_ADDITIONAL_SIGNATORIES");
    p.UseAdditionalSignatories = !signatories.isNull() && signatories.toInt64() == 1;
}

// Binds the package that later SetFactParams calls read from; parameters already stored are not
// read again. The session is held as a plain pointer and is not owned by the document.
void TBaseZIV_EXL_Rep::SetParamSession(db::Session* session, const char* schema) {
    // A second binding replaces the first instead of putting the schema in front twice.
    auto pack = std::make_unique<db::Package>(session, nullptr, "opParamPack",
                                              std::string(schema ? schema : "") + ".Param_pack");
    if (!session)
        throw core::Error(core::ErrorCategory::Input,
                          "TBaseZIV_EXL_Rep.SetParamSession: no session");
    pack->variable("ZARN_INVOICE_COMMENT");  // the package is there: fails here, not later
    // The members change only after the trial read has succeeded, so a failed call leaves the
    // earlier binding in force.
    paramPack_ = std::move(pack);
    paramSession_ = session;
    paramSchema_ = schema ? schema : "";
}

data::MemTable* TBaseZIV_EXL_Rep::GetClientDS() {
    return &clientDS_;
}
data::MemTable* TBaseZIV_EXL_Rep::GetGrpDS() {
    return &grpDS_;
}
data::MemTable* TBaseZIV_EXL_Rep::GetTrnDS() {
    return &trnDS_;
}

// Creates the table of an older layout on first request and returns the same one afterwards. That
// is how the rows a caller puts in are found again by the Convert methods. The map holds pointers,
// so a table keeps its address while others are added.
data::MemTable* TBaseZIV_EXL_Rep::receiver(const OlderLayout& layout) {
    auto& table = receivers_[layout.name];
    if (!table) {
        table = std::make_unique<data::MemTable>();
        defineMemTable(*table, layout.name, layout.fields);
    }
    return table.get();
}

// An unknown version gives null here, whereas the group and line lookups below throw. Callers have
// to check the result.
data::MemTable* TBaseZIV_EXL_Rep::GetClientDSByVersion(int version) {
    if (version == kCurrentLayout) return &clientDS_;
    const OlderLayout* layout = olderClientLayout(version);
    return layout ? receiver(*layout) : nullptr;
}

// Within the accepted range, a version that has no older group layout of its own shares the
// current table. ConvertGrpDS recognises this case by comparing addresses.
data::MemTable* TBaseZIV_EXL_Rep::GetGrpDSByVersion(int version) {
    if (version < 1 || version > kCurrentLayout) unknownLayout(version);
    const OlderLayout* layout = olderGroupLayout(version);
    return layout ? receiver(*layout) : &grpDS_;
}

data::MemTable* TBaseZIV_EXL_Rep::GetTrnDSByVersion(int version) {
    if (version < 1 || version > kCurrentLayout) unknownLayout(version);
    const OlderLayout* layout = olderLineLayout(version);
    return layout ? receiver(*layout) : &trnDS_;
}

// For the current version the rows are already in clientDS_ and stay untouched. For an older one
// clientDS_ is emptied before the source is checked, so it is empty when an error is thrown.
void TBaseZIV_EXL_Rep::ConvertClientDS(int version) {
    data::MemTable* from = GetClientDSByVersion(version);
    if (version < kCurrentLayout) clientDS_.emptyDataSet();
    if (!from) unknownLayout(version);
    if (version == kCurrentLayout) return;
    if (!from->active())
        throw core::Error(core::ErrorCategory::Input,
                          textbank::text(textbank::rstr_DataSetBotOpened));
    convertClients(version, *from, clientDS_);
}

// Versions below 7 start from an emptied grpDS_. From 7 up nothing is cleared here, so rows a
// caller has put straight into grpDS_ survive. A receiver that is not active is skipped quietly,
// where ConvertClientDS would throw.
void TBaseZIV_EXL_Rep::ConvertGrpDS(int version) {
    if (version < 7) grpDS_.emptyDataSet();
    data::MemTable* from = GetGrpDSByVersion(version);
    if (from != &grpDS_ && from->active()) convertGroups(version, *from, grpDS_);
}

// Works like ConvertGrpDS with 20 as the limit for clearing: version 19 empties trnDS_ first,
// version 20 does not. convertLines gets no version, unlike its client and group counterparts.
void TBaseZIV_EXL_Rep::ConvertTrnDS(int version) {
    if (version < 20) trnDS_.emptyDataSet();
    data::MemTable* from = GetTrnDSByVersion(version);
    if (from != &trnDS_ && from->active()) convertLines(*from, trnDS_);
}

double TBaseZIV_EXL_Rep::GetS4() {
    return s4_;
}
double TBaseZIV_EXL_Rep::GetS5a() {
    return s5a_;
}
double TBaseZIV_EXL_Rep::GetS5b() {
    return s5b_;
}
void TBaseZIV_EXL_Rep::SetS4(double value) {
    s4_ = value;
}
void TBaseZIV_EXL_Rep::SetS5a(double value) {
    s5a_ = value;
}
void TBaseZIV_EXL_Rep::SetS5b(double value) {
    s5b_ = value;
}
double TBaseZIV_EXL_Rep::GetIsPrepayment() {
    return isPrepayment_;
}
void TBaseZIV_EXL_Rep::SetIsPrepayment(double value) {
    isPrepayment_ = value;
}

// Describes the contract from the current flat row, so it gives an empty text before the first
// build or when the build produced no rows.
void TBaseZIV_EXL_Rep::GetContractText(std::string& text) {
    text.clear();
    if (!fds_.active() || fds_.isEmpty()) return;
    const sFactParams& p = factParams_;
    const auto field = [&](const char* name) { return fds_.fieldByName(name).value(); };
    const auto textOf = [&](const char* name) {
        const core::Variant value = field(name);
        return value.isNull() ? std::string() : value.toString();
    };
    // Both flags are needed to switch to the buyer's contract. Type, number, date and text then
    // all come from the buyer's columns, never mixed with the others.
    const bool buyers = p.UseBuyerContract && p.UseOtherClientForBuyer;
    const char* type = buyers ? "BuyerContractType" : "ContractType";
    text = contractToText(p.PrintContractType ? textOf(type) : std::string(),
                          textOf(buyers ? "buyer_contract_num" : "contract_num"),
                          field(buyers ? "buyer_contract_date" : "contract_date"),
                          textOf(buyers ? "buyer_contract" : "DOGOVOR"));
}

// An empty phrase stays empty, so ProxyDocText is not printed on its own.
std::string TBaseZIV_EXL_Rep::ProxyText(const std::string& number, core::DateTime date) const {
    const std::string phrase = GetProxyText(number, date);
    return phrase.empty() ? phrase : factParams_.ProxyDocText + " " + phrase;
}

std::string TBaseZIV_EXL_Rep::DateWithMonthName(core::DateTime date) const {
    return dateWithMonthName(date);
}

bool TBaseZIV_EXL_Rep::PrintsLine(const core::Variant&) const {
    return true;
}

void TBaseZIV_EXL_Rep::FDSCalcFields(data::DataSet& fds) {
    calculateFlatRow(fds, factParams_, GetFirmParams(), report().Locale());
}

// Joins clients, groups and lines into fds_. Lines are first sorted into buckets by client and
// group, and each client row then collects its bucket, which avoids searching all lines again for
// every client. A line whose client has no row in clientDS_ is not printed.
void TBaseZIV_EXL_Rep::fillFlatRows() {
    // Every build makes the flat rows anew: a second build of one document prints it once.
    fds_.close();
    fds_.open();
    fds_.setIndexFieldNames(byGroup_ ? "ID_CLIENT;AbortedVat;ID_group;UslName;ID_USLUGI;PRICE"
                                     : "ID_CLIENT;AbortedVat;UslName;ID_USLUGI;PRICE");
    // The lines of each client (and group) in the order they were added. The input datasets
    // are read in place, neither restricted nor re-indexed, so they stay as the caller left them.
    const int clientField = trnDS_.fieldByName("ID_CLIENT").index();
    const int groupField = trnDS_.fieldByName("ID_GROUP").index();
    const int goodsField = trnDS_.fieldByName("goods").index();
    std::map<std::pair<std::int64_t, std::int64_t>, std::vector<int>> byClientGroup;
    for (int line = 0; line < trnDS_.recordCount(); ++line) {
        if (!PrintsLine(trnDS_.valueAt(line, goodsField))) continue;
        const core::Variant client = trnDS_.valueAt(line, clientField);
        const core::Variant group = trnDS_.valueAt(line, groupField);
        // INT64_MIN stands for a null id, and for every group when grouping is off. Lines of
        // client 7 in groups 3 and 4 go to {7, 3} and {7, 4} with grouping, but share {7,
        // INT64_MIN} without it.
        byClientGroup[{client.isNull() ? INT64_MIN : client.toInt64(),
                       byGroup_ && !group.isNull() ? group.toInt64() : INT64_MIN}]
            .push_back(line);
    }
    const FlatRowMaker maker(clientDS_, grpDS_, trnDS_, factParams_, report().Locale());
    const auto append = [&](int client, int group, std::int64_t id, std::int64_t groupId) {
        const auto it = byClientGroup.find({id, groupId});
        if (it == byClientGroup.end()) return;
        for (int line : it->second) fds_.loadRecord(maker.row(client, group, line));
    };
    const int groupClientField = grpDS_.fieldByName("ID_client").index();
    const int groupIdField = grpDS_.fieldByName("ID_group").index();
    const int idField = clientDS_.fieldByName("ID_CLIENT").index();
    // Without grouping the group columns come from the group row the caller left current.
    const int currentGroup = grpDS_.isEmpty() ? -1 : grpDS_.recNo() - 1;
    struct Loading {
        data::MemTable& fds;
        ~Loading() { fds.endLoad(); }  // also after a failing row: the rows so far stay usable
    } loading{fds_};
    fds_.beginLoad(std::size_t(trnDS_.recordCount()));
    for (int client = 0; client < clientDS_.recordCount(); ++client) {
        const core::Variant idValue = clientDS_.valueAt(client, idField);
        const std::int64_t id = idValue.isNull() ? INT64_MIN : idValue.toInt64();
        if (!byGroup_) {
            append(client, currentGroup, id, INT64_MIN);
            continue;
        }
        // With grouping, rows come only from group rows that belong to this client and have an id
        // of their own.
        for (int group = 0; group < grpDS_.recordCount(); ++group) {
            const core::Variant owner = grpDS_.valueAt(group, groupClientField);
            if (owner.isNull() || owner.toInt64() != id) continue;
            const core::Variant groupId = grpDS_.valueAt(group, groupIdField);
            if (!groupId.isNull()) append(client, group, id, groupId.toInt64());
        }
    }
    // The loops above read by index and move no cursor; these two calls leave the client table
    // positioned past its last row.
    clientDS_.last();
    clientDS_.next();
}

// Fills the dictionary and the flat rows, then has the document set up its bands.
void TBaseZIV_EXL_Rep::PrepareReport() {
    // The price cell takes the document's precision on the build's own copy of the template
    // (InitDataModule's hook): the shipped workbook is never written.
    priceCell_ = SetPriceCell();
    TBaseFactura_EXL_Rep::PrepareReport();
    const core::CalendarDate last = DT2().date();
    // The period ends with the last moment of its last day, whatever time DT2 carries: 31 March at
    // 10:15 becomes 31 March at 23:59:59.999. It is set after the base's PrepareReport, so nothing
    // there can overwrite it.
    const auto endOfDay =
        core::DateTime::fromDateTime(last.year, last.month, last.day, 23, 59, 59, 999);
    SetDictValue("DT2", core::FormatDateTime(DateTimeFormat(), endOfDay, report().Locale()));
    const sFactParams& p = factParams_;
    SetDictValue("FactNum", p.FactNum);
    SetDictValue("InvoiceNum", p.InvoiceNum);
    SetDictValue("FactDate", DateWithMonthName(p.FactDate) + "г.");
    SetDictValue("SellerPlace", p.SellerPlace);
    SetDictValue("ZarnInvoiceComment", p.ZarnInvoiceComment);
    // With its flag off, a proxy text and name are set to empty strings rather than left out, so a
    // second build with other parameters does not show the values of the first.
    SetDictValue("ManagerByProxy",
                 p.UseManagerByProxy ? ProxyText(p.ManagerByProxyNum, p.ManagerByProxyDate) : "");
    SetDictValue("ProxyMName", p.UseManagerByProxy ? p.ManagerByProxyName : "");
    SetDictValue(
        "AccountantByProxy",
        p.UseAccountantByProxy ? ProxyText(p.AccountantByProxyNum, p.AccountantByProxyDate) : "");
    SetDictValue("ProxyAName", p.UseAccountantByProxy ? p.AccountantByProxyName : "");
    SetDictValue("GoodsResolverByProxy",
                 p.UseGoodsResolverByProxy
                     ? ProxyText(p.GoodsResolverByProxyNum, p.GoodsResolverByProxyDate)
                     : "");
    SetDictValue("ProxyGRName", p.UseGoodsResolverByProxy ? p.GoodsResolverByProxyName : "");
    fillFlatRows();
    // Comes last, so that a document can rely on the dictionary values and the flat rows while it
    // lays out its bands.
    SetupBands(byGroup_);
}

}  // namespace invoicekit
