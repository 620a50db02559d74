/*
 * Turns a query row into a key of eight places plus a firm name, and reads the text requisites
 * back by place. A row goes through requisitesOf before the base item exists, and the constructor
 * body then adds FIRM_NAME; the getters only convert key places to text. The list's GetItem
 * narrows a base item to this type, so that the getters can be reached from a list.
 */
#include "framework/TFactIDItem.h"

#include "core/Error.h"
#include "data/DataSet.h"
#include "settings/LocalSettings.h"

namespace framework {

namespace {

// The order is the layout of the key, so a new place belongs just before kPlaces, which is the
// count (8) and sizes the key.
enum KeyPlace { kId, kFirm, kInn, kAddress, kContract, kOkpo, kKpp, kWho, kPlaces };

core::TDBItem::Key requisitesOf(data::DataSet& row) {
    // The required fields are looked up first, so a missing one leaves nothing half made.
    data::Field& id = row.fieldByName("ID");
    data::Field& inn = row.fieldByName("INN");
    data::Field& address = row.fieldByName("ADRESS");
    data::Field& contract = row.fieldByName("DOGOVOR");
    data::Field& contract1 = row.fieldByName("DOGOVOR_1");
    data::Field& okpo = row.fieldByName("OKPO");
    const bool printContractType =
        settings::LocalSettings::forCurrentProgram().GetPrintContractType();
    core::TDBItem::Key key(kPlaces);
    key[kId] = core::Variant(std::int64_t(std::int32_t(id.asInteger())));
    data::Field* firm = row.findField("ID_FIRM");
    // Only a missing column falls back to the id; an ID_FIRM that exists is taken as it stands.
    key[kFirm] = firm ? firm->value() : key[kId];
    key[kInn] = inn.asString();
    key[kAddress] = address.asString();
    key[kContract] =
        !contract1.isNull() && !printContractType ? contract1.asString() : contract.asString();
    key[kOkpo] = okpo.asString();
    data::Field* kpp = row.findField("KPP");
    key[kKpp] = kpp ? kpp->asString() : std::string();
    data::Field* who = row.findField("WHO");
    key[kWho] = who ? who->value() : core::Variant();
    return key;
}

}  // namespace

TFactIDItem::TFactIDItem(data::DataSet& row, std::string name, std::string caption)
    : TDBItem(requisitesOf(row), std::move(name), std::move(caption)) {
    data::Field* firmName = row.findField("FIRM_NAME");
    noFirmName_ = firmName == nullptr;
    if (firmName) firmName_ = firmName->asString();
}

// The unused int keeps this apart from the copy constructor. The base is rebuilt from key and
// name, with no caption handed on.
TFactIDItem::TFactIDItem(const TFactIDItem& other, int)
    : TDBItem(other.key(), other.name()),
      firmName_(other.firmName_),
      noFirmName_(other.noFirmName_) {}

std::unique_ptr<TFactIDItem> TFactIDItem::CreateCopy(const TFactIDItem& other) {
    // make_unique could not reach the private constructor.
    return std::unique_ptr<TFactIDItem>(new TFactIDItem(other, 0));
}

std::string TFactIDItem::GetINN() const {
    return key().at(kInn).toString();
}

std::string TFactIDItem::GetAdress() const {
    return key().at(kAddress).toString();
}

std::string TFactIDItem::GetDogovor() const {
    return key().at(kContract).toString();
}

std::string TFactIDItem::GetOKPO() const {
    return key().at(kOkpo).toString();
}

TFactIDItem& TFactIDList::GetItem(std::size_t index) const {
    auto* item = dynamic_cast<TFactIDItem*>(&TDBItemList::GetItem(index));
    if (!item)
        throw core::InternalError("TFactIDList.GetItem",
                                  "item " + std::to_string(index) + " holds no requisites");
    return *item;
}

}  // namespace framework
