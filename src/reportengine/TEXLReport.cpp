/*
 * Locates a report's template file, resolves field references and moves through the master data. A
 * reference is first offered to GetFieldDataSet, which gives the dataset that holds the field; for
 * nullptr, GetFieldValue takes the value from the dictionary or the events. The navigation methods
 * use the master dataset when there is one and the data events otherwise. Datasets and the
 * sub-report are held as plain pointers and not deleted here, so they must outlive their use by
 * the report.
 */
#include "reportengine/TEXLReport.h"

#include "reportengine/EXLReportError.h"
#include "reportengine/EXLReportProc.h"

#include "host/ModuleLibrary.h"

#include "data/DataSet.h"

#include "sheet/FormulaLocal.h"

#include "core/FormatSettings.h"
#include "core/TextUtils.h"

#include <cstdlib>
#include <filesystem>

namespace reportengine {

namespace fs = std::filesystem;

TEXLReport::TEXLReport()
    : ProgramFolder(host::programFolder().string()),
      bands_(this),
      locale_(&core::FormatSettings::system()),
      functionNames_(core::FormatSettings::system().name.rfind("ru", 0) == 0
                         ? &sheet::FunctionNames::russian()
                         : &sheet::FunctionNames::english()) {}

TEXLReport::~TEXLReport() = default;

void TEXLReport::SetTemplate(const std::string& value) {
    // Set TemplSheet after the template: a new name clears it, since the sheet belonged to the old
    // workbook. A name differing only in outer blanks changes nothing.
    if (core::trim(value) == core::trim(template_)) return;
    template_ = value;
    TemplSheet.clear();
}

void TEXLReport::SetSubReport(TEXLReport* report) {
    // A report cannot be its own sub-report; such a call leaves the earlier one in place.
    if (report == this || report == subReport_)
        return;
    subReport_ = report;
}

void TEXLReport::SetLocale(const core::FormatSettings& fs, const sheet::FunctionNames& names) {
    // Only the addresses are kept, so both objects must live as long as the report uses them.
    locale_ = &fs;
    functionNames_ = &names;
}

void TEXLReport::RegisterDataSet(const std::string& name, data::DataSet* dataSet) {
    ownedDataSets_[core::upperCase(name)] = dataSet;
}

std::string TEXLReport::resolveRelative(const std::string& name) const {
    return resolveRelative(name, ProgramFolder);
}

std::string TEXLReport::resolveRelative(const std::string& name, const std::string& folder) const {
    std::string path = core::trim(name);
    if (path.empty())
        return path;
    // "\Out\Report.xls" is relative to the program, as a name without a folder is.
    if (path.front() == '\\')
        path.erase(0, 1);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    // An absolute path is kept as it is. With the folder "/app", "\Out\Report.xls" becomes
    // "/app/Out/Report.xls".
    if (fs::path(path).is_relative()) path = (fs::path(folder) / path).string();
    return path;
}

std::string TEXLReport::GetTemplateFileName() {
    const char* override = std::getenv("TESS_TEMPLATE_DIR");
    const std::string name =
        resolveRelative(Template(), override && *override     ? std::string(override)
                                    : !TemplateFolder.empty() ? TemplateFolder
                                                              : ProgramFolder);
    FileFormat = 56;
    if (name.empty())
        return name;
    const fs::path path(name);
    const std::string extension = core::upperCase(path.extension().string());
    // An existing file is taken under its own name unless it ends in .xls; such a name always goes
    // on to the search below, even if the file is there.
    if (fs::exists(path) && extension != ".XLS") {
        if (extension == ".XLSM")
            FileFormat = 52;
        return name;
    }
    // The names the system's reports use end in ".xls"; their workbooks are .xlsx here.
    for (const auto& [candidate, format] : {std::pair{".xlsx", 56}, std::pair{".xlsm", 52}}) {
        fs::path other = path;
        other.replace_extension(candidate);
        if (fs::exists(other)) {
            FileFormat = format;
            return other.string();
        }
    }
    // Nothing is there: the name is the file looked for first, so that a message about the
    // missing template names the file the build makes.
    if (extension == ".XLS") return fs::path(path).replace_extension(".xlsx").string();
    return name;
}

data::DataSet* TEXLReport::GetFieldDataSet(const std::string& fieldRef) {
    // Dictionary names come before dataset fields, so an entry hides a field of the same name.
    if (dictionary_.FindField(fieldRef))
        return nullptr;
    const FieldNameParts parts = EXLReportSplitFieldName(fieldRef);
    data::DataSet* dataSet = nullptr;
    if (!parts.dataSet.empty()) {
        const std::string key = core::upperCase(parts.owner + "." + parts.dataSet);
        if (auto cached = dataSetCache_.find(key); cached != dataSetCache_.end()) {
            dataSet = cached->second;
        } else {
            if (!parts.owner.empty()) {
                if (FindDataSet)
                    dataSet = FindDataSet(parts.owner, parts.dataSet);
            } else if (auto owned = ownedDataSets_.find(core::upperCase(parts.dataSet));
                       owned != ownedDataSets_.end()) {
                dataSet = owned->second;
            }
            // Only hits are cached, so a dataset that is not found now can still be found once it
            // is registered.
            if (dataSet)
                dataSetCache_[key] = dataSet;
        }
    }
    // Reached for a plain field name and also when the named dataset was not found. The whole
    // reference is then tried as a field name, in the master dataset before the detail one.
    if (!dataSet) {
        if (DataSet && DataSet->findField(fieldRef))
            dataSet = DataSet;
        else if (detailDataSet_ && detailDataSet_->findField(fieldRef))
            dataSet = detailDataSet_;
        else
            return nullptr;
    }
    if (!dataSet->active())
        dataSet->open();
    if (!dataSet->findField(parts.field))
        throw EEXLReportError("Field \"" + fieldRef + "\" not found in table \"" + dataSet->name() +
                              "\". ");
    return dataSet;
}

core::Variant TEXLReport::GetFieldValue(const std::string& fieldRef) {
    core::Variant value;
    if (const TEXLReportField* item = dictionary_.FindField(fieldRef)) {
        // A dictionary value passes OnCalcFieldValue but not OnGetFieldValue, and it is returned
        // even if the handler leaves it null.
        value = item->ValueAsString;
        if (OnCalcFieldValue)
            OnCalcFieldValue(*this, fieldRef, value);
        return value;
    }
    if (OnGetFieldValue)
        OnGetFieldValue(*this, fieldRef, value);
    if (OnCalcFieldValue)
        OnCalcFieldValue(*this, fieldRef, value);
    // Tested after both events, so OnCalcFieldValue alone can supply the value of a field that no
    // dataset has.
    if (value.isNull())
        throw EEXLReportError("Поле \"" + fieldRef + "\" не найдено в таблицах. ");
    return value;
}

void TEXLReport::DataFirst() {
    if (DataSet)
        DataSet->first();
    else if (OnDataFirst)
        OnDataFirst(*this);
}

void TEXLReport::DataNext() {
    if (DataSet)
        DataSet->next();
    else if (OnDataNext)
        OnDataNext(*this);
}

void TEXLReport::DataPrior() {
    if (DataSet)
        DataSet->prior();
    else if (OnDataPrior)
        OnDataPrior(*this);
}

bool TEXLReport::DataHasRecord() {
    if (DataSet)
        return DataSet->active() && !DataSet->eof();
    // Without a dataset all three events are needed to walk the rows; if one is unset, the report
    // has no data rows.
    if (!OnDataEof || !OnDataNext || !OnDataPrior)
        return false;
    // Starts as true, so a handler that does not set it ends the data instead of looping forever.
    bool eof = true;
    OnDataEof(*this, eof);
    return !eof;
}

}  // namespace reportengine
