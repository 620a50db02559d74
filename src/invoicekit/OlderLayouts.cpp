/*
 * Rebuilds the field lists that stored documents of earlier versions used and turns rows read in
 * those lists into current rows. Client layouts from version 6 on and the line layouts are cut
 * from the start of the current ones with some sizes or types changed; the first client layouts
 * are picked by name and the group layouts spelled out. A version's rows go into a dataset of its
 * layout and then through the matching convert function. The layouts are static, built on first
 * use and handed out by pointer, so callers must not free them.
 */
#include "invoicekit/OlderLayouts.h"

#include "invoicekit/EngineLayout.h"

#include "core/Variant.h"
#include "data/DataSet.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>

namespace invoicekit {

namespace {

using Sizes = std::map<std::string, int>;

// The first `count` fields of a current layout, with the text sizes that older layout had.
std::vector<data::FieldDef> prefix(const std::vector<data::FieldDef>& current, std::size_t count,
                                   const Sizes& sizes) {
    // The current layout may grow only at its end: a field inserted or moved within the first
    // `count` would change how older files are read. `count` must not exceed the current number of
    // fields. Names in `sizes` that the prefix lacks are ignored.
    std::vector<data::FieldDef> fields(current.begin(), current.begin() + long(count));
    for (auto& field : fields)
        if (auto it = sizes.find(field.name); it != sizes.end()) field.size = it->second;
    return fields;
}

// Fields of the current client layout picked by name, for the first layouts whose order differs.
std::vector<data::FieldDef> picked(const std::vector<const char*>& names, const Sizes& sizes) {
    std::vector<data::FieldDef> fields;
    for (const char* name : names) {
        // The field is copied, so changing its size leaves the shared current layout alone. Each
        // name must exist in clientFields() in the same spelling, because the found element is
        // used directly.
        auto field = *std::find_if(clientFields().begin(), clientFields().end(),
                                   [&](const data::FieldDef& f) { return f.name == name; });
        if (auto it = sizes.find(field.name); it != sizes.end()) field.size = it->second;
        fields.push_back(std::move(field));
    }
    return fields;
}

// Text sizes of the first client layouts; the size maps for versions 5 to 10 start from these.
const Sizes kFirstSizes{{"Name", 120},
                        {"ADDR", 150},
                        {"DOGOVOR", 40},
                        {"GoodsReceiverName", 120},
                        {"TEL", 50},
                        {"GoodsReceiverAddr", 150},
                        {"GoodsReceiverTEL", 50}};

// Takes the base map by value, so the base stays as it is. A size in `more` wins: v8 gets TEL 40
// although v6 has 50.
Sizes with(Sizes sizes, const Sizes& more) {
    for (const auto& [name, size] : more) sizes[name] = size;
    return sizes;
}

const std::array<OlderLayout, 16>& clientLayouts() {
    static const std::array<OlderLayout, 16> layouts = [] {
        const auto& cur = clientFields();
        // Version 1 lacks KPP, which the current layout has between OKPO and GoodsReceiverName, so
        // it cannot be expressed as a prefix.
        const std::vector<const char*> v1{"ID_CLIENT",
                                          "Name",
                                          "ADDR",
                                          "INN",
                                          "DOGOVOR",
                                          "OKPO",
                                          "GoodsReceiverName",
                                          "GoodsReceiverAddr",
                                          "GoodsReceiverINN"};
        std::vector<const char*> v2(v1);
        v2.push_back("GoodsReceiverOKPO");
        std::vector<const char*> v3(v2);
        v3.push_back("TEL");
        v3.push_back("GoodsReceiverTEL");
        const Sizes v6 = with(kFirstSizes, {{"payment_order", 255}});
        const Sizes v8 = with(v6, {{"TEL", 40}, {"GoodsReceiverTEL", 40}});
        const Sizes v11{{"DOGOVOR", 40}};
        const Sizes v19 = with(v11, {{"ContractType", 20}, {"BuyerContractType", 20}});
        // olderClientLayout picks by position: the first 13 entries belong to versions 1 to 13,
        // the last three to the versions noted beside them. Entries with equal fields, such as 3
        // and 4, still differ in dataset name.
        return std::array<OlderLayout, 16>{{
            {"OldClientDS_1", picked(v1, kFirstSizes)},
            {"OldClientDS_2", picked(v2, kFirstSizes)},
            {"OldClientDS_3", picked(v3, kFirstSizes)},
            {"OldClientDS_4", picked(v3, kFirstSizes)},
            {"OldClientDS_5", picked(v3, with(kFirstSizes, {{"Name", 100}}))},
            {"OldClientDS_6", prefix(cur, 16, v6)},
            {"OldClientDS_7", prefix(cur, 16, v6)},
            {"OldClientDS_8", prefix(cur, 30, v8)},
            {"OldClientDS_9", prefix(cur, 32, v8)},
            {"OldClientDS_10", prefix(cur, 46, v8)},
            {"OldClientDS_11", prefix(cur, 50, v11)},
            {"OldClientDS_12", prefix(cur, 50, v11)},
            {"OldClientDS_13", prefix(cur, 54, v11)},
            {"OldClientDS_14", prefix(cur, 54, v11)},  // versions 14 to 16
            {"OldClientDS_15", prefix(cur, 55, v11)},  // version 17
            {"OldClientDS_16", prefix(cur, 63, v11)},  // version 18
        }};
    }();
    return layouts;
}

const OlderLayout& client19() {
    static const OlderLayout layout{
        "oldClientDS_19",
        prefix(clientFields(), 65,
               {{"DOGOVOR", 40}, {"ContractType", 20}, {"BuyerContractType", 20}})};
    return layout;
}

const OlderLayout& client20() {
    static const OlderLayout layout{"oldClientDS_20", prefix(clientFields(), 69, {})};
    return layout;
}

const std::vector<data::FieldDef>& firstGroupFields(bool withKpp) {
    // KPP goes right after Name and SenderKPP to the end, giving seven fields without them and
    // nine with them.
    static const auto make = [](bool kpp) {
        std::vector<data::FieldDef> f{{"ID_client", data::FieldType::Integer},
                                      {"ID_group", data::FieldType::Integer},
                                      {"Name", data::FieldType::String, 100}};
        if (kpp) f.push_back({"KPP", data::FieldType::String, 20});
        f.push_back({"SenderName", data::FieldType::String, 50});
        f.push_back({"SenderAddress", data::FieldType::String, 150});
        f.push_back({"SenderINN", data::FieldType::String, 25});
        f.push_back({"SenderOKPO", data::FieldType::String, 10});
        if (kpp) f.push_back({"SenderKPP", data::FieldType::String, 20});
        return f;
    };
    static const auto without = make(false);
    static const auto with = make(true);
    return withKpp ? with : without;
}

std::vector<data::FieldDef> lineLayout(std::size_t count, bool numericService,
                                       int serviceNameSize) {
    // The service number must be at position 1 of the current line layout, since numericService
    // replaces that field by index; `count` must therefore be at least 2.
    auto fields = prefix(lineFields(), count, {{"UslName", serviceNameSize}});
    if (numericService) fields[1] = {"ID_USLUGI", data::FieldType::Integer};
    return fields;
}

}  // namespace

const OlderLayout* olderClientLayout(int version) {
    if (version >= 1 && version <= 13) return &clientLayouts()[std::size_t(version - 1)];
    if (version >= 14 && version <= 16) return &clientLayouts()[13];
    if (version == 17) return &clientLayouts()[14];
    if (version == 18) return &clientLayouts()[15];
    if (version == 19) return &client19();
    if (version == 20) return &client20();
    return nullptr;
}

const OlderLayout* olderGroupLayout(int version) {
    static const OlderLayout first{"OldGrpDS_3", firstGroupFields(false)};
    static const OlderLayout second{"OldGrpDS_4", firstGroupFields(true)};
    if (version >= 1 && version <= 3) return &first;
    if (version >= 4 && version <= 6) return &second;
    return nullptr;
}

const OlderLayout* olderLineLayout(int version) {
    static const std::array<OlderLayout, 7> layouts{{
        {"OldFTrnDS_4", lineLayout(11, true, 40)},
        {"OldFTrnDS_8", lineLayout(12, true, 255)},
        {"OldFTrnDS_13", lineLayout(15, true, 255)},
        {"OldFTrnDS_14", lineLayout(16, true, 255)},
        {"OldFTrnDS_15", lineLayout(16, false, 255)},
        {"OldFTrnDS_16", lineLayout(16, false, 255)},
        {"OldFTrnDS_19", lineLayout(18, false, 255)},
    }};
    if (version < 1 || version > 19) return nullptr;
    // Turns the version into a position in the array above: 7 gives 1, 14 and 15 give 3 and 4
    // through version - 11, 17 gives 5 and 19 gives 6.
    const int index = version <= 4    ? 0
                      : version <= 10 ? 1
                      : version <= 13 ? 2
                      : version <= 15 ? version - 11
                      : version <= 18 ? 5
                                      : 6;
    return &layouts[std::size_t(index)];
}

void convertClients(int version, data::DataSet& from, data::DataSet& to) {
    const auto value = [&](const char* name) { return from.fieldByName(name).value(); };
    // Blank text, not null, fills the fields that the first layouts lacked.
    const core::Variant empty{std::string()};
    // From layout 6 on, a receiver holds the first fields of the current layout in its order.
    std::vector<data::Field*> byName;
    // The field pointers are gathered once and read whichever row the cursor stands on, so the
    // loop needs no name search.
    if (version >= 6)
        for (int i = 0; i < from.fieldCount(); ++i) byName.push_back(&from.field(i));
    for (from.first(); !from.eof(); from.next()) {
        std::vector<core::Variant> row;
        if (version >= 6) {
            for (data::Field* field : byName) row.push_back(field->value());
        } else {
            for (const char* name : {"ID_CLIENT", "Name", "ADDR", "INN", "DOGOVOR", "OKPO"})
                row.push_back(value(name));
            row.push_back(empty);  // KPP
            for (const char* name : {"GoodsReceiverName", "GoodsReceiverAddr", "GoodsReceiverINN"})
                row.push_back(value(name));
            // Version 1 has no receiver OKPO, so the client's own is used for it. Its row ends
            // here with 11 values; version 2 reaches 13 and versions 3 to 5 reach 14.
            row.push_back(value(version == 1 ? "OKPO" : "GoodsReceiverOKPO"));
            if (version == 2) {
                row.insert(row.end(), {empty, empty});
            } else if (version >= 3) {
                row.push_back(value("TEL"));
                row.push_back(value("GoodsReceiverTEL"));
                row.push_back(empty);  // GoodsReceiverKPP
            }
        }
        to.appendRecord(row);
    }
    to.first();
}

void convertGroups(int version, data::DataSet& from, data::DataSet& to) {
    std::vector<std::pair<data::Field*, data::Field*>> pairs;
    // Pairs fields by name, so the two layouts may order them differently. Each receiver field
    // needs a namesake in the current dataset.
    for (int i = 0; i < from.fieldCount(); ++i)
        pairs.emplace_back(&from.field(i), &to.fieldByName(from.field(i).name()));
    for (from.first(); !from.eof(); from.next()) {
        to.append();
        // Versions 1 to 3 have neither field, so both get blank text; from version 4 on the pairs
        // carry the stored values.
        if (version <= 3) {
            to.fieldByName("KPP").setValue(std::string());
            to.fieldByName("SenderKPP").setValue(std::string());
        }
        for (auto [source, target] : pairs) target->setValue(source->value());
        to.post();
    }
    to.first();
}

void convertLines(data::DataSet& from, data::DataSet& to) {
    std::vector<std::pair<data::Field*, data::Field*>> pairs;
    // The same pairing serves each older line version, so no version number is needed. Current
    // fields that the receiver lacks are not set.
    for (int i = 0; i < from.fieldCount(); ++i)
        pairs.emplace_back(&from.field(i), &to.fieldByName(from.field(i).name()));
    for (from.first(); !from.eof(); from.next()) {
        to.append();
        for (auto [source, target] : pairs) {
            core::Variant value = source->value();
            // A service number of the older integer layouts becomes its decimal text.
            if (target->name() == "ID_USLUGI") value = value.isNull() ? "" : value.toString();
            target->setValue(value);
        }
        to.post();
    }
    to.first();
}

}  // namespace invoicekit
