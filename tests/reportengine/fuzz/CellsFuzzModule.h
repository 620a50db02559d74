#pragma once

// The data module whose dataset DS the fuzzed block cells name: AMOUNT, NAME and A, one record.

#include "reportengine/TEXLBaseReportDM.h"

#include "data/MemTable.h"

class CellsFuzzModule : public reportengine::TEXLBaseReportDM {
public:
    CellsFuzzModule() {
        setObjectName("FuzzDM");
        ds.setName("DS");
        ds.addFieldDef({"AMOUNT", data::FieldType::Float});
        ds.addFieldDef({"NAME", data::FieldType::String, 20});
        ds.addFieldDef({"A", data::FieldType::Integer});
        ds.open();
        ds.appendRecord({5.5, "Alpha", 7});
        RegisterDataSet("DS", &ds);
    }
    data::MemTable ds;
};
