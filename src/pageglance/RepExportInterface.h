#pragma once

#include <string>
#include <vector>

namespace pageglance {

// Save hooks: a report that implements one of them writes the formats it names itself.
class IRepExport {
public:
    virtual ~IRepExport() = default;
    // One extension with its dot (".xyz").
    virtual std::string GetExtension() = 0;
    virtual void SaveToFile(const std::string& fileName) = 0;
};

class IRepExportEx {
public:
    virtual ~IRepExportEx() = default;
    virtual void GetExtensions(std::vector<std::string>& list) = 0;
    virtual void SaveToFile(const std::string& extension, const std::string& fileName) = 0;
};

}  // namespace pageglance
