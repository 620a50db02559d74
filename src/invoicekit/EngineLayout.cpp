/*
 * Spells out the columns of the engine's three input datasets as name, type and, for texts, size.
 * The small helpers make one field definition apiece; each accessor builds its list on the first
 * call in a function-local static and hands out the same constant reference from then on. The
 * order of the entries matters as much as their names: rows are filled by position, so inserting,
 * removing or moving an entry shifts the ones after it.
 */
#include "invoicekit/EngineLayout.h"

namespace invoicekit {

namespace {

using data::FieldType;

// Texts carry a size here; the helpers below leave it out, as their types have no length to state.
data::FieldDef text(const char* name, int size) {
    return {name, FieldType::String, size};
}
data::FieldDef integer(const char* name) {
    return {name, FieldType::Integer};
}
data::FieldDef real(const char* name) {
    return {name, FieldType::Float};
}
data::FieldDef moment(const char* name) {
    return {name, FieldType::DateTime};
}
data::FieldDef flag(const char* name) {
    return {name, FieldType::Boolean};
}

// Joins three runs in a fixed order: 32 entries at positions 0 to 31, 14 buyer texts at 32 to 45
// and 25 more at 46 to 70, together the 71 fields of the client dataset.
std::vector<data::FieldDef> makeClientFields() {
    std::vector<data::FieldDef> f{
        integer("ID_CLIENT"),
        text("Name", 255),
        text("ADDR", 255),
        text("INN", 30),
        text("DOGOVOR", 200),
        text("OKPO", 10),
        text("KPP", 20),
        text("GoodsReceiverName", 255),
        text("GoodsReceiverAddr", 255),
        text("GoodsReceiverINN", 100),
        text("GoodsReceiverOKPO", 10),
        text("TEL", 40),
        text("GoodsReceiverTEL", 40),
        text("GoodsReceiverKPP", 20),
        text("FilialCL", 50),
        text("payment_order", 1822),
        text("desc_bank", 512),
        text("fax", 40),
        text("GoodsReceiverDescBank", 512),
        text("GoodsReceiverFax", 40),
        text("ConFace", 100),
        text("GoodsReceiverConFace", 100),
        text("Bank_Name", 60),
        text("GoodsReceiverBank_Name", 60),
        text("Sett_Acc", 60),
        text("GoodsReceiverSett_Acc", 60),
        text("Corr_Acc", 60),
        text("GoodsReceiverCorr_Acc", 60),
        text("BIK", 60),
        text("GoodsReceiverBIK", 60),
        text("KZKH_ContractOrByProxy", 512),
        text("PrintNumPact", 255),
    };
    // The buyer texts share the size 512, wider than the client's own INN (30) or KPP (20). A
    // buyer field with another size or type goes into the list below, as buyer_contract_num does.
    for (const char* buyer :
         {"buyer_name", "buyer_address", "buyer_contract", "buyer_inn", "buyer_kpp", "buyer_okpo",
          "buyer_bik", "buyer_phone", "buyer_fax", "buyer_contact_face", "buyer_bank_name",
          "buyer_settlement_account", "buyer_correspondent_account", "buyer_desc_bank"})
        f.push_back(text(buyer, 512));
    const std::vector<data::FieldDef> rest{
        text("buyer_contract_num", 255),
        moment("buyer_contract_date"),
        text("contract_num", 255),
        moment("contract_date"),
        moment("StartDate"),
        moment("FinishDate"),
        moment("StartDateFull"),
        moment("FinishDateFull"),
        text("REAL_ADDRESS", 255),
        text("CLIENT_WARRANT_NUMBER", 10),
        moment("CLIENT_WARRANT_DATE"),
        text("CLIENT_WARRANT_TO_WHOM", 100),
        flag("CLIENT_WARRANT_USE"),
        text("ANOTHER_WARRANT_NUMBER", 10),
        moment("ANOTHER_WARRANT_DATE"),  // a date alone: the caller leaves the time at midnight
        text("ANOTHER_WARRANT_TO_WHOM", 100),
        flag("ANOTHER_WARRANT_USE"),
        text("ContractType", 40),
        text("BuyerContractType", 40),
        text("GoodsReceiver_GenDirPos", 100),
        text("GoodsReceiver_GenDirFIO", 60),
        text("GoodsReceiver_MainBuhPos", 100),
        text("GoodsReceiver_MainBuhFIO", 60),
        text("HEAD_MANAGER_FIO_RP", 200),
        text("HEAD_MANAGER_DOC", 100),
    };
    // Has to follow the buyer loop: buyer_contract_num lands on position 46 because 46 entries
    // already stand before it.
    f.insert(f.end(), rest.begin(), rest.end());
    return f;
}

}  // namespace

const std::vector<data::FieldDef>& clientFields() {
    static const std::vector<data::FieldDef> fields = makeClientFields();
    return fields;
}

// The key is spelt ID_group here and ID_GROUP in lineFields, so an exact comparison of names needs
// the spelling of its own dataset.
const std::vector<data::FieldDef>& groupFields() {
    static const std::vector<data::FieldDef> fields{
        integer("ID_client"),    integer("ID_group"),     text("Name", 100),
        text("KPP", 20),         text("SenderName", 120), text("SenderAddress", 150),
        text("SenderINN", 25),   text("SenderOKPO", 10),  text("SenderKPP", 20),
        text("SenderPhone", 40), text("SenderFax", 40),   text("SenderDescBank", 512),
    };
    return fields;
}

// payment_order has the client field's size, 1822, because a line's own order can take the place
// of the client's in the flat row. AbortedVat and VAT_Off are integers used as switches:
// FlatRowMaker::row takes 1 as on and other values as off.
const std::vector<data::FieldDef>& lineFields() {
    static const std::vector<data::FieldDef> fields{
        integer("ID_CLIENT"), text("ID_USLUGI", 20), integer("ID_GROUP"),
        text("UslName", 255), text("EDIZM", 20),     real("AMOUNT"),
        real("PRICE"),        real("SUMPRICE8"),     real("SUMPRICE9"),
        real("s5aItem"),      real("s5bItem"),       real("NDS"),
        real("excise_duty"),  integer("AbortedVat"), text("payment_order", 1822),
        text("OKEI_CODE", 3), integer("VAT_Off"),    integer("goods"),
        real("SUM_PAY"),
    };
    return fields;
}

}  // namespace invoicekit
