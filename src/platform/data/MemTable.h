#pragma once

#include "data/data_export.h"
#include "data/DataSet.h"

namespace data {

// The in-memory table (the client dataset): rows that the program makes, a report collects or
// a stream brings back. Opening makes it empty with the current definitions; closing drops the
// rows. Redefine it by closing, changing the definitions and opening again.
//
//   data::MemTable ds;
//   ds.setName("DSExtra");
//   ds.addFieldDef({"ID_POS", data::FieldType::Float});
//   ds.addFieldDef({"ID_SERVICE", data::FieldType::String, 40});
//   ds.addFieldDef({"AMOUNT", data::FieldType::Float});
//   ds.open();
//   ds.setIndexFieldNames("ID_POS;ID_SERVICE");
//   if (ds.locate("ID_POS;ID_SERVICE", {12.0, "7"})) {
//       ds.edit();
//       ds.fieldByName("AMOUNT").setValue(ds.fieldByName("AMOUNT").asFloat() + 5);
//       ds.post();
//   } else {
//       ds.appendRecord({12.0, "7", 5.0});
//   }
class DATA_EXPORT MemTable : public DataSet {
public:
    MemTable();
    ~MemTable() override;

    // open() under the name the original used for an in-memory table.
    void createDataSet() { open(); }

protected:
    void doOpen() override;
};

}  // namespace data
