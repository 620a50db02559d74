/*
 * Flattens the client, group and line datasets into one wide row, called FDS here, from which the
 * documents print. One table, kColumns, drives the work: flatFields turns it into the dataset's
 * layout, the FlatRowMaker constructor looks up where each data column's source lies, and row
 * builds the values of the data columns for one client, group and line. calculateFlatRow then
 * fills the remaining columns of the current row from those values and the parameters, so it needs
 * a row whose data columns are already in place. Columns are addressed by position, which ties the
 * layout, the values and the calculations to the table's order.
 */
#include "invoicekit/FlatPrint.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TextUtils.h"
#include "data/DataSet.h"
#include "textbank/ComLanguages.h"
#include "textbank/InvoicekitResources.h"

#include <string_view>

namespace invoicekit {

// Both words are written into the NDS column by row and compared again in calculateFlatRow to
// choose the VAT text, so the two places must go on using these constants. Each is seven
// characters long, which is the size of that column.
const std::string kNoVat = "Без НДС";
const std::string kVatAborted = "-------";

// Separates "no value" from the value's own text: null becomes an empty string before toString is
// reached, and callers can test the result with empty().
std::string textOf(const core::Variant& value) {
    return value.isNull() ? std::string() : value.toString();
}

namespace {

using FT = data::FieldType;

// The first three enumerators double as indexes into sets_ and into the rows array of
// FlatRowMaker::row, and the constructor tests "<= From::Line" for "has a dataset". Client, Group
// and Line must therefore stay first and in this order.
enum class From : char { Client, Group, Line, Params, None };

// How a data column takes its value; Special columns are worded in FlatRowMaker::row.
enum class Rule : char { Copy, Text, Phone, Fax, Bank, Fill, FalseIfNull, Special, Calculated };

// The size belongs to the flat column and can differ from that of the source field: ConFace has 60
// here and 100 in the engine's client layout. The source is the field's name in its own dataset,
// null where no single field supplies the value.
struct Column {
    const char* name;
    FT type;
    int size;
    From from;
    const char* source;
    Rule rule;
};

// Without a source the column reads the client field of its own name. A rule comes after the
// source, so a column that needs one repeats its name, as C("TEL", S, 40, "TEL", Rule::Phone)
// does.
constexpr Column C(const char* name, FT type, int size, const char* source = nullptr,
                   Rule rule = Rule::Copy) {
    return {name, type, size, From::Client, source ? source : name, rule};
}
// The source is required here, as several group columns are renamed so as not to clash with client
// or line columns: the group's Name becomes GroupName and its KPP becomes GroupKPP.
constexpr Column G(const char* name, FT type, int size, const char* source,
                   Rule rule = Rule::Copy) {
    return {name, type, size, From::Group, source, rule};
}
constexpr Column T(const char* name, FT type, int size, const char* source = nullptr,
                   Rule rule = Rule::Copy) {
    return {name, type, size, From::Line, source ? source : name, rule};
}
// The value may depend on several fields or on the parameters, so no dataset is named and
// FlatRowMaker::row writes the column by hand after its loop. A new special column needs its own
// assignment there.
constexpr Column special(const char* name, FT type, int size) {
    return {name, type, size, From::None, nullptr, Rule::Special};
}
constexpr Column calc(const char* name, FT type, int size) {
    return {name, type, size, From::None, nullptr, Rule::Calculated};
}

constexpr FT S = FT::String;
constexpr FT I = FT::Integer;
constexpr FT F = FT::Float;
constexpr FT D = FT::DateTime;
constexpr FT B = FT::Boolean;

// A column's place in this list is its position in FDS and in the vector that row returns. The
// line's s5bItem appears twice: as a text that can be replaced by "0", and as s5bItemFloat, which
// keeps the number for arithmetic.
constexpr Column kColumns[] = {
    C("ID_CLIENT", I, 0),
    C("ClientName", S, 255, "Name"),
    C("ADDR", S, 255),
    C("INN", S, 30),
    C("DOGOVOR", S, 200),
    C("contract_num", S, 255),
    C("contract_date", D, 0),
    C("OKPO", S, 10),
    C("TEL", S, 40, "TEL", Rule::Phone),
    C("KPP", S, 20),
    C("ConFace", S, 60, "ConFace", Rule::Text),
    C("Bank_Name", S, 60, "Bank_Name", Rule::Text),
    C("Sett_Acc", S, 60, "Sett_Acc", Rule::Text),
    C("Corr_Acc", S, 60, "Corr_Acc", Rule::Text),
    C("BIK", S, 60, "BIK", Rule::Text),
    C("GoodsReceiverName", S, 255),
    C("GoodsReceiverAddr", S, 255),
    C("GoodsReceiverINN", S, 100),
    C("GoodsReceiverOKPO", S, 10),
    C("GoodsReceiverTEL", S, 40, "GoodsReceiverTEL", Rule::Phone),
    C("GoodsReceiverKPP", S, 30),
    C("GoodsReceiverConFace", S, 60, "GoodsReceiverConFace", Rule::Text),
    C("GoodsReceiverBank_Name", S, 60, "GoodsReceiverBank_Name", Rule::Text),
    C("GoodsReceiverSett_Acc", S, 60, "GoodsReceiverSett_Acc", Rule::Text),
    C("GoodsReceiverCorr_Acc", S, 60, "GoodsReceiverCorr_Acc", Rule::Text),
    C("GoodsReceiverBIK", S, 60, "GoodsReceiverBIK", Rule::Text),
    G("ID_group", I, 0, "ID_group"),
    G("GroupName", S, 40, "Name"),
    G("GroupKPP", S, 20, "KPP"),
    G("SenderName", S, 255, "SenderName"),
    G("SenderAddress", S, 255, "SenderAddress"),
    G("SenderINN", S, 25, "SenderINN"),
    G("SenderOKPO", S, 10, "SenderOKPO"),
    G("SenderTEL", S, 40, "SenderPhone", Rule::Phone),
    G("SenderKPP", S, 20, "SenderKPP"),
    T("ID_USLUGI", S, 20),
    T("UslName", S, 255),
    T("EDIZM", S, 20),
    T("AMOUNT", F, 0),
    T("PRICE", F, 0),
    T("SUMPRICE8", F, 0),
    T("SUMPRICE9", F, 0),
    T("s5aItem", F, 0),
    special("s5bItem", S, 10),
    T("s5bItemFloat", F, 0, "s5bItem"),
    special("NDS", S, 7),
    special("FilialCL", S, 50),
    special("PaymentOrder", S, 1822),
    C("desc_bank", S, 512, "desc_bank", Rule::Bank),
    C("fax", S, 40, "fax", Rule::Fax),
    C("GoodsReceiverDescBank", S, 512, "GoodsReceiverDescBank", Rule::Bank),
    C("GoodsReceiverFax", S, 40, "GoodsReceiverFax", Rule::Fax),
    G("SenderFax", S, 40, "SenderFax", Rule::Fax),
    G("SenderDescBank", S, 512, "SenderDescBank", Rule::Bank),
    C("KZKH_ContractOrIsByProxy", S, 512, "KZKH_ContractOrByProxy", Rule::Text),
    T("excise_duty", F, 0),
    C("PrintNumPact", S, 255, "PrintNumPact", Rule::Text),
    T("AbortedVat", I, 0),
    C("buyer_name", S, 512),
    C("buyer_address", S, 512),
    C("buyer_contract", S, 512),
    C("buyer_contract_num", S, 255),
    C("buyer_contract_date", D, 0),
    C("buyer_inn", S, 512),
    C("buyer_kpp", S, 512),
    C("buyer_okpo", S, 512),
    C("buyer_bik", S, 512),
    C("buyer_phone", S, 512, "buyer_phone", Rule::Phone),
    C("buyer_fax", S, 512, "buyer_fax", Rule::Fax),
    C("buyer_contact_face", S, 512),
    C("buyer_bank_name", S, 512),
    C("buyer_settlement_account", S, 512),
    C("buyer_correspondent_account", S, 512),
    C("buyer_desc_bank", S, 512),
    special("DateOfInvoice", D, 0),
    special("InvoiceNum", S, 50),
    C("StartDate", D, 0),
    C("FinishDate", D, 0),
    C("StartDateFull", D, 0),
    C("FinishDateFull", D, 0),
    T("OKEI_CODE", S, 3),
    special("Real_address", S, 255),
    C("WarrantNum", S, 10, "CLIENT_WARRANT_NUMBER"),
    C("WarrantDate", D, 0, "CLIENT_WARRANT_DATE"),
    C("WarrantToWhom", S, 100, "CLIENT_WARRANT_TO_WHOM"),
    C("WarrantUse", B, 0, "CLIENT_WARRANT_USE", Rule::FalseIfNull),
    C("GoodsReceiverWarNum", S, 10, "ANOTHER_WARRANT_NUMBER"),
    C("GoodsReceiverWarDate", D, 0, "ANOTHER_WARRANT_DATE"),
    C("GoodsReceiverWarToWhom", S, 100, "ANOTHER_WARRANT_TO_WHOM"),
    C("GoodsReceiverWarUse", B, 0, "ANOTHER_WARRANT_USE", Rule::FalseIfNull),
    C("ContractType", S, 40),
    C("BuyerContractType", S, 40),
    T("SUM_PAY", F, 0),
    C("GoodsReceiver_GenDirPos", S, 100),
    C("GoodsReceiver_GenDirFIO", S, 60, "GoodsReceiver_GenDirFIO", Rule::Fill),
    C("GoodsReceiver_MainBuhPos", S, 100),
    C("GoodsReceiver_MainBuhFIO", S, 60, "GoodsReceiver_MainBuhFIO", Rule::Fill),
    C("HEAD_MANAGER_FIO_RP", S, 400, "HEAD_MANAGER_FIO_RP", Rule::Fill),
    C("HEAD_MANAGER_DOC", S, 100, "HEAD_MANAGER_DOC", Rule::Fill),
    // Calculated for each row as it is read.
    calc("Comment", S, 4000),
    calc("GroupComment", S, 100),
    calc("GoodsSender_Name", S, 255),
    calc("GoodsSender_Addr", S, 255),
    calc("GoodsSender_INN", S, 50),
    calc("GoodsSender_OKPO", S, 10),
    calc("GoodsSender_TEL", S, 40),
    calc("GoodsSenderFax", S, 40),
    calc("GoodsSenderDescBank", S, 512),
    calc("GoodsReceiver_Name", S, 255),
    calc("GoodsReceiver_Addr", S, 255),
    calc("GoodsReceiver_INN", S, 30),
    calc("GoodsReceiver_OKPO", S, 10),
    calc("GoodsReceiver_TEL", S, 40),
    calc("GoodsReceiver_ConFace", S, 60),
    calc("GoodsReceiver_Bank_Name", S, 60),
    calc("GoodsReceiver_Sett_Acc", S, 60),
    calc("GoodsReceiver_Corr_Acc", S, 60),
    calc("GoodsReceiver_BIK", S, 60),
    calc("GoodsReceiver_DescBank", S, 512),
    calc("GoodsReceiver_Fax", S, 512),
    calc("sDogovor", S, 200),
    calc("excise_duty_amount", F, 0),
    calc("clc_buyer_name", S, 512),
    calc("clc_buyer_address", S, 512),
    calc("clc_buyer_contract", S, 512),
    calc("clc_buyer_contract_num", S, 255),
    calc("clc_buyer_inn", S, 512),
    calc("clc_buyer_contract_date", D, 0),
    calc("clc_buyer_kpp", S, 512),
    calc("clc_buyer_okpo", S, 512),
    calc("clc_buyer_bik", S, 512),
    calc("clc_buyer_phone", S, 512),
    calc("clc_buyer_fax", S, 512),
    calc("clc_buyer_contact_face", S, 512),
    calc("clc_buyer_bank_name", S, 512),
    calc("clc_buyer_settlement_account", S, 512),
    calc("clc_buyer_correspondent_account", S, 512),
    calc("clc_buyer_desc_bank", S, 512),
    calc("Comment2", S, 4000),
    calc("GoodsSender_KPP", S, 20),
    calc("GoodsReceiver_KPP", S, 30),
    calc("GoodsReceiver_WarNum", S, 10),
    calc("GoodsReceiver_WarDate", S, 30),
    calc("GoodsReceiver_WartToWhom", S, 100),
    calc("StartDateFullStr", S, 20),
    calc("FinishDateFullStr", S, 20),
    calc("VAT", S, 100),
};
// Data columns take positions 0 to 98 and the 48 calculated ones 99 to 146. A new data column goes
// above the first calc entry and raises both numbers, to 100 and 148; the assertions stop the
// build when the total or the border between the two parts no longer fits.
constexpr int kDataColumns = 99;
static_assert(std::size(kColumns) == 147);
static_assert(kColumns[kDataColumns].rule == Rule::Calculated &&
              kColumns[kDataColumns - 1].rule != Rule::Calculated);

// The position of a column in FDS, found while compiling.
consteval int col(std::string_view name) {
    for (int i = 0; i < int(std::size(kColumns)); ++i)
        if (kColumns[i].name == name) return i;
    // Reaching a throw is not allowed in a constant evaluation, so a misspelt column name stops
    // the build instead of giving a wrong position at run time. The match is exact, including
    // case.
    throw "no such column of FDS";
}

const std::string kNoBreakSpace = "\u00A0";

// Spaces alone count as no value. The null test comes first, so toString is not asked of a null.
bool blank(const core::Variant& value) {
    return value.isNull() || core::trim(value.toString()).empty();
}

// The result starts with a comma so that it can be appended straight to a preceding text, and a
// blank value adds nothing, not even the comma or the label. Because the label is now part of the
// text, a value must pass through here once: a second pass would print the label twice.
std::string labelled(const textbank::NamedText& label, const core::Variant& value) {
    return blank(value) ? std::string()
                        : ", " + core::lowerCase(textbank::text(label)) + " " + value.toString();
}

std::string phone(const core::Variant& value) {
    return labelled(textbank::rstr_ShortTelephone, value);
}
std::string fax(const core::Variant& value) {
    return labelled(textbank::rstr_Fax, value);
}
// A bank description gets the leading comma but no label. Null and empty texts give an empty
// result, so nothing is left dangling after the text before it.
std::string bank(const core::Variant& value) {
    return value.isNull() || value.toString().empty() ? std::string() : ", " + value.toString();
}

// A blank signatory field prints as a line to sign on: 16 blanks and a no-break space.
std::string fillIfBlank(const core::Variant& value) {
    // The filler is 17 characters long and replaces null and space-only values alike; a filled-in
    // value is returned untrimmed.
    return blank(value) ? std::string(16, ' ') + kNoBreakSpace : value.toString();
}

// Characters `from` (0-based) to `from + count` of a text, counted as characters, not bytes.
std::string characters(const std::string& text, std::size_t from, std::size_t count) {
    // Character counts are turned into byte offsets before cutting, since a Cyrillic letter takes
    // two bytes in UTF-8 and a cut at a plain byte count could split it. For "Без НДС" from 4,
    // count 3: the first four characters take 7 bytes, and the next three, "НДС", take 6.
    const std::size_t start = core::characterBytes(text, from);
    const std::string rest = text.substr(start);
    return rest.substr(0, core::characterBytes(rest, count));
}

}  // namespace

// Built once, in table order, so the positions that col finds while compiling are valid for a
// dataset created from this list.
const std::vector<data::FieldDef>& flatFields() {
    static const std::vector<data::FieldDef> fields = [] {
        std::vector<data::FieldDef> f;
        for (const Column& c : kColumns) {
            data::FieldDef def{c.name, c.type, c.size};
            // The kind marks the columns that calculateFlatRow fills; the others keep the default
            // kind and take their values from FlatRowMaker::row.
            if (c.rule == Rule::Calculated) def.kind = data::FieldKind::Calculated;
            f.push_back(std::move(def));
        }
        return f;
    }();
    return fields;
}

// Field names are resolved once here, so that row can work with positions alone. The object keeps
// the addresses of the three datasets: they have to outlive it, and their fields must not be
// rearranged while it is in use.
FlatRowMaker::FlatRowMaker(const data::DataSet& clients, const data::DataSet& groups,
                           const data::DataSet& lines, const sFactParams& p,
                           const core::FormatSettings& locale)
    : sets_{&clients, &groups, &lines}, p_(p), locale_(locale) {
    const auto indexOf = [](const data::DataSet& ds, const char* name) {
        const data::Field* field = ds.findField(name);
        // A field the dataset lacks gets -1, which row reads as a null value for the table's
        // ordinary columns; an input without such a field still gives a full row.
        return field ? field->index() : -1;
    };
    for (int i = 0; i < kDataColumns; ++i) {
        const Column& c = kColumns[i];
        // The test of the origin comes first because sets_ has no entry beyond Line. Special
        // columns get -1 too, which keeps sourceField_ in step with kColumns, one entry per data
        // column.
        sourceField_.push_back(c.from <= From::Line ? indexOf(*sets_[int(c.from)], c.source) : -1);
    }
    // The fields behind the special columns are looked up apart, since those columns name no
    // source in the table.
    aborted_ = indexOf(lines, "AbortedVat");
    vatOff_ = indexOf(lines, "VAT_Off");
    s5b_ = indexOf(lines, "s5bItem");
    nds_ = indexOf(lines, "NDS");
    lineOrder_ = indexOf(lines, "payment_order");
    filial_ = indexOf(clients, "FilialCL");
    clientOrder_ = indexOf(clients, "payment_order");
    realAddress_ = indexOf(clients, "REAL_ADDRESS");
}

// Takes row numbers in the three datasets. A negative group means the line has none: its copied
// columns come out null and its phone, fax and bank texts empty. The client and line numbers must
// be real ones, because the special columns read those rows directly.
std::vector<core::Variant> FlatRowMaker::row(int client, int group, int line) const {
    const int rows[] = {client, group, line};
    const auto source = [&](int column) {
        const From from = kColumns[column].from;
        const int field = sourceField_[std::size_t(column)];
        if (field < 0 || rows[int(from)] < 0) return core::Variant();
        return sets_[int(from)]->valueAt(rows[int(from)], field);
    };
    const auto client_ = [&](int field) { return sets_[0]->valueAt(client, field); };
    const auto line_ = [&](int field) { return sets_[2]->valueAt(line, field); };
    std::vector<core::Variant> values(kDataColumns);
    for (int i = 0; i < kDataColumns; ++i) {
        const Column& c = kColumns[i];
        core::Variant& v = values[std::size_t(i)];
        // Copy lets a null through, while Text turns it into an empty string. The phone, fax and
        // bank rules store finished wording, not the raw value, and later code copies that wording
        // as it stands.
        switch (c.rule) {
            case Rule::Copy:
                v = source(i);
                break;
            case Rule::Text:
                v = textOf(source(i));
                break;
            case Rule::Phone:
                v = phone(source(i));
                break;
            case Rule::Fax:
                v = fax(source(i));
                break;
            case Rule::Bank:
                v = bank(source(i));
                break;
            case Rule::Fill:
                v = fillIfBlank(source(i));
                break;
            case Rule::FalseIfNull: {
                const core::Variant flag = source(i);
                // Null is settled as false here, so the warrant switches in the flat row hold a
                // plain yes or no by the time calculateFlatRow reads them.
                v = !flag.isNull() && flag.toBool();
                break;
            }
            case Rule::Special:
            // Special columns are set below the loop, and calculated ones lie past its end.
            case Rule::Calculated:
                break;
        }
    }
    // A switch left null is off, and so is a number other than 1.
    const auto isOne = [](const core::Variant& v) { return !v.isNull() && v.toInt64() == 1; };
    const bool aborted = isOne(line_(aborted_));
    const bool vatOff = isOne(line_(vatOff_));
    const core::Variant s5b = line_(s5b_);
    // Both switches are needed for "0": with AbortedVat at 1 and VAT_Off at 0 the real amount is
    // still written, in the caller's number format.
    values[col("s5bItem")] = aborted && vatOff ? "0"
                             : s5b.isNull()    ? std::string()
                                               : s5b.toString(locale_);
    const core::Variant nds = line_(nds_);
    // AbortedVat wins over VAT_Off. With both at 1 the column reads "-------"; with VAT_Off alone
    // it reads "Без НДС"; with neither it holds the rate as text, or nothing for a null rate.
    values[col("NDS")] = aborted  ? kVatAborted
                         : vatOff ? kNoVat
                                  : (nds.isNull() ? std::string() : nds.toString(locale_));
    values[col("FilialCL")] = p_.ShowClientNumberInFact ? textOf(client_(filial_)) : std::string();
    const std::string lineOrder = textOf(line_(lineOrder_));
    // A line's own payment order goes before the client's, which fills in when the line's is null
    // or empty.
    values[col("PaymentOrder")] = lineOrder.empty() ? textOf(client_(clientOrder_)) : lineOrder;
    values[col("DateOfInvoice")] = p_.FactDate;
    values[col("InvoiceNum")] = p_.InvoiceNum;
    const core::Variant real = client_(realAddress_);
    values[col("Real_address")] = blank(real) ? std::string() : real.toString();
    return values;
}

// Works on the current row of fds, reading data columns and writing calculated ones. A column
// whose condition fails is not written: without ClientByGroup, for one, GroupComment is left as it
// was when the row came in.
void calculateFlatRow(data::DataSet& fds, const sFactParams& p, const sFirmParams& f,
                      const core::FormatSettings& locale) {
    const auto r = [&](int column) { return fds.field(column).value(); };
    const auto text = [&](int column) { return textOf(fds.field(column).value()); };
    const auto set = [&](int column, core::Variant value) {
        fds.field(column).setValue(std::move(value));
    };

    // The period texts of the row's own client.
    for (auto [date, shown] : {std::pair{col("StartDate"), col("StartDateFullStr")},
                               std::pair{col("FinishDate"), col("FinishDateFullStr")}})
        if (!r(date).isNull())
            set(shown, core::FormatDateTime("dd.mm.yyyy hh:nn:ss", r(date).toDateTime(), locale));

    if (p.ClientByGroup)
        set(col("GroupComment"), core::lowerCase(textbank::text(textbank::rstr_ByGroup)) + " \"" +
                                     text(col("GroupName")) + "\"");

    // The consignor: the client group's sender, the firm's separate goods sender, or the firm.
    if (p.ClientByGroup && p.UseGrpParams) {
        // Phone, fax and bank details are copied unchanged because row has already given them
        // their comma and label.
        for (auto [to, from] : {std::pair{col("GoodsSender_Name"), col("SenderName")},
                                {col("GoodsSender_Addr"), col("SenderAddress")},
                                {col("GoodsSender_INN"), col("SenderINN")},
                                {col("GoodsSender_OKPO"), col("SenderOKPO")},
                                {col("GoodsSender_TEL"), col("SenderTEL")},
                                {col("GoodsSenderFax"), col("SenderFax")},
                                {col("GoodsSenderDescBank"), col("SenderDescBank")},
                                {col("GoodsSender_KPP"), col("SenderKPP")}})
            set(to, r(from));
    } else {
        // The firm's parameters are raw values, unlike the sender columns above, so phone, fax and
        // bank add the wording here. One switch picks the whole set; a field missing from the
        // separate sender is not filled in from the firm.
        const bool split = f.SplitGoodsSender;
        set(col("GoodsSender_Name"), split ? f.GoodsSenderName : f.SenderName);
        set(col("GoodsSender_Addr"), split ? f.GoodsSenderAddress : f.SenderAddress);
        set(col("GoodsSender_INN"), split ? f.GoodsSenderINN : f.SenderINN);
        set(col("GoodsSender_OKPO"), split ? f.GoodsSenderOKPO : f.SenderOKPO);
        set(col("GoodsSender_KPP"), split ? f.GoodsSenderKPP : f.SenderKPP);
        set(col("GoodsSender_TEL"), phone(split ? f.GoodsSenderTEL : f.SenderTEL));
        set(col("GoodsSenderFax"), fax(split ? f.GoodsSenderFax : f.SenderFax));
        set(col("GoodsSenderDescBank"), bank(split ? f.GoodsSenderDescBank : f.SenderDescBank));
    }

    // The consignee: the client's stated receiver, or the client itself.
    struct Consignee {
        // Holds column positions, not values, so the code below can treat either source alike. The
        // members are plain integers set by order: the two tables must list their 17 columns in
        // this same sequence, as the compiler can't notice two that are swapped.
        int name, addr, inn, okpo, tel, bankName, sett, corr, bik, descBank, fax, kpp, conFace;
        int warUse, warNum, warDate, warToWhom;
    };
    static constexpr Consignee kStated{
        col("GoodsReceiverName"),     col("GoodsReceiverAddr"),     col("GoodsReceiverINN"),
        col("GoodsReceiverOKPO"),     col("GoodsReceiverTEL"),      col("GoodsReceiverBank_Name"),
        col("GoodsReceiverSett_Acc"), col("GoodsReceiverCorr_Acc"), col("GoodsReceiverBIK"),
        col("GoodsReceiverDescBank"), col("GoodsReceiverFax"),      col("GoodsReceiverKPP"),
        col("GoodsReceiverConFace"),  col("GoodsReceiverWarUse"),   col("GoodsReceiverWarNum"),
        col("GoodsReceiverWarDate"),  col("GoodsReceiverWarToWhom")};
    static constexpr Consignee kClient{col("ClientName"),  col("ADDR"),         col("INN"),
                                       col("OKPO"),        col("TEL"),          col("Bank_Name"),
                                       col("Sett_Acc"),    col("Corr_Acc"),     col("BIK"),
                                       col("desc_bank"),   col("fax"),          col("KPP"),
                                       col("ConFace"),     col("WarrantUse"),   col("WarrantNum"),
                                       col("WarrantDate"), col("WarrantToWhom")};
    const Consignee& c = p.SplitGoodsReceiver ? kStated : kClient;
    set(col("GoodsReceiver_Name"), r(c.name));
    // The actual address replaces the client's own when the receiver is the client itself, the
    // option is on and the address isn't blank. A separately stated receiver keeps its stated
    // address.
    const bool actual =
        !p.SplitGoodsReceiver && p.UseFactAddressForResiver && !blank(r(col("Real_address")));
    set(col("GoodsReceiver_Addr"), r(actual ? col("Real_address") : c.addr));
    for (auto [to, from] : {std::pair{col("GoodsReceiver_INN"), c.inn},
                            {col("GoodsReceiver_OKPO"), c.okpo},
                            {col("GoodsReceiver_TEL"), c.tel},
                            {col("GoodsReceiver_Bank_Name"), c.bankName},
                            {col("GoodsReceiver_Sett_Acc"), c.sett},
                            {col("GoodsReceiver_Corr_Acc"), c.corr},
                            {col("GoodsReceiver_BIK"), c.bik},
                            {col("GoodsReceiver_DescBank"), c.descBank},
                            {col("GoodsReceiver_Fax"), c.fax},
                            {col("GoodsReceiver_KPP"), c.kpp}})
        set(to, r(from));
    set(col("GoodsReceiver_ConFace"), fillIfBlank(r(c.conFace)));
    // Without the use flag the three warrant columns stay unwritten, even if the client has a
    // number and a date on file.
    if (r(c.warUse).toBool()) {
        set(col("GoodsReceiver_WarNum"), r(c.warNum));
        // The date is written when both the number and the person are present. With number "15"
        // and no person, the number is set and the date column is left alone. The column is a
        // text, as it holds the month in words.
        if (!textOf(r(c.warNum)).empty() && !textOf(r(c.warToWhom)).empty())
            set(col("GoodsReceiver_WarDate"),
                r(c.warDate).isNull()
                    ? core::Variant()
                    : core::Variant(dateWithMonthName(r(c.warDate).toDateTime())));
        set(col("GoodsReceiver_WartToWhom"), r(c.warToWhom));
    }

    // The buyer and the contracts.
    const auto typeOf = [&](int column) { return p.PrintContractType ? text(column) : ""; };
    // Both contract texts are worded up front and one is chosen below. With PrintContractType off
    // the type is passed as empty, which contractToText takes as no prefix.
    const std::string own = contractToText(typeOf(col("ContractType")), text(col("contract_num")),
                                           r(col("contract_date")), text(col("DOGOVOR")));
    const std::string buyers =
        contractToText(typeOf(col("BuyerContractType")), text(col("buyer_contract_num")),
                       r(col("buyer_contract_date")), text(col("buyer_contract")));
    const bool otherBuyer = p.UseOtherClientForBuyer;
    // The buyer's contract needs both options: UseBuyerContract has no effect while the client is
    // its own buyer.
    const bool buyerContract = otherBuyer && p.UseBuyerContract;
    const std::string contract = buyerContract ? buyers : own;
    struct Buyer {
        // Column positions again: the one to write, its source when another client is the buyer,
        // and its source when the client buys for itself.
        int to, other, self;
    };
    static constexpr Buyer kBuyer[] = {
        {col("clc_buyer_name"), col("buyer_name"), col("ClientName")},
        {col("clc_buyer_address"), col("buyer_address"), col("ADDR")},
        {col("clc_buyer_inn"), col("buyer_inn"), col("INN")},
        {col("clc_buyer_kpp"), col("buyer_kpp"), col("KPP")},
        {col("clc_buyer_okpo"), col("buyer_okpo"), col("OKPO")},
        {col("clc_buyer_bik"), col("buyer_bik"), col("BIK")},
        {col("clc_buyer_phone"), col("buyer_phone"), col("TEL")},
        {col("clc_buyer_fax"), col("buyer_fax"), col("fax")},
        {col("clc_buyer_contact_face"), col("buyer_contact_face"), col("ConFace")},
        {col("clc_buyer_bank_name"), col("buyer_bank_name"), col("Bank_Name")},
        {col("clc_buyer_settlement_account"), col("buyer_settlement_account"), col("Sett_Acc")},
        {col("clc_buyer_correspondent_account"), col("buyer_correspondent_account"),
         col("Corr_Acc")},
        {col("clc_buyer_desc_bank"), col("buyer_desc_bank"), col("desc_bank")},
        {col("clc_buyer_contract"), col("buyer_contract"), col("DOGOVOR")},
        {col("clc_buyer_contract_num"), col("buyer_contract_num"), col("contract_num")},
        {col("clc_buyer_contract_date"), col("buyer_contract_date"), col("contract_date")},
    };
    for (const Buyer& b : kBuyer) {
        const bool contractColumn = b.to == col("clc_buyer_contract") ||
                                    b.to == col("clc_buyer_contract_num") ||
                                    b.to == col("clc_buyer_contract_date");
        // The three contract columns follow their own condition. With another buyer but
        // UseBuyerContract off, the name comes from buyer_name while the contract number still
        // comes from the client's contract_num, matching the text chosen in contract.
        const bool fromOther = contractColumn ? buyerContract : otherBuyer;
        set(b.to, r(fromOther ? b.other : b.self));
    }
    if (p.PrintDogovorNum) set(col("sDogovor"), contract);
    // The modes exclude one another: 0 prints the contract, 1 the comment from the parameters, 2
    // the payment order. Another value leaves both comment columns unwritten.
    if (p.UseComment == 0) {
        set(col("Comment"), contract);
    } else if (p.UseComment == 1) {
        set(col("Comment"), p.Comment);
    } else if (p.UseComment == 2) {
        // The order is spread over two columns of 911 characters, which together cover the full
        // size of 1822. An order of 1000 characters puts 911 into Comment and 89 into Comment2.
        const std::string order = text(col("PaymentOrder"));
        set(col("Comment"), characters(order, 0, 911));
        set(col("Comment2"), characters(order, 911, 911));
    }

    // A null rate leaves the amount unwritten, which keeps "no excise" apart from an excise of
    // zero. A duty of 2.5 on an amount of 4 gives 10.
    if (!r(col("excise_duty")).isNull())
        set(col("excise_duty_amount"),
            r(col("excise_duty")).toDouble() * r(col("AMOUNT")).toDouble());

    // Works from the wording that row gave the NDS column: a rate of "20" becomes "20%", while the
    // dashes of an aborted VAT are shown as "Без НДС", the same as VAT switched off.
    const std::string nds = text(col("NDS"));
    set(col("VAT"), nds == kNoVat || nds == kVatAborted ? kNoVat : nds + "%");
}

std::string dateWithMonthName(core::DateTime date) {
    // The documents are Russian whatever the user's locale: the month is named in Russian.
    const auto parts = date.date();
    // Months count from 1 and the names from 0, so month 3 takes genitiveMonthNames[2]. The day is
    // written without a leading zero.
    return std::to_string(parts.day) + " " +
           core::FormatSettings::ruRU().genitiveMonthNames[std::size_t(parts.month - 1)] + " " +
           std::to_string(parts.year);
}

// Builds the contract wording from its parts, or falls back to the free text. Prefix "Договор" and
// number "15" give "Договор № 15 от " followed by the date.
std::string contractToText(const std::string& prefix, const std::string& number,
                           const core::Variant& date, const std::string& text) {
    std::string result = core::trim(prefix).empty() ? std::string() : prefix + " ";
    // The number decides the form: when it is blank the date is ignored and the free text follows
    // the prefix.
    if (core::trim(number).empty()) return result + text;
    // The pattern and the Russian settings are fixed here, so the user's regional settings don't
    // alter the date in the document.
    const std::string dated = date.isNull() ? std::string()
                                            : core::FormatDateTime("dd.mm.yyyy", date.toDateTime(),
                                                                   core::FormatSettings::ruRU());
    return result + "№ " + number + " от " + dated;
}

}  // namespace invoicekit
