/*
 * Prints an invoice through the shared form logic of TInvoiceForms and can write the same flat
 * rows to a dBase table. A build lets the base choose the form and the bands, rewrites some
 * template cells in BeforeBuild, and finally sets the totals from the lines. SaveAs and SaveAsEx
 * share one column list, which they shorten before writing. The session and schema bound through
 * the base also serve the parameter package used here for service codes.
 */
#include "invoicekit/documents/TFactura_Exl_rep.h"

#include "invoicekit/FlatPrint.h"

#include "reportengine/EXLOperation.h"

#include "core/Error.h"
#include "core/FileNames.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TextUtils.h"
#include "db/Session.h"
#include "sheet/Worksheet.h"

#include <algorithm>
#include <filesystem>

namespace invoicekit {

namespace {

using reportengine::TEXLReportBandType;
using BT = TEXLReportBandType;

}  // namespace

// Form 0 prints with these ranges as they stand, because TInvoiceForms::SetupBands returns early
// for it; the other forms have their ranges set again there. Group 4 is the header and group 3 its
// footer, which must agree with the numbers in FacturaLayout.
SheetConventions FacturaConventions() {
    SheetConventions c;
    c.bands = {{BT::Title, "A1:K1"},
               {BT::GroupHeader, "A2:K19", 4, "ID_group", 3},
               {BT::MasterData, "A20:K20"},
               {BT::GroupFooter, "A21:K31", 3},
               {BT::GroupHeader, "A22:K22", 1, "ID_CLIENT", 1},
               {BT::GroupFooter, "A33:K33", 1}};
    c.fits = {{1, {7, 8, 10, 11, 14, 15}, "A"}, {2, {12}, "B"}};
    c.closingFooter = "GroupFooter1 - GH1";
    c.closingFooterByGroup = "GroupFooter3 - GH4";
    c.fitColumn = "D";
    return c;
}

namespace {

// Width 18 with 9 decimals. The date columns use this type too, since WriteDbf stores dates as
// serial numbers.
dbase::FieldDef dbfNumber(const char* name) {
    return {name, dbase::FieldType::Numeric, 18, 9};
}
dbase::FieldDef dbfText(const char* name, int width) {
    return dbase::FieldDef::text(name, width);
}

// WriteDbf picks each value by these names. A column added here needs a branch there as well: a
// name without one adds no value, and the values after it would move one column to the left.
std::vector<dbase::FieldDef> allDbfColumns() {
    return {dbfNumber("DT1"),        dbfNumber("DT2"),           dbfText("FACTNUM", 30),
            dbfNumber("DATEOFDOC"),  dbfText("CLIENTNAME", 100), dbfText("SENDERNAME", 100),
            dbfText("DOGOVOR", 100), dbfText("USLNAME", 50),     dbfNumber("AMOUNT"),
            dbfNumber("PRICE"),      dbfNumber("S5AITEM"),       dbfNumber("S5BITEM"),
            dbfNumber("ITOG"),       dbfNumber("NDS"),           dbfText("INN", 30),
            dbfText("KPP", 100),     dbfNumber("SUM_PAY"),       dbfText("SRV_CODE", 10)};
}

}  // namespace

TFactura_Exl_rep::TFactura_Exl_rep(QObject* owner)
    : TInvoiceForms(owner, FacturaConventions(), FacturaLayout()),
      paramPack_(nullptr, &Components(), "opPARAM_PACK", "XXX.PARAM_PACK"),
      dbfColumns_(allDbfColumns()) {
    setObjectName("TFactura_Exl_rep");
    report().SetTemplate(kTemplateWorkbook);
    report().TemplSheet = "Factura";
}

TFactura_Exl_rep::~TFactura_Exl_rep() = default;

void* TFactura_Exl_rep::interfaceOf(const char* iid) {
    if (sameIid(iid, IFactura::IID)) return static_cast<IFactura*>(this);
    return TInvoiceForms::interfaceOf(iid);
}

std::string TFactura_Exl_rep::SetPriceCell() {
    // Form 2 has its line row at 22 of the template, the other forms at 20.
    return Form() == 2 ? "F22" : "D20";
}

std::string TFactura_Exl_rep::GetServiceCode(const core::Variant& serviceId) {
    const core::Variant code = paramPack_.execFunc("GET_SERVICE_CODE", {serviceId});
    if (code.isNull()) return {};
    // The code as a whole number of at least ten digits.
    std::string digits = std::to_string(code.toInt64());
    // The sign is taken off while padding, so the zeros land behind it: 123 becomes "0000000123"
    // and -123 becomes "-0000000123". A code longer than ten digits is kept whole.
    const bool negative = !digits.empty() && digits[0] == '-';
    if (negative) digits.erase(0, 1);
    if (digits.size() < 10) digits.insert(0, 10 - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

// True only for prepayment kind 2 with a package variable that is neither null nor 0. For the
// other kinds the database is not asked.
bool TFactura_Exl_rep::invoicesServices() {
    if (GetIsPrepayment() != 2) return false;
    const core::Variant service = paramPack_.variable("INVOICE_SERVICE");
    return !service.isNull() && service.toInt64() != 0;
}

void TFactura_Exl_rep::PrepareReport() {
    TInvoiceForms::PrepareReport();
    // Comes last, so the sums of the lines replace totals set during the base preparation.
    SetTotalsFromLines();
}

void TFactura_Exl_rep::BeforeBuild(reportengine::TEXLReport& sender) {
    if (Form() == 0) return;
    const sFactParams p = GetFactParams();
    const sFirmParams f = GetFirmParams();
    // The sender is given as the seller itself when both names match exactly, unless the
    // parameters of a client group are in use.
    if (!(p.ClientByGroup && p.UseGrpParams) && f.SellerName == f.GoodsSenderName)
        SetCellValuesOf(sender, "A10", false, {"Грузоотправитель и его адрес: он же"});
    const bool services = invoicesServices();
    // Runs after the step above on purpose: when both apply, the dashes overwrite the text just
    // put into A10.
    if (p.HideGoodsSellerResolver || services) {
        SetCellValuesOf(sender, "A10", false, {"Грузоотправитель и его адрес: -----"});
        SetCellValuesOf(sender, "A11", false, {"Грузополучатель и его адрес: -----"});
    }
    if (!services) return;
    // The goods columns of the line row, which is row 22 in form 2 and row 20 otherwise; form 2
    // has two more of them.
    const std::vector<const char*> cells =
        Form() == 2 ? std::vector<const char*>{"B22", "C22", "D22", "E22", "F22"}
                    : std::vector<const char*>{"B20", "C20", "D20"};
    for (const char* cell : cells) SetCellValuesOf(sender, cell, false, {kDashes});
}

void TFactura_Exl_rep::dropColumn(const char* name) {
    std::erase_if(dbfColumns_, [&](const dbase::FieldDef& f) { return f.name == name; });
}

// The two columns go whatever the extension is, so a later SaveAsEx on the same object cannot
// write them even when asked to.
bool TFactura_Exl_rep::SaveAs(const char* ext, const char* fileName, std::string& savedName,
                              bool append) {
    savedName.clear();
    dropColumn("SRV_CODE");
    dropColumn("SUM_PAY");
    return SaveAsEx(ext, fileName, false, false, savedName, append);
}

bool TFactura_Exl_rep::SaveAsEx(const char* ext, const char* fileName, bool withSrvCode,
                                bool withSumPay, std::string& savedName, bool append) {
    savedName.clear();
    if (!withSrvCode) dropColumn("SRV_CODE");
    if (!withSumPay) dropColumn("SUM_PAY");
    // A null file name is handled as an empty one; the checked name is the one used for both kinds
    // of output.
    const std::string name = core::ValidateFileName(fileName ? fileName : "");
    const std::string extension = ext ? ext : "";
    if (!core::sameText(extension, ".db") && !core::sameText(extension, ".dbf"))
        return TInvoiceForms::SaveAs(ext, name.c_str(), savedName, append);
    // The name is reported only once the table is finished. If writing throws, savedName stays
    // empty.
    WriteDbf(name, append);
    savedName = name;
    return true;
}

// Writes one record per flat row, with the values in the order of dbfColumns_, so a dropped column
// disappears from the header and the records alike. Client and line values come from the row; the
// document number, dates and sender are the same in every record. The walk moves the cursor of the
// flat data set and leaves it at the end.
void TFactura_Exl_rep::WriteDbf(const std::string& name, bool append) {
    dbase::WriterOptions options;
    options.appendToExisting = append;
    dbase::DbfWriter table(name, dbfColumns_, options);
    const sFactParams p = GetFactParams();
    const sFirmParams f = GetFirmParams();
    const core::FormatSettings& locale = report().Locale();
    data::MemTable& fds = *FDS();
    const auto field = [&](const char* column) { return fds.fieldByName(column).value(); };
    const auto day = [](core::DateTime moment) { return core::Variant(moment.serial()); };
    for (fds.first(); !fds.eof(); fds.next()) {
        std::vector<core::Variant> row;
        for (const dbase::FieldDef& column : dbfColumns_) {
            const std::string& c = column.name;
            if (c == "DT1")
                row.push_back(day(DT1()));
            else if (c == "DT2")
                row.push_back(day(DT2()));
            else if (c == "FACTNUM")
                row.push_back(p.FactNum);
            else if (c == "DATEOFDOC")
                row.push_back(day(p.FactDate));
            else if (c == "CLIENTNAME")
                row.push_back(field("clc_buyer_name"));
            else if (c == "SENDERNAME")
                row.push_back(f.SellerName);
            else if (c == "DOGOVOR")
                row.push_back(field("clc_buyer_contract"));
            else if (c == "USLNAME")
                row.push_back(field("UslName"));
            else if (c == "AMOUNT")
                row.push_back(field("AMOUNT"));
            else if (c == "PRICE")
                row.push_back(field("PRICE"));
            else if (c == "S5AITEM")
                row.push_back(field("s5aItem"));
            else if (c == "S5BITEM")
                row.push_back(field("s5bItemFloat"));
            else if (c == "ITOG")
                row.push_back(field("SUMPRICE9"));
            else if (c == "NDS") {
                // The rate is a text that may hold words. The two no-VAT marks become 0, a number
                // is read with the report's own locale, and a text that is not a number is stored
                // as null, so it stays distinct from a zero rate.
                const std::string rate = field("NDS").isNull() ? "" : field("NDS").toString();
                const auto value = core::TryStrToFloat(rate, locale);
                row.push_back(rate == kNoVat || rate == kVatAborted ? core::Variant(0.0)
                              : value                               ? core::Variant(*value)
                                                                    : core::Variant());
            } else if (c == "INN")
                row.push_back(field("clc_buyer_inn"));
            else if (c == "KPP")
                row.push_back(field("clc_buyer_kpp"));
            else if (c == "SUM_PAY")
                row.push_back(field("SUM_PAY"));
            else if (c == "SRV_CODE")
                row.push_back(GetServiceCode(field("ID_USLUGI")));
        }
        table.append(row);
    }
    table.finish();
}

}  // namespace invoicekit
