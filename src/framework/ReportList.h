#pragma once

#include "framework/ServiceContract.h"
#include "framework/framework_export.h"

#include <memory>
#include <string>
#include <vector>

namespace framework {

class TBaseService;

// One report of a service, as the module's report table gives it.
class FRAMEWORK_EXPORT TReportItem {
public:
    // Throws core::InternalError for a missing GUID, name or description.
    explicit TReportItem(const TReportRec& rec);
    TReportItem(std::string guid, std::string name, std::string desc)
        : RGuid(std::move(guid)), RName(std::move(name)), RDesc(std::move(desc)) {}

    std::string RGuid;
    std::string RName;
    std::string RDesc;
};

class FRAMEWORK_EXPORT TReportList {
public:
    explicit TReportList(TBaseService* owner = nullptr) : owner_(owner) {}

    int Add(std::unique_ptr<TReportItem> item);
    void Assign(const TReportList& source);
    void Clear() { items_.clear(); }
    int Count() const { return int(items_.size()); }
    const TReportItem& Items(int index) const { return *items_.at(std::size_t(index)); }
    TBaseService* owner() const { return owner_; }

private:
    TBaseService* owner_;
    std::vector<std::unique_ptr<TReportItem>> items_;
};

}  // namespace framework
