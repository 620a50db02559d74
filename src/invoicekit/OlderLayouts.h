#pragma once

#include "data/Field.h"

#include <vector>

namespace data {
class DataSet;
}

namespace invoicekit {

// The data layouts that earlier releases stored (versions 1 to 20) and their conversion into
// the current one (EngineLayout.h). A stored section of an older version is loaded into a
// receiver of exactly its layout and then converted.
struct OlderLayout {
    const char* name;  // the receiver's dataset name; versions sharing a layout share it
    std::vector<data::FieldDef> fields;
};

// The receiver of a version, or nullptr where the current dataset receives that version itself
// (clients 21, groups 7..21, lines 20..21) or the version is unknown.
const OlderLayout* olderClientLayout(int version);
const OlderLayout* olderGroupLayout(int version);
const OlderLayout* olderLineLayout(int version);

// Appends one current row per receiver row (the caller empties the current dataset first).
void convertClients(int version, data::DataSet& from, data::DataSet& to);
void convertGroups(int version, data::DataSet& from, data::DataSet& to);
void convertLines(data::DataSet& from, data::DataSet& to);

}  // namespace invoicekit
