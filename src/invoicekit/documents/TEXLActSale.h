#pragma once

#include "invoicekit/Exports.h"
#include "invoicekit/documents/SheetDocument.h"

namespace invoicekit {

// The act of sale, on the sheet "RealizationAct": per client (or client group) one line per
// service sold in the period. The build first folds the caller's lines into one line per
// client, service, VAT rate, group, name, VAT mark, unit and VAT-off mark, re-priced on the
// server; the folded lines are the document's lines from then on.
class TEXLActSale : public TSheetDocument, public IActSale {
public:
    TEXLActSale(QObject* owner, const ExportArgs& args);

    int GetVersion() override { return 1; }
    std::string SetPriceCell() override { return "N24"; }
    db::Session* GetSession() override { return session_; }
    void SetSession(db::Session* session) override { session_ = session; }
    void GetSchema(std::string& schema) override { schema = schema_; }
    void SetSchema(const char* schema) override;
    const std::string& Year() const { return year_; }

protected:
    void* interfaceOf(const char* iid) override;
    void PrepareReport() override;
    void SetupBands(bool byGroup) override;
    void FDSCalcFields(data::DataSet& fds) override;
    void BeforeBuild(reportengine::TEXLReport& sender) override;

private:
    void FoldLines();

    db::Session* session_ = nullptr;
    std::string schema_;
    std::string year_;  // the sales book's year of the caller, kept for it
};

}  // namespace invoicekit
