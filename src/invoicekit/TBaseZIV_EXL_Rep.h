#pragma once

#include "invoicekit/TBaseFactura_EXL_Rep.h"

#include "data/MemTable.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace db {
class Package;
class Session;
}  // namespace db

namespace invoicekit {

struct OlderLayout;

// Names `table`, gives it `fields` and creates its (empty) dataset.
void defineMemTable(data::MemTable& table, const char* name,
                    const std::vector<data::FieldDef>& fields);

// The engine of every document but the sales book: the three input datasets of the current
// layout (clients, client groups, transaction lines), the invoice parameters with their
// overrides from the configuration, the three totals, and the stored container. A document
// class names its sheet, its price cell and its interface version.
class TBaseZIV_EXL_Rep : public TBaseFactura_EXL_Rep, public virtual IBaseZIVInt {
public:
    ~TBaseZIV_EXL_Rep() override;

    // ---- IBaseRepInt operations the engine replaces -----------------------------------------
    bool ExportToFile(const char* fileName) override;
    void ExportToStream(TInvoicekitStream& stream) override;
    void LoadFromFile(const char* fileName) override;
    void LoadFromStream(const TInvoicekitStream& stream) override;
    void ExportData(IBaseRepInt* dest) override;

    // ---- IBaseZIVInt -----------------------------------------------------------------------
    sFactParams GetFactParams() override;
    void SetFactParams(const sFactParams& params) override;
    data::MemTable* GetClientDS() override;
    data::MemTable* GetClientDSByVersion(int version) override;
    data::MemTable* GetGrpDSByVersion(int version) override;
    data::MemTable* GetTrnDSByVersion(int version) override;
    void ConvertClientDS(int version) override;
    void ConvertGrpDS(int version) override;
    void ConvertTrnDS(int version) override;
    data::MemTable* GetGrpDS() override;
    data::MemTable* GetTrnDS() override;
    double GetS4() override;
    double GetS5a() override;
    double GetS5b() override;
    void GetContractText(std::string& text) override;
    double GetIsPrepayment() override;
    void SetS4(double value) override;
    void SetS5a(double value) override;
    void SetS5b(double value) override;
    void SetIsPrepayment(double value) override;
    void SetParamSession(db::Session* session, const char* schema) override;

    // Build: the price cell's format, the base's dictionary, the document's own values, then
    // the document's bands.
    void PrepareReport() override;
    // "5 марта 2004": the day, the month's genitive name and the year in the report's locale.
    std::string DateWithMonthName(core::DateTime date) const;
    // The flat print dataset the sheets print (FlatPrint.h), filled anew by every build.
    data::MemTable* FDS() { return &fds_; }

    // The proxy line the build prints: ProxyDocText, a blank and the proxy phrase.
    std::string ProxyText(const std::string& number, core::DateTime date) const;
    bool groupsByClientGroup() const { return byGroup_; }
    // Free for the document classes: their line number and the rows that need a page break.
    int LineCounter = 0;
    std::vector<int> PageBreakRows;

protected:
    explicit TBaseZIV_EXL_Rep(QObject* owner);
    void InitDataModule() override;
    // The document's band layout, with or without the client groups.
    virtual void SetupBands(bool byGroup) = 0;
    // Whether the build prints a line whose `goods` flag is this (null: not stated).
    virtual bool PrintsLine(const core::Variant& goods) const;
    // The calculated columns of the flat row being read; documents adding columns call it first.
    virtual void FDSCalcFields(data::DataSet& fds);
    void* interfaceOf(const char* iid) override;
    // The session and schema SetParamSession bound (null before): the documents read their
    // additional signatories there.
    db::Session* ParamSession() const { return paramSession_; }
    const std::string& ParamSchema() const { return paramSchema_; }

private:
    void readConfiguration();
    void fillFlatRows();
    data::MemTable* receiver(const OlderLayout& layout);

    data::MemTable clientDS_;
    data::MemTable grpDS_;
    data::MemTable trnDS_;
    data::MemTable fds_;
    double s5b_ = 0;
    double s4_ = 0;
    double s5a_ = 0;
    sFactParams factParams_;
    double isPrepayment_ = 0;
    bool byGroup_ = false;
    std::string priceCell_;  // as the last build asked
    std::unique_ptr<db::Package> paramPack_;
    db::Session* paramSession_ = nullptr;
    std::string paramSchema_;
    std::map<std::string, std::unique_ptr<data::MemTable>> receivers_;  // older layouts, by name
};

}  // namespace invoicekit
