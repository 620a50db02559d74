/*
 * Supplies the sheet "SaleBook" with a dataset of its own, which the caller fills through
 * GetSaleBookDS. InitDataModule creates that dataset from the SaleBookFields list and registers it
 * with the report, and FDSCalcFields derives the caption and period texts from the stored fields
 * of a record.
 */
#include "invoicekit/documents/TSaleBook_EXL_Rep.h"

#include "core/Format.h"
#include "core/FormatSettings.h"

namespace invoicekit {

namespace {

data::FieldDef field(const char* name, data::FieldType type, int size = 0, const char* label = "",
                     bool visible = true, const char* format = "") {
    data::FieldDef f{name, type, size};
    f.displayLabel = label;
    f.visible = visible;
    f.displayFormat = format;
    return f;
}

// Calculated fields take no value from the caller; FDSCalcFields sets them by name.
data::FieldDef calculated(const char* name, int size, const char* label = "") {
    data::FieldDef f = field(name, data::FieldType::String, size, label);
    f.kind = data::FieldKind::Calculated;
    return f;
}

// A date in the locale's short form, with its time of day unless that is midnight; empty for
// no date.
std::string saleBookDateText(const data::Field& date, const core::FormatSettings& locale) {
    const core::Variant value = date.value();
    if (value.isNull()) return {};
    const core::DateTime moment = value.toDateTime();
    std::string text = core::FormatDateTime(locale.shortDateFormat, moment, locale);
    // The serials differ only when the moment has a time part: 14 March at 00:00 gives the date
    // alone, at 15:30 the long time follows. A time of exactly midnight therefore cannot be told
    // from no time.
    if (moment.serial() != moment.datePart().serial())
        text += " " + core::FormatDateTime(locale.longTimeFormat, moment, locale);
    return text;
}

}  // namespace

const std::vector<data::FieldDef>& SaleBookFields() {
    using data::FieldType;
    // Built once and shared by reference. Records are given by position, so a data field inserted
    // in the middle shifts the values after it, and the calculated fields must stay behind the
    // data fields.
    static const std::vector<data::FieldDef> fields{
        field("ID", FieldType::Float, 0, "", false),
        field("FACT_NUM", FieldType::String, 255, "№ фактуры", false),
        field("NAME", FieldType::String, 120, "Покупатель"),
        field("INN", FieldType::String, 30, "ИНН"),
        field("KPP", FieldType::String, 20),
        field("CASH_DATE", FieldType::DateTime, 0, "Дата оплаты"),
        field("S_4", FieldType::Float, 0, "Сумма с НДС", true, "#,##0.00"),
        field("S_5A", FieldType::Float, 0, "Сумма без НДС", true, "#,##0.00"),
        field("S_5B", FieldType::Float, 0, "Сумма налога", true, "#,##0.00"),
        field("STARTDATE", FieldType::DateTime, 0, "", false, "dd:mm:yy"),
        field("FINISHDATE", FieldType::DateTime, 0, "", false),
        field("S_6a", FieldType::Currency),
        field("S_6b", FieldType::Currency),
        field("S_7", FieldType::Currency),
        field("DATEOF", FieldType::DateTime, 0, "", false),
        calculated("Period", 50),
        calculated("ItemCaption", 255, "№ счета"),
    };
    return fields;
}

TSaleBook_EXL_Rep::TSaleBook_EXL_Rep(QObject* owner) : TBaseFactura_EXL_Rep(owner) {
    setObjectName("TSaleBook_EXL_Rep");
    report().SetTemplate(kTemplateWorkbook);
    report().TemplSheet = "SaleBook";
}

void TSaleBook_EXL_Rep::InitDataModule() {
    TBaseFactura_EXL_Rep::InitDataModule();
    SetTitle("Книга продаж");
    fds_.setName("FDS");
    // Each definition is copied, so the locale's date format set below stays out of the shared
    // list.
    for (data::FieldDef f : SaleBookFields()) {
        // The payment date shows in the locale's short form.
        if (f.name == "CASH_DATE") f.displayFormat = report().Locale().shortDateFormat;
        fds_.addFieldDef(f);
    }
    // The handler holds a plain pointer to this object, which also owns the dataset, so the two
    // share one lifetime.
    fds_.events().onCalcFields = [this](data::DataSet& fds) { FDSCalcFields(fds); };
    fds_.createDataSet();
    report().DataSet = &fds_;
    report().RegisterDataSet("FDS", &fds_);
}

void* TSaleBook_EXL_Rep::interfaceOf(const char* iid) {
    // The cast comes before the conversion to void*, because the ISaleBook part may lie at another
    // address than the object; the receiver has to cast back to exactly that type.
    if (sameIid(iid, ISaleBook::IID)) return static_cast<ISaleBook*>(this);
    return TBaseFactura_EXL_Rep::interfaceOf(iid);
}

// FACT_NUM is itself hidden, so its number shows through ItemCaption. A missing date leaves its
// side of Period empty: with neither date the text is just " - ".
void TSaleBook_EXL_Rep::FDSCalcFields(data::DataSet& fds) {
    fds.fieldByName("ItemCaption").setValue(fds.fieldByName("FACT_NUM").value());
    const auto& locale = report().Locale();
    fds.fieldByName("Period").setValue(saleBookDateText(fds.fieldByName("STARTDATE"), locale) +
                                       " - " +
                                       saleBookDateText(fds.fieldByName("FINISHDATE"), locale));
}

}  // namespace invoicekit
