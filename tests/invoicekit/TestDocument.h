#pragma once

// A document of the engine for the library's tests: the invoice's interface over the engine,
// laid out on a small sheet of its own (TestDocument.xlsx beside the tests), its lines straight
// from the flat print rows.

#include "invoicekit/Exports.h"
#include "invoicekit/TBaseZIV_EXL_Rep.h"

#include "framework/TQMVBaseDM.h"

#include "core/FormatSettings.h"
#include "sheet/FormulaLocal.h"

#include <string>

namespace invoicekit::test {

class TestDocument : public TBaseZIV_EXL_Rep, public IFactura {
public:
    explicit TestDocument(QObject* owner) : TBaseZIV_EXL_Rep(owner) {
        setObjectName("TestDocument");
        report().SetLocale(core::FormatSettings::ruRU(), sheet::FunctionNames::russian());
        report().Options.set(reportengine::TEXLReportOption::ShowProgress, false);
        report().SetTemplate("TestDocument.xls");
        report().TemplSheet = "TestDocument";
    }
    ~TestDocument() override { ++freed; }

    void InitDataModule() override {
        TBaseZIV_EXL_Rep::InitDataModule();
        SetTemplateFolder(TESS_BIN_DIR);
        ApplyTemplate();
    }
    int GetVersion() override { return 21; }
    std::string SetPriceCell() override { return "C3"; }
    void SetupBands(bool) override {}

    bool SaveAsEx(const char* ext, const char* fileName, bool, bool, std::string& savedName,
                  bool append) override {
        return SaveAs(ext, fileName, savedName, append);
    }
    db::Session* GetSession() override { return session_; }
    void SetSession(db::Session* session) override { session_ = session; }
    void GetSchema(std::string& schema) override { schema = schema_; }
    void SetSchema(const char* schema) override { schema_ = schema ? schema : ""; }

    static inline int freed = 0;

protected:
    void* interfaceOf(const char* iid) override {
        if (sameIid(iid, IFactura::IID)) return static_cast<IFactura*>(this);
        return TBaseZIV_EXL_Rep::interfaceOf(iid);
    }

private:
    db::Session* session_ = nullptr;
    std::string schema_;
};

inline TBaseFactura_EXL_Rep* makeTestDocument(QObject* owner, const ExportArgs&) {
    return framework::TQMVBaseDM::Create<TestDocument>(owner);
}

// The invoice's export row with the test document as its class.
inline ExportRow testRow(DocumentFactory factory = makeTestDocument) {
    ExportRow row = exportRow("GetFacturaInterface");
    row.factory = factory;
    return row;
}

// A new test document handed out as an export hands it out.
inline IFactura* newTestDocument() {
    void* slot = nullptr;
    const ExportRow row = testRow();
    if (!runExport(row, &slot)) return nullptr;
    return static_cast<IFactura*>(slot);
}

}  // namespace invoicekit::test
