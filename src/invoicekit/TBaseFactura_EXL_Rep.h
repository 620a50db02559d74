#pragma once

#include "invoicekit/client/FactInterface.h"

#include "reportengine/TEXLBaseReportDM.h"

#include "core/DateTime.h"

#include <string>

namespace invoicekit {

// The date a document shows where its value held no valid date (1 January 1980).
extern const core::DateTime kNoDate;

// The base of every document of the library: a report data module over its own template
// engine that keeps the seller and signatory record, counts the references of its interfaces
// (the last release frees it), puts the seller and signatory values into the dictionary when
// it is built, saves the workbook under a caller's name and arms printing.
class TBaseFactura_EXL_Rep : public reportengine::TEXLBaseReportDM, public virtual IBaseRepInt {
public:
    // The template workbook every document lays itself out in, one sheet each.
    static constexpr const char* kTemplateWorkbook = "ZIVReportsOC.xls";

    // ---- IInvoicekitUnknown ----------------------------------------------------------------
    void* queryInterface(const char* iid) override;
    int AddRef() override;
    int Release() override;

    // ---- IBaseRepInt -----------------------------------------------------------------------
    void Build() override;
    bool ExportToFile(const char* fileName) override;
    void ExportToStream(TInvoicekitStream& stream) override;
    void LoadFromFile(const char* fileName) override;
    void LoadFromStream(const TInvoicekitStream& stream) override;
    bool SaveAs(const char* ext, const char* fileName, std::string& savedName,
                bool append) override;
    bool Save(const char* fileName, std::string& savedName, bool append) override;
    void GetDefaultExt(std::string& ext) override;
    void Execute() override;
    bool ExecuteEx(int a, int b) override;
    sFirmParams GetFirmParams() override;
    void SetFirmParams(const sFirmParams& params) override;
    void SetPrinterIndex(int index) override;
    void Print(int copies) override;
    core::DateTime GetDt1() override;
    core::DateTime GetDt2() override;
    void ExportData(IBaseRepInt* dest) override;
    bool IsEmpty() override;
    void SetTitle(const char* title) override;
    void GetTitle(std::string& title) override;
    void SetPeriod(core::DateTime begin, core::DateTime end) override;
    using reportengine::TEXLBaseReportDM::GetTitle;
    using reportengine::TEXLBaseReportDM::Print;
    using reportengine::TEXLBaseReportDM::Save;
    using reportengine::TEXLBaseReportDM::SetTitle;

    int refCount() const { return refCount_; }
    const sFactParams& OwnFactParams() const { return ownFactParams_; }
    virtual void SetOwnFactParams(const sFactParams& params) { ownFactParams_ = params; }
    int Precision() const { return precision_; }
    void SetPrecision(int value) { precision_ = value; }

    // The price format of the sheets: "#,##0." and Precision zeros, in the report's locale.
    virtual std::string GetPriceFormat();
    virtual std::string GetCurrencyName();
    // The cell whose format the build sets to the price format; every document names one.
    virtual std::string SetPriceCell() = 0;

    // Name, or a signature line (30 blanks and a no-break space) when the name is blank.
    static std::string NameOrSignLine(const std::string& name);
    // The phrase a signatory signs by proxy; 1980-01-01 counts as no date. The date is
    // written "dd.mm.yyyy" whatever the locale, without changing any setting.
    static std::string GetProxyText(const std::string& number, core::DateTime date);

    void PrepareReport() override;

protected:
    explicit TBaseFactura_EXL_Rep(QObject* owner);
    void InitDataModule() override;
    // Whether the object answers `iid` with this base interface chain; documents add theirs.
    virtual void* interfaceOf(const char* iid);

    reportengine::TEXLReport& report() { return report_; }

private:
    reportengine::TEXLReport report_;
    int refCount_ = 0;
    sFirmParams firmParams_;
    sFactParams ownFactParams_;
    int precision_ = 0;
    int printerIndex_ = -1;
};

// Whether two interface ids name the same interface (ids compare without regard to case).
bool sameIid(const char* a, const char* b);

}  // namespace invoicekit
