/*
 * Prints an invoice on one of two sheets, the detailed one when PriceGroup is on and the plain one
 * otherwise. That switch also decides the bands, the price cell and the formatted cells, because
 * the line row is 21 on the detailed sheet and 20 on the plain one; these places must change
 * together. PrepareReport fills the dictionary and works out two column shifts. SetCellValue uses
 * the shifts to number the column placeholders, and EXLReportAfterBuild hides the optional columns
 * that are switched off.
 */
#include "invoicekit/documents/TdmInvoiceUkr_EXL.h"

#include "core/Format.h"
#include "core/Rounding.h"
#include "core/TextUtils.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

namespace invoicekit {

namespace {

using BT = reportengine::TEXLReportBandType;

const char* const kUkrainianInvoiceDay = "dd.mm.yyyy";

// A header's number and its level differ here: ID_group has number 3 at level 2, and ID_USLUGI
// number 4 at level 3. The band names used in SetupBands therefore pair GroupFooter2 with GH3 and
// GroupFooter3 with GH4.
SheetConventions ukrainianInvoiceConventions() {
    SheetConventions c;
    c.bands = {{BT::Title, "Q1:Q1"},
               {BT::GroupHeader, "A1:O1", 1, "ID_CLIENT", 1},
               {BT::GroupHeader, "A2:O19", 3, "ID_group", 2},
               {BT::GroupHeader, "A20:O20", 4, "ID_USLUGI", 3},
               {BT::MasterData, "A21:O21"},
               {BT::GroupFooter, "A22:O22", 3},
               {BT::GroupFooter, "A23:O36", 2},
               {BT::GroupFooter, "A23:O36", 1}};
    c.numberingRow = 19;
    c.fits = {{8, {17}, "H"}};
    c.closingFooter = "GroupFooter1 - GH1";
    c.closingFooterByGroup = "GroupFooter2 - GH3";
    c.fitColumn = "H";
    return c;
}

// Every `placeholder` in the value, found in `anyCase` or exactly, replaced by the number.
void replaceColumn(core::Variant& value, const std::string& placeholder, int number, bool anyCase) {
    if (value.isNull()) return;
    if (anyCase) {
        TSheetDocument::ReplacePlaceholder(value, placeholder, number);
        return;
    }
    std::string text = value.toString();
    bool found = false;
    // The search resumes where the number was put in. Digits cannot begin a placeholder, so the
    // loop moves on and ends.
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at)) {
        text.replace(at, placeholder.size(), std::to_string(number));
        found = true;
    }
    // The value is rewritten only after a hit, so that numeric cells without a placeholder do not
    // turn into text.
    if (found) value = core::Variant(text);
}

}  // namespace

TdmInvoiceUkr_EXL::TdmInvoiceUkr_EXL(QObject* owner)
    : TSheetDocument(owner, ukrainianInvoiceConventions()) {
    setObjectName("TdmInvoiceUkr_EXL");
    report().SetTemplate(kTemplateWorkbook);
    report().TemplSheet = "InvoiceUkrDetail";
}

// Both fields are calculated ones: nothing is stored in them, and FDSCalcFields sets them for each
// row.
void TdmInvoiceUkr_EXL::InitDataModule() {
    TSheetDocument::InitDataModule();
    for (data::FieldDef def : {data::FieldDef{"UKR_InvoiceDate", data::FieldType::String, 30},
                               data::FieldDef{"UKR_PriceWithVat", data::FieldType::Float}}) {
        def.kind = data::FieldKind::Calculated;
        FDS()->addFieldDef(def);
    }
}

void* TdmInvoiceUkr_EXL::interfaceOf(const char* iid) {
    if (sameIid(iid, IInvoiceUkr::IID)) return static_cast<IInvoiceUkr*>(this);
    return TSheetDocument::interfaceOf(iid);
}

// Must name the row that SetupBands gives to MasterData.
std::string TdmInvoiceUkr_EXL::SetPriceCell() {
    return GetFactParams().PriceGroup ? "H21" : "H20";
}

// A blank name gives 16 spaces and a no-break space, written as its two UTF-8 bytes, so the result
// is not made of ordinary spaces alone.
std::string TdmInvoiceUkr_EXL::NameOrShortSignLine(const std::string& name) {
    return core::trim(name).empty() ? std::string(16, ' ') + "\xC2\xA0" : name;
}

void TdmInvoiceUkr_EXL::PrepareReport() {
    const sFactParams p = GetFactParams();
    // The sheet is chosen anew for each preparation, since PriceGroup may have changed after the
    // constructor set the detailed one.
    report().TemplSheet = p.PriceGroup ? "InvoiceUkrDetail" : "InvoiceUkr";
    TSheetDocument::PrepareReport();
    const sFirmParams f = GetFirmParams();
    SetDictValue("FactDate",
                 core::FormatDateTime(kUkrainianInvoiceDay, p.FactDate, report().Locale()));
    // Plain, without the labels the base puts before the telephone and fax.
    SetDictValue("SellerTEL", f.SellerTEL);
    SetDictValue("SellerFax", f.SellerFax);
    SetDictValue("SellerBank_Name", f.SellerBank_Name);
    SetDictValue("SellerSett_Acc", f.SellerSett_Acc);
    SetDictValue("SellerBIK", f.SellerBIK);
    SetDictValue("ManagerJob", f.MGR_JOBTITLE);
    SetDictValue("BuhJob", f.MB_JOBTITLE);
    SetDictValue("GoodsReleasorName", NameOrShortSignLine(f.GoodsReleasorName));
    SetDictValue("WithoutVat", p.UKR_ShowPriceWithVat ? "(без ПДВ)" : "");
    // The shifts count the optional columns that are shown: two for J and K, one for L, the same
    // columns that EXLReportAfterBuild hides.
    vatColumnShift_ = p.UKR_ShowVatColumn ? 2 : 0;
    priceColumnShift_ = p.UKR_ShowPriceWithVat ? 1 : 0;
}

void TdmInvoiceUkr_EXL::SetupBands(bool byGroup) {
    const bool detail = GetFactParams().PriceGroup;
    if (byGroup) {
        SetBandRange("GroupHeader1", "A1:O1");
        SetBandRange("GroupHeader3", "A2:O19");
    } else {
        // With one level the group's bands go, and its header rows 2 to 19 join the client's
        // header.
        DeleteBand("GroupHeader3");
        DeleteBand("GroupFooter2");
        SetBandRange("GroupHeader1", "A1:O19");
    }
    if (detail) {
        SetBandRange("MasterData", "A21:O21");
        if (byGroup) {
            SetBandRange("GroupFooter2 - GH3", "A23:O35");
            SetBandRange("GroupFooter3 - GH4", "A35:O36");
            SetBandRange("GroupFooter1 - GH1", "A35:O36");
        } else {
            SetBandRange("GroupFooter1 - GH1", "A23:O36");
        }
        return;
    }
    // Without pricing by groups the lines are not grouped by service: the service's header
    // would stand on the lines' own row 20.
    DeleteBand("GroupHeader4");
    DeleteBand("GroupFooter3");
    // On the plain sheet the remaining bands cover rows 1 to 34 once each: 1, 2-19, 20, 21-33 and
    // 34 by group, or 1-19, 20 and 21-34 without.
    SetBandRange("MasterData", "A20:O20");
    if (byGroup) {
        SetBandRange("GroupFooter2 - GH3", "A21:O33");
        SetBandRange("GroupFooter1 - GH1", "A34:O34");
    } else {
        SetBandRange("GroupFooter1 - GH1", "A21:O34");
    }
}

void TdmInvoiceUkr_EXL::FDSCalcFields(data::DataSet& fds) {
    TSheetDocument::FDSCalcFields(fds);
    const sFactParams p = GetFactParams();
    const core::FormatSettings& locale = report().Locale();
    std::string shown;
    if (p.UKR_UseInterval) {
        // Each end of the interval falls back separately: a line with only a start date takes its
        // end from GetDt2().
        const auto day = [&](const char* field, core::DateTime otherwise) {
            const core::Variant value = fds.fieldByName(field).value();
            return core::FormatDateTime(
                kUkrainianInvoiceDay, value.isNull() ? otherwise : core::DateTime(value.toDouble()),
                locale);
        };
        shown = day("StartDate", GetDt1()) + "-" + day("FinishDate", GetDt2());
    } else {
        shown = core::FormatDateTime(kUkrainianInvoiceDay, p.FactDate, locale);
    }
    fds.fieldByName("UKR_InvoiceDate").setValue(shown);
    // A line without quantity has no price with VAT: left empty rather than divided by 0.
    const core::Variant amount = fds.fieldByName("AMOUNT").value();
    // The price is worked back from the line's sum, not read from a price field: 240 over 2 units
    // gives 120. A NULL sum leaves it empty as well.
    const core::Variant sum = fds.fieldByName("SUMPRICE9").value();
    if (!amount.isNull() && amount.toDouble() != 0 && !sum.isNull())
        fds.fieldByName("UKR_PriceWithVat")
            .setValue(core::roundMoney(sum.toDouble() / amount.toDouble()));  // as it is stated
}

void TdmInvoiceUkr_EXL::BeforeBuild(reportengine::TEXLReport& sender) {
    sheet::Worksheet* templ = sender.TemplateSheet();
    if (!templ) return;
    const bool detail = GetFactParams().PriceGroup;
    // The price format of the build's own copy of the template (the shipped workbook is never
    // written): the price cell itself is formatted by the engine.
    const std::string format = "#,##0." + std::string(std::size_t(std::max(Precision(), 0)), '0');
    // At precision 2 the format above is "#,##0.00". A negative precision is raised to 0 first,
    // because cast to an unsigned size it would ask for an enormous string. The detailed cells are
    // the plain ones moved down by one row.
    static const char* const kPlainCells[] = {"H21", "L20", "L21"};
    static const char* const kDetailCells[] = {"H22", "L21", "L22"};
    for (const char* cell : detail ? kDetailCells : kPlainCells)
        templ->setNumberFormat(sheet::Range::parse(cell), format);
    // Height 0 hides the row without removing it, so the rows below keep their numbers and the
    // band ranges still fit.
    if (!GetFactParams().UKR_ShowVatInWords) templ->setRowHeight(detail ? 25 : 23, 0);
}

void TdmInvoiceUkr_EXL::SetCellValue(reportengine::TEXLReportBand& band, int rowInTemplate,
                                     int rowInReport, int column, core::Variant& value) {
    TSheetDocument::SetCellValue(band, rowInTemplate, rowInReport, column, value);
    // With both options shown, COL9: becomes 2 + 7 = 9 and COL10: becomes 2 + 1 + 7 = 10. With
    // only the VAT columns both give 9, and with neither both give 7.
    replaceColumn(value, "COL9:", vatColumnShift_ + 7, true);
    // Only in exactly this case, as the sheets have always written it.
    replaceColumn(value, "COL10:", vatColumnShift_ + priceColumnShift_ + 7, false);
}

void TdmInvoiceUkr_EXL::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                            sheet::Worksheet& report, int rowCount, int colCount) {
    const sFactParams p = GetFactParams();
    // Columns get width 0 instead of being deleted, so cell addresses to their right stay valid.
    // This happens before the base's own final step, which then finds the final widths.
    if (!p.UKR_ShowVatColumn)
        for (const char* column : {"J", "K"}) report.setColumnWidth(sheet::columnNumber(column), 0);
    if (!p.UKR_ShowPriceWithVat) report.setColumnWidth(sheet::columnNumber("L"), 0);
    TSheetDocument::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace invoicekit
