#pragma once

#include "framework/AccessList.h"
#include "framework/ReportList.h"
#include "framework/framework_export.h"

#include <memory>
#include <string>
#include <vector>

namespace framework {

// A service the launcher knows: where it comes from (module file and GUID), how it is shown
// (caption and description, translated when asked) and its rights and reports. The launcher's
// service and menu items derive from it.
class FRAMEWORK_EXPORT TBaseService {
public:
    TBaseService();
    virtual ~TBaseService();
    TBaseService(const TBaseService&) = delete;
    TBaseService& operator=(const TBaseService&) = delete;

    // Copies everything but SortOrder; the rights keep the source's access-mode string.
    virtual void Assign(const TBaseService& source);

    const std::string& SourceCaption() const { return sourceCaption_; }
    const std::string& Caption() const { return caption_; }
    const std::string& SourceDescription() const { return sourceDescription_; }
    const std::string& Description() const { return description_; }
    bool TranslateCaption() const { return translateCaption_; }
    bool TranslateDescription() const { return translateDescription_; }

    void setSourceCaption(std::string caption);
    void setSourceDescription(std::string description);
    void setTranslateFunc(TranslateFunc translate);
    void setTranslateCaption(bool on);
    void setTranslateDescription(bool on);

    std::string GetMode() const { return AccessList.GetMode(); }
    void SetMode(const std::string& mode) { AccessList.SetMode(mode); }

    std::string RawName;
    std::string DLLName;
    std::string GUID;
    bool CreateBtn = false;
    int SortOrder = 0;
    int GroupIndex = -1;
    TAccessList AccessList{this};
    TReportList ReportList{this};

private:
    void recompute();

    std::string sourceCaption_;
    std::string caption_;
    std::string sourceDescription_;
    std::string description_;
    bool translateCaption_ = false;
    bool translateDescription_ = false;
    TranslateFunc translate_;
};

class FRAMEWORK_EXPORT TBaseServiceList {
public:
    int Add(std::unique_ptr<TBaseService> service);
    int Count() const { return int(items_.size()); }
    TBaseService& Items(int index) const { return *items_.at(std::size_t(index)); }

private:
    std::vector<std::unique_ptr<TBaseService>> items_;
};

}  // namespace framework
