#pragma once

#include "core/DateTime.h"

#include <functional>
#include <string>
#include <vector>

class QObject;

namespace core {
class TDBItemListEx;
}
namespace data {
class DataSet;
}

namespace framework {

// The interface through which a report window drives a report data module (the bases live in
// the report engine, above this library). The window holds one reference; its last release
// frees the data module.
//
//   IEXLReportDM* report = dm->reportInterface();   // one reference, held by the window
//   report->SetPeriod(begin, end);
//   report->PrepareReport();
//   if (!report->IsEmptyData()) report->SaveToFolder(folder, ".xlsx");
//   report->release();                              // frees the data module
class IEXLReportDM {
public:
    static constexpr const char* IID = "{BD8174C0-7656-43B3-87CE-1838D0548FE2}";
    using SaveErrorEvent = std::function<void(const std::string& message, QObject* sender)>;

    virtual void* queryInterface(const char* iid) = 0;
    virtual int addRef() = 0;
    // The count after the release; 0 means the data module is gone.
    virtual int release() = 0;

    virtual void SetOnSaveError(SaveErrorEvent event) = 0;
    virtual void SetPeriod(core::DateTime begin, core::DateTime end) = 0;
    virtual void Reserved1() = 0;
    virtual void Reserved2() = 0;
    virtual void SetListDataSet(data::DataSet* dataSet) = 0;
    virtual void SetMasterDataSet(data::DataSet* dataSet) = 0;
    virtual QObject* GetObject() = 0;
    // Option lines "name=value" given by the window.
    virtual void ApplyOptions(const std::vector<std::string>& options) = 0;
    virtual void SetShowProgress(bool value) = 0;
    virtual void SetSilent(bool value) = 0;
    virtual void SetKeepFile(bool value) = 0;
    virtual std::string GetTitle() = 0;
    virtual void SetTitle(const std::string& value) = 0;
    virtual bool IsEmptyData() = 0;
    virtual bool IsPrepared() = 0;
    virtual std::string GetName() = 0;
    virtual data::DataSet* GetListDataSet() = 0;
    virtual void PrepareReport() = 0;
    virtual bool ShowReport() = 0;
    virtual bool Execute() = 0;
    // Printed on build, `copies` times on the printer named (empty: the default printer).
    virtual void SetPrint(int copies, const std::string& printer) = 0;
    virtual bool SaveToFile(const std::string& fileName) = 0;
    virtual bool SaveToFolder(const std::string& folder, const std::string& ext) = 0;
    virtual std::string GetSavedFileName() = 0;
    virtual core::TDBItemListEx* GetItemList() = 0;

protected:
    ~IEXLReportDM() = default;
};

}  // namespace framework
