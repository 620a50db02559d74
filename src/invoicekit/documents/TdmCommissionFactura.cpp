/*
 * Turns a prepared invoice into one that holds only commission services, with its own number,
 * seller and signatories. PrepareReport sets the consignor, lets the base prepare, reads the
 * settings and deletes the other lines; only if lines remain does it draw a number, renew the
 * totals and overwrite dictionary values. BeforeBuild then changes single cells and relies on the
 * settings kept in commission_ by that run. The issuer and branch are read through the parameter
 * session, everything else through the document's own session.
 */
#include "invoicekit/documents/TdmCommissionFactura.h"

#include "invoicekit/FlatPrint.h"
#include "invoicekit/documents/TFactura_Exl_rep.h"

#include "core/Error.h"
#include "core/TextUtils.h"
#include "db/Package.h"
#include "db/Query.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include <charconv>
#include <cstdio>

namespace invoicekit {

namespace {

// A setting made only of spaces counts as not filled in.
bool isBlank(const std::string& text) {
    return core::trim(text).empty();
}

}  // namespace

TdmCommissionFactura::TdmCommissionFactura(QObject* owner)
    : TInvoiceForms(owner, FacturaConventions(), FacturaLayout()) {
    setObjectName("TdmCommissionFactura");
    report().SetTemplate(kTemplateWorkbook);
    report().TemplSheet = "Factura";
}

TdmCommissionFactura::~TdmCommissionFactura() = default;

void* TdmCommissionFactura::interfaceOf(const char* iid) {
    if (sameIid(iid, ICommissionFactura::IID)) return static_cast<ICommissionFactura*>(this);
    return TInvoiceForms::interfaceOf(iid);
}

// The price stands in the line row of the form, 22 in form 2 and 20 otherwise, the same rows in
// which BeforeBuild writes dashes.
std::string TdmCommissionFactura::SetPriceCell() {
    return Form() == 2 ? "F22" : "D20";
}

bool TdmCommissionFactura::SaveAs(const char* ext, const char* fileName, std::string& savedName,
                                  bool append) {
    // Cleared before the check below, so that a refused save does not leave an earlier name with
    // the caller.
    savedName.clear();
    // An invoice without commission lines has no number: nothing is written.
    if (FDS()->isEmpty()) return false;
    return TInvoiceForms::SaveAs(ext, fileName, savedName, append);
}

// Changes a copy of the firm parameters and hands it back as a whole. If the view has no row for
// the issuer, the consignor set before stays.
void TdmCommissionFactura::takeIssuerAsConsignor(std::int64_t issuer) {
    sFirmParams firm = GetFirmParams();
    db::Query query(Session());
    query.setSql(
        "SELECT v.name_for_report AS firm_name, v.adress AS firm_addr "
        "FROM &shema.V_EMITENT v WHERE v.id = :p_emitent");
    query.setSchema(Schema());
    query.setParam("p_emitent", core::Variant(issuer));
    query.open();
    if (!query.rows().empty()) {
        firm.GoodsSenderName = textOf(query.rows().row(0)[0]);
        firm.GoodsSenderAddress = textOf(query.rows().row(0)[1]);
    }
    SetFirmParams(firm);
}

// The parameter module is fetched once and kept, while the values are read again on each call.
void TdmCommissionFactura::readSettings() {
    if (!paramDM_ && !framework::GetParamDMInterface(paramDM_, Session(), Schema()))
        throw core::Error(core::ErrorCategory::Internal,
                          "TdmCommissionFactura: the settings of the commission invoice are read "
                          "through the parameter module of Pickerlib.so, which could not be had");
    framework::IParamDM& params = *paramDM_.get();
    const auto flag = [&](const char* name) {
        const core::Variant value = params.SrvParamValues(name);
        // A setting that is NULL counts as switched off.
        return !value.isNull() && value.toBool();
    };
    const auto text = [&](const char* name) { return textOf(params.SrvParamValues(name)); };
    sCommissionParams c;
    c.Enabled = flag("FACT_SETTINGS&Commis_Enabled");
    c.ENumber = flag("FACT_SETTINGS&Commis_ENumber");
    c.ManagerFIO = text("FACT_SETTINGS&Commis_ManagerFIO");
    c.BuhFIO = text("FACT_SETTINGS&Commis_BuhFIO");
    c.ManagerProxy = text("FACT_SETTINGS&Commis_ManagerProxy");
    c.BuhProxy = text("FACT_SETTINGS&Commis_BuhProxy");
    c.SellerName = text("FACT_SETTINGS&Commis_SellerName");
    c.SellerAdr = text("FACT_SETTINGS&Commis_SellerAdr");
    c.SellerINN = text("FACT_SETTINGS&Commis_SellerINN");
    c.SellerKPP = text("FACT_SETTINGS&Commis_SellerKPP");
    // Assigned only after all values are read, so a read that throws leaves the earlier settings
    // whole.
    commission_ = c;
}

// The set of service ids is rebuilt from the server on each call. If the server returns none, all
// lines are deleted and PrepareReport ends early.
void TdmCommissionFactura::keepCommissionLines() {
    commissionServices_.clear();
    db::Package bglPack(Session(), nullptr, "opBGLPACK", Schema() + ".BGLPACK");
    const db::RowSet services = bglPack.execCursor("GET_ZIV_COMMISSION_SERVICE");
    for (std::size_t i = 0; i < services.size(); ++i)
        if (!services.row(i)[0].isNull()) commissionServices_.insert(services.row(i)[0].toInt64());
    data::MemTable& fds = *FDS();
    fds.first();
    while (!fds.eof()) {
        const std::string service = core::trim(textOf(fds.fieldByName("ID_USLUGI").value()));
        std::int64_t id = 0;
        const auto [end, error] =
            std::from_chars(service.data(), service.data() + service.size(), id);
        // The whole text must be a number: "125" passes, "125a" stops before its end, and an empty
        // text is an error. Lines with such ids are deleted.
        const bool number = error == std::errc() && end == service.data() + service.size();
        // Deleting a row already brings the following one under the cursor, so next() is called
        // only for a line that is kept; calling it after a deletion too would skip a row.
        if (number && commissionServices_.count(id))
            fds.next();
        else
            fds.deleteRecord();
    }
    fds.first();
}

void TdmCommissionFactura::PrepareReport() {
    if (!ParamSession())
        throw core::Error(core::ErrorCategory::Internal,
                          "TdmCommissionFactura: the issuer and branch need the parameter session");
    db::Package paramPack(ParamSession(), nullptr, "opParamPack", ParamSchema() + ".PARAM_PACK");
    const core::Variant issuerValue = paramPack.variable("EMITENT");
    const core::Variant branchValue = paramPack.variable("FILIAL");
    // A NULL issuer or branch becomes 0 and appears as zeros in the number.
    const std::int64_t issuer = issuerValue.isNull() ? 0 : issuerValue.toInt64();
    const std::int64_t branch = branchValue.isNull() ? 0 : branchValue.toInt64();
    // Must precede the base's preparation, so that the base finds the issuer among the firm
    // parameters.
    takeIssuerAsConsignor(issuer);
    TInvoiceForms::PrepareReport();
    readSettings();
    keepCommissionLines();
    // Has to stay ahead of the counter call below, or an empty document would use up a number.
    if (FDS()->isEmpty()) return;
    db::Package bglPack(Session(), nullptr, "opBGLPACK", Schema() + ".BGLPACK");
    const core::Variant counter = bglPack.execFunc("GET_FACTURA_COMMISION");
    char number[64];
    // The issuer is padded to four digits and the branch to two, and longer values are not cut:
    // issuer 12, branch 3 and counter 45 give "Э001203-45". The buffer fits the extreme case
    // exactly: two bytes for the letter in UTF-8, three numbers of 20 characters, the dash and the
    // terminator make 64.
    std::snprintf(number, sizeof number, "Э%.4lld%.2lld-%lld", static_cast<long long>(issuer),
                  static_cast<long long>(branch),
                  static_cast<long long>(counter.isNull() ? 0 : counter.toInt64()));
    sFactParams p = GetFactParams();
    p.FactNum = number;
    SetFactParams(p);
    // Lines were deleted after the base had prepared, so the totals must be formed again from
    // those left.
    SetTotalsFromLines();
    // Form 0 takes the number and the totals but none of the dictionary values below; BeforeBuild
    // leaves it alone as well.
    if (Form() == 0) return;
    const sCommissionParams& c = commission_;
    SetDictValue("FactNum", p.FactNum);
    const std::pair<const char*, const std::string*> seller[] = {{"SellerName", &c.SellerName},
                                                                 {"SellerAddress", &c.SellerAdr},
                                                                 {"SellerINN", &c.SellerINN},
                                                                 {"SellerKPP", &c.SellerKPP}};
    // A blank setting keeps the seller's value that the dictionary already has.
    for (const auto& [name, value] : seller)
        if (!isBlank(*value)) SetDictValue(name, *value);
    SetDictValue("Manager", NameOrSignLine(c.ManagerFIO));
    // With an electronic signature only the manager's name remains: the accountant's name and both
    // proxy texts are emptied.
    SetDictValue("Mainbuh", c.ENumber ? std::string() : NameOrSignLine(c.BuhFIO));
    for (const char* name : {"Mgr_JobTitle", "MB_JobTitle", "ProxyMName", "ProxyAName"})
        SetDictValue(name, "");
    SetDictValue("ManagerByProxy", c.ENumber ? std::string() : c.ManagerProxy);
    SetDictValue("AccountantByProxy", c.ENumber ? std::string() : c.BuhProxy);
    if (c.ENumber) SetDictValue("ENumber", "Электронная подпись");
}

// The prepayment kind is tested first, so the package is asked only for kind 2. A NULL mark counts
// as no.
bool TdmCommissionFactura::invoicesServices() {
    if (GetIsPrepayment() != 2) return false;
    db::Package paramPack(Session(), nullptr, "opPARAM_PACK", Schema() + ".PARAM_PACK");
    const core::Variant service = paramPack.variable("INVOICE_SERVICE");
    return !service.isNull() && service.toInt64() != 0;
}

void TdmCommissionFactura::BeforeBuild(reportengine::TEXLReport& sender) {
    if (Form() == 0) return;
    const sFirmParams f = GetFirmParams();
    // Written first because the dashes below may replace it; the other order would bring the
    // consignor back.
    SetCellValuesOf(
        sender, "A10", false,
        {"Грузоотправитель и его адрес: " + f.GoodsSenderName + ", " + f.GoodsSenderAddress});
    const bool services = invoicesServices();
    if (GetFactParams().HideGoodsSellerResolver || services) {
        SetCellValuesOf(sender, "A10", false, {"Грузоотправитель и его адрес: -----"});
        SetCellValuesOf(sender, "A11", false, {"Грузополучатель и его адрес: -----"});
    }
    // Form 1 ends here, so the signature cells further down are cleared only in the other layout.
    if (Form() == 1) {
        if (services)
            for (const char* cell : {"B20", "C20", "D20"})
                SetCellValuesOf(sender, cell, false, {kDashes});
        return;
    }
    if (services)
        for (const char* cell : {"B22", "C22", "D22", "E22", "F22"})
            SetCellValuesOf(sender, cell, false, {kDashes});
    if (!commission_.ENumber) return;
    // Signed electronically: no handwritten signatures, no line to sign on.
    for (sheet::Worksheet* s : {sender.TemplateSheet(), sender.ReportSheet()}) {
        // Either sheet may be absent at this point; the one that exists is still changed.
        if (!s) continue;
        for (const char* cell : {"G25", "J25", "K25", "J26", "K26", "A27", "H27", "I27"})
            s->clearContents(sheet::Range::parse(cell));
        s->setBorder(sheet::Range::parse("J25"), sheet::Worksheet::Edge::All, {});
    }
}

}  // namespace invoicekit
