#pragma once

#include "data/MemTable.h"

#include "core/FormatSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace datatest {

// A small clients table: ID, NAME (size 20), CITY (size 20), AMOUNT, ACTIVE.
inline void defineClients(data::MemTable& t) {
    t.setName("CLIENTS");
    t.setFormatSettings(core::FormatSettings::ruRU());
    t.addFieldDef({"ID", data::FieldType::Integer});
    t.addFieldDef({"NAME", data::FieldType::String, 20});
    t.addFieldDef({"CITY", data::FieldType::String, 20});
    t.addFieldDef({"AMOUNT", data::FieldType::Float});
    t.addFieldDef({"ACTIVE", data::FieldType::Boolean});
}

inline void fillClients(data::MemTable& t) {
    t.appendRecord({1, "Alpha", "Moscow", 10.5, true});
    t.appendRecord({2, "beta", "Tver", 20.0, false});
    t.appendRecord({3, "Gamma", "Moscow", core::Variant(), true});
    t.appendRecord({4, "Дельта", "Тверь", 5.0, true});
    t.appendRecord({5, "epsilon", core::Variant(), 7.25, false});
}

// The values of one field over the view, in view order.
inline std::vector<std::string> column(data::DataSet& ds, const char* field) {
    std::vector<std::string> out;
    const int f = ds.fieldByName(field).index();
    for (int r = 0; r < ds.recordCount(); ++r) out.push_back(ds.valueAt(r, f).toString());
    return out;
}

using Strings = std::vector<std::string>;

// The clients table, open and filled, on its first row.
class ClientsTable : public ::testing::Test {
protected:
    void SetUp() override {
        defineClients(t);
        t.open();
        fillClients(t);
        t.first();
    }
    data::MemTable t;
};

}  // namespace datatest
