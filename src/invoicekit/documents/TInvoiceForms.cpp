/*
 * Holds what the invoice-like documents share: choosing the form by date, fitting the bands to it,
 * and filling the rows of additional signatories. PrepareReport stores the form number first, and
 * the band, currency and signatory steps read it from there. The session and schema must be bound
 * before a build, since the form number and the signatories both come from the database. Derived
 * classes supply the sheet name, the widest column and the group numbers through the layout.
 */
#include "invoicekit/documents/TInvoiceForms.h"

#include "reportengine/EXLOperation.h"

#include "core/Error.h"
#include "core/TextUtils.h"
#include "sheet/Worksheet.h"

#include <algorithm>

namespace invoicekit {

TInvoiceForms::TInvoiceForms(QObject* owner, SheetConventions conventions, InvoiceFormLayout layout)
    : TSheetDocument(owner, std::move(conventions)),
      layout_(std::move(layout)),
      bglPack_(nullptr, &components_, "opBGLPACK", "XXX.BGLPACK") {}

void TInvoiceForms::InitDataModule() {
    TSheetDocument::InitDataModule();
    signatories_.setName("cdsAdditionalSignatories");
    // The order matters: FillAdditionalSignatories appends rows by position, four manager values
    // and then four accountant values.
    for (const char* name :
         {"ManagerFIO", "ManagerPosition", "ManagerSign", "ManagerGround", "AccountantFIO",
          "AccountantPosition", "AccountantSign", "AccountantGround"})
        signatories_.addFieldDef({name, data::FieldType::String, 150});
    signatories_.createDataSet();
    RegisterDataSet("cdsAdditionalSignatories", &signatories_);
}

// The pointer is kept for reading the signatories and also passed to the component list that
// bglPack_ was constructed with.
void TInvoiceForms::BindSession(db::Session* session) {
    session_ = session;
    db::setSession(components_, session);
}

void TInvoiceForms::BindSchema(const char* schema) {
    const std::string name = schema ? schema : "";
    // A refused name changes neither the packages nor schema_, so both keep using the same schema.
    if (!AcceptSchema(name)) return;
    db::setShema(components_, name);
    schema_ = name;
}

// Asks the database on every call, by the invoice date. A null answer counts as form 0, which
// leads to the sheet name ending in "0".
int TInvoiceForms::GetFormVersion() {
    const core::Variant form =
        bglPack_.execFunc("GET_FACTURA_FORM_ON_DATE", {core::Variant(GetFactParams().FactDate)});
    return form.isNull() ? 0 : int(form.toInt64());
}

std::string TInvoiceForms::GetSheetName() {
    const int form = GetFormVersion();
    return form == 2 ? layout_.sheet : layout_.sheet + std::to_string(form);
}

std::string TInvoiceForms::GetCurrencyName() {
    const std::string own = GetFactParams().FactCurrencyName;
    if (!own.empty()) return own;
    // form_ is the form of the latest PrepareReport, so this default follows the build and not a
    // date changed since.
    return form_ == 2 ? "Российский рубль, 643" : "рубль";
}

void TInvoiceForms::PrepareReport() {
    // Must be set before the base preparation, because SetupBands runs inside it and chooses the
    // ranges by form_.
    form_ = GetFormVersion();
    report().TemplSheet = GetSheetName();
    TSheetDocument::PrepareReport();
    FillAdditionalSignatories();
    // Only a commission invoice signed electronically says so.
    SetDictValue("ENumber", "");
    const sFactParams p = GetFactParams();
    if (!p.ShowManagerInFact) SetDictValue("MGR_JOBTITLE", "");
    if (form_ != 0) {
        const sFirmParams f = GetFirmParams();
        // Trimming only decides which name is used: an invoice name of blanks gives way to
        // SellerName, any other is printed untrimmed.
        SetDictValue("SellerName",
                     core::trim(f.SellerNameInvoice).empty() ? f.SellerName : f.SellerNameInvoice);
    }
    // The same condition lengthens the footer in SetupBands. In forms 1 and 2 the signatory row,
    // 34 or 37, lies inside the footer only then.
    if (p.UseAdditionalSignatories && SignatoryRowsInForm(form_))
        SetupSignatoryRows(
            {{form_ == 2 ? "A37:" + layout_.wideColumn + "37" : "A34:K34", &signatories_}});
}

void TInvoiceForms::FillAdditionalSignatories() {
    // Read on the document's own session, the one every other read of the build uses.
    signatories_.emptyDataSet();
    // PrepareReport calls this on every build, so a session is required even when
    // UseAdditionalSignatories is off.
    if (!session_)
        throw core::Error(core::ErrorCategory::Internal,
                          GetName() + ": the additional signatories need the document's session");
    const std::vector<Signatory> managers = ReadAdditionalSignatories(*session_, schema_, 1);
    const std::vector<Signatory> accountants = ReadAdditionalSignatories(*session_, schema_, 2);
    // Makes the four cells of one person. A missing person, or one with neither name nor position,
    // gives four empty texts, so no signature line is printed for nobody. A position alone still
    // gets the line, with "//" for the name and "()" if the ground is null too.
    const auto side = [](const Signatory* s, const char* signLine) {
        std::vector<core::Variant> four(4, core::Variant(std::string()));
        if (!s) return four;
        four[1] = s->position.isNull() ? std::string() : s->position.toString();
        if (s->fio.isNull() && s->position.isNull()) return four;
        four[0] = "/" + (s->fio.isNull() ? std::string() : s->fio.toString()) + "/";
        four[2] = std::string(signLine);
        four[3] = "(" + (s->ground.isNull() ? std::string() : s->ground.toString()) + ")";
        return four;
    };
    // Managers and accountants are paired by position and the shorter list is filled up with
    // blanks: three managers and one accountant make three rows, the last two with an empty
    // accountant side.
    for (std::size_t i = 0; i < std::max(managers.size(), accountants.size()); ++i) {
        std::vector<core::Variant> row =
            side(i < managers.size() ? &managers[i] : nullptr, "__________");
        const std::vector<core::Variant> accountant =
            side(i < accountants.size() ? &accountants[i] : nullptr, "___________");
        row.insert(row.end(), accountant.begin(), accountant.end());
        signatories_.appendRecord(row);
    }
    // Puts the cursor back on the first pair for whoever reads the rows next.
    signatories_.first();
}

// Form 0 keeps the designed bands, with or without groups. For the others the ranges depend on the
// form, on the signatories and on the grouping.
void TInvoiceForms::SetupBands(bool byGroup) {
    if (form_ == 0) return;
    const bool signatories = GetFactParams().UseAdditionalSignatories && SignatoryRowsInForm(form_);
    const bool wide = form_ == 2;
    const std::string right = wide ? layout_.wideColumn : "K";
    const auto range = [&](int first, int last) {
        return "A" + std::to_string(first) + ":" + right + std::to_string(last);
    };
    const std::string header = "GroupHeader" + std::to_string(layout_.groupHeader);
    const std::string footer = "GroupFooter" + std::to_string(layout_.groupFooter);
    if (wide) {
        SetBandRange("Title", range(1, 1));
        SetBandRange("MasterData", range(22, 22));
    }
    // Each form's rows: the header's last, the footer's first and last (longer with the
    // signatories), the row closing a client.
    const int headerLast = wide ? 21 : 19;
    const int footerFirst = wide ? 23 : 21;
    // Signatories add four rows in either form: the footer runs from 23 to 38 instead of 34 in
    // form 2, and from 21 to 35 instead of 31 in form 1.
    const int footerLast = signatories ? (wide ? 38 : 35) : (wide ? 34 : 31);
    const int clientRow = wide ? 39 : 36;
    if (byGroup) {
        SetBandRange("GroupHeader1", range(1, 1));
        SetBandRange(header, range(2, headerLast));
        // The footer's full name joins both numbers; with groups 3 and 4 it is "GroupFooter3 -
        // GH4".
        SetBandRange(GetGroupFooterNameOf(layout_.groupFooter, layout_.groupHeader),
                     range(footerFirst, footerLast));
        SetBandRange("GroupFooter1 - GH1", range(clientRow, clientRow));
        return;
    }
    // The header goes before its footer, which then loses the " - GH" part of its name.
    DeleteBand(header);
    DeleteBand(footer);
    // Form 2 without signatories starts its header below the title row.
    SetBandRange("GroupHeader1", range(wide && !signatories ? 2 : 1, headerLast));
    SetBandRange("GroupFooter1 - GH1", range(footerFirst, footerLast));
}

// Sums the flat rows by index, so the cursor stays where it is. Lines of 118 and 236 with VAT of
// 18 and 36 give S5b 54, S4 354 and S5a 300. Null values are left out of the sums.
void TInvoiceForms::SetTotalsFromLines() {
    double s4 = 0, s5b = 0;
    bool anyVat = false;
    data::MemTable& fds = *FDS();
    const int vatField = fds.fieldByName("s5bItemFloat").index();
    const int sumField = fds.fieldByName("SUMPRICE9").index();
    for (int row = 0; row < fds.recordCount(); ++row) {
        const core::Variant vat = fds.valueAt(row, vatField);
        const core::Variant sum = fds.valueAt(row, sumField);
        if (!vat.isNull()) {
            anyVat = true;
            s5b += vat.toDouble();
        }
        if (!sum.isNull()) s4 += sum.toDouble();
    }
    // When no row has a VAT amount, the three totals keep the values they had. A VAT of 0 counts
    // as an amount and does set them.
    if (anyVat) {
        SetS5b(s5b);
        SetS4(s4);
        SetS5a(s4 - s5b);
    }
}

void TInvoiceForms::FormatCell(reportengine::TEXLReportBand& band, int rowInTemplate,
                               int rowInReport, int column, sheet::Worksheet& report) {
    TSheetDocument::FormatCell(band, rowInTemplate, rowInReport, column, report);
    // Acts on one column only, so the row is handled once, after the base has done its own
    // formatting.
    if (column != 2 || rowInTemplate != 13) return;
    // A blank second line of the consignee is hidden, else fitted.
    if (core::trim(report.displayText(rowInReport, 2)).empty())
        report.setRowHeight(rowInReport, 0);
    else
        reportengine::AutoFitMergedRowHeight(report, "B", std::to_string(rowInReport));
}

}  // namespace invoicekit
