/*
 * Carries a report from its settings to a shown or saved workbook. InitDataModule needs the report
 * object to exist already; it resets the state, hooks the report's events and registers the
 * standard dictionary fields. PrepareReport fills the dictionary, and ShowReport or SaveReport
 * fill it themselves if that has not happened, then hand over to the report engine. During the
 * build the engine calls back into the handlers here, which format variables, localise formulas
 * and record the size and time of the result.
 */
#include "reportengine/TEXLBaseReportDM.h"
#include "textbank/QtText.h"

#include "reportengine/EXLOperation.h"
#include "reportengine/EXLReportError.h"
#include "reportengine/EXLReportProc.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"
#include "textbank/ComResources.h"

#include "data/DataSet.h"
#include "data/Field.h"

#include "sheet/FormulaLocal.h"
#include "sheet/Worksheet.h"

#include "ini/LocalFolders.h"

#include "core/Error.h"
#include "core/FileNames.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/LocaleFormats.h"
#include "core/MessageService.h"
#include "core/TextUtils.h"

#include <QString>

#include <filesystem>
#include <system_error>

namespace reportengine {

namespace fs = std::filesystem;

namespace {

using textbank::qs;

// Compares a slice as long as the searched text at each position and copies the other characters
// with their case unchanged. The searched text must not be empty, or the scan would never advance.
// Inserted text is not searched again: "h:mm tt" with "tt" and "AM/PM" gives "h:mm AM/PM".
std::string replaceAllIgnoringCase(std::string text, const std::string& what,
                                   const std::string& by) {
    const std::string upperWhat = core::upperCase(what);
    std::string result;
    std::size_t i = 0;
    while (i < text.size()) {
        if (core::upperCase(text.substr(i, what.size())) == upperWhat) {
            result += by;
            i += what.size();
        } else {
            result += text[i++];
        }
    }
    return result;
}

std::string replaceAll(std::string text, char what, const std::string& by) {
    std::string result;
    for (char c : text) {
        if (c == what)
            result += by;
        else
            result += c;
    }
    return result;
}

}  // namespace

TEXLBaseReportDM::TEXLBaseReportDM(QObject* owner) : framework::TQMVBaseDM(owner) {}

TEXLBaseReportDM::~TEXLBaseReportDM() = default;

// A derived class has to create the report before this runs, otherwise the check below throws.
void TEXLBaseReportDM::InitDataModule() {
    framework::TQMVBaseDM::InitDataModule();
    AllowEmpty = false;
    if (ResPrefix.empty()) ResPrefix = "res";
    fmtPrefix_ = "fmt";
    if (!report_)
        throw core::InternalError("TEXLBaseReportDM", "EXLReport = nil\r\nSet in OnCreate\r\n");
    report_->CloseTemplateUnsaved = true;
    // Minus one marks that no build has reported its size yet, which a count of zero could not do.
    reportRowCount_ = -1;
    reportColCount_ = -1;
    built_ = false;
    prepared_ = false;
    print_ = false;
    copies_ = 1;
    printer_.clear();
    const core::FormatSettings& locale = report_->Locale();
    // The control notation of the locale, read by FormatDateTime as a picture; Excel's 12-hour
    // marker takes the place of the controls' "tt".
    dateTimeFormat_ = replaceAllIgnoringCase(
        core::localeDateFormat(locale) + " " + core::localeTimeFormat(locale), "tt", "AM/PM");

    // The handler already on the report is kept and called from EXLReportAfterBuild. This must run
    // once per report: a second run would save the module's own handler, which would then call
    // itself without end.
    savedAfterBuild_ = report_->OnAfterBuild;
    report_->OnAfterBuild = [this](TEXLReport& sender, sheet::Worksheet& sheet, int rows,
                                   int cols) { EXLReportAfterBuild(sender, sheet, rows, cols); };
    // LocalizeFormulas is read only here, so it has to be set before initialisation. The two
    // handlers belong together: the first finds the local name that the second inserts.
    if (LocalizeFormulas) {
        report_->OnBeforeBuild = [this](TEXLReport& sender) { EXLReportBeforeBuild(sender); };
        report_->OnSetCellValue = [this](TEXLReport& sender, TEXLReportBand& band,
                                         int rowInTemplate, int rowInReport, int columnInReport,
                                         core::Variant& value) {
            EXLReportSetCellValue(sender, band, rowInTemplate, rowInReport, columnInReport, value);
        };
    }
    formatVariables_.clear();
    InitTemplateFolder();
    // Registers the names that FillDictionary later looks up with FieldByName; their values stay
    // blank until then.
    for (const char* name : {"Title", "DT1", "DT2", "DTReport", "DateCaption"})
        AddFieldToDict(report_, name, {});
}

void TEXLBaseReportDM::DoneDataModule() {
    // Drops the links to dataset fields before the inherited shutdown, so no format variable
    // refers to them afterwards.
    formatVariables_.clear();
    framework::TQMVBaseDM::DoneDataModule();
}

void TEXLBaseReportDM::SetPeriod(core::DateTime begin, core::DateTime end) {
    // Equal bounds are accepted. The message shows both dates in the system's formats, not the
    // report's, and the old period stays in place because the throw comes before the inherited
    // call.
    if (begin > end) {
        const core::FormatSettings& fs = core::FormatSettings::system();
        const std::string picture = fs.shortDateFormat + " " + fs.longTimeFormat;
        throw core::Error(core::ErrorCategory::Input,
                          textbank::format(textbank::rstr_fmtmsg_ErrPeriod,
                                           {core::FormatDateTime(picture, begin, fs),
                                            core::FormatDateTime(picture, end, fs)}));
    }
    framework::TQMVBaseDM::SetPeriod(begin, end);
}

// Needs the picture that InitDataModule builds from the report's locale.
std::string TEXLBaseReportDM::formatDate(core::DateTime value) const {
    return core::FormatDateTime(dateTimeFormat_, value, report_->Locale());
}

void TEXLBaseReportDM::SetTitle(const std::string& value) {
    title_ = value;
    report_->Title = value;
}

std::string TEXLBaseReportDM::GetDateCaption() {
    return textbank::format(textbank::rrstr_fmt_Period, {formatDate(DT1()), formatDate(DT2())});
}

void TEXLBaseReportDM::SetTemplateName(const std::string& value) {
    templateName_ = value;
    ApplyTemplate();
}

std::string TEXLBaseReportDM::GetTemplateFolder() {
    return templateFolder_;
}

// Keeps just the file name of the template set on the report, so "old/Sales.xlsx" becomes
// "Sales.xlsx" in the folder that GetTemplateFolder returns. That may be an override's folder and
// not the one assigned here.
void TEXLBaseReportDM::InitTemplateFolder() {
    templateFolder_ = (ini::LocalFolders::current().program / "ReportTemplates").string() + "/";
    SetTemplateName(fs::path(report_->Template()).filename().string());
}

// Joins folder and name with exactly one added slash when it is lacking: "D:/Rep" and "a.xlsx"
// give "D:/Rep/a.xlsx". An empty folder leaves the name as it is.
void TEXLBaseReportDM::ApplyTemplate() {
    std::string folder = core::trim(GetTemplateFolder());
    if (!folder.empty() && folder.back() != '/') folder += '/';
    // The sheet name is put back after SetTemplate, so the chosen sheet survives a change of
    // template path.
    const std::string sheetName = report_->TemplSheet;
    report_->SetTemplate(folder + templateName_);
    report_->TemplSheet = sheetName;
}

std::string TEXLBaseReportDM::GetName() const {
    return objectName().toStdString();
}

// A report without a dataset counts as empty even when AllowEmpty is set; the flag only lets a
// dataset with no rows through.
bool TEXLBaseReportDM::IsEmptyData() {
    if (!report_->DataSet) return true;
    return report_->DataSet->recordCount() == 0 && !AllowEmpty;
}

// A count below one is ignored and leaves earlier print settings as they were. A count above the
// limit falls back to a single copy, so 40000 prints one and not 32767.
void TEXLBaseReportDM::SetPrint(int copies, const std::string& printer) {
    if (copies < 1) return;
    print_ = true;
    copies_ = copies > 32767 ? 1 : copies;
    printer_ = printer;
}

// Called just before the report is shown or saved, so SetPrint takes effect at any time up to
// then.
void TEXLBaseReportDM::ApplyPrintSettings() {
    report_->PrintOnBuild = print_;
    report_->PrintCopies = copies_;
    report_->PrinterName = printer_;
}

// Gives the current time until a build has finished, and the time of the latest build from then
// on. The dictionary is filled before the first build, so DTReport then carries the time of
// filling.
core::DateTime TEXLBaseReportDM::GetReportDateTime() const {
    return buildTimeSet_ ? buildTime_ : core::DateTime::now();
}

void TEXLBaseReportDM::AddFieldToDict(TEXLReport* report, const std::string& fieldName,
                                      const std::string& value) {
    if (!report) throw core::InternalError("TEXLBaseReportDM.AddFieldToDict", "exlRep = nil\r\n");
    if (fieldName.empty())
        throw core::InternalError("TEXLBaseReportDM.AddFieldToDict",
                                  "FieldName is not defined\r\n");
    report->Dictionary().SetValue(fieldName, value);
}

void TEXLBaseReportDM::DelFieldToDict(TEXLReport* report, const std::string& fieldName) {
    if (!report) throw core::InternalError("TEXLBaseReportDM.DelFieldToDict", "exlRep = nil\r\n");
    if (fieldName.empty())
        throw core::InternalError("TEXLBaseReportDM.DelFieldToDict",
                                  "FieldName is not defined\r\n");
    report->Dictionary().Remove(fieldName);
}

void TEXLBaseReportDM::SetDictValue(const std::string& name, const std::string& value) {
    AddFieldToDict(report_, name, value);
}
void TEXLBaseReportDM::DeleteDictValue(const std::string& name) {
    DelFieldToDict(report_, name);
}
// The prefix is joined without a separator: with "res", the name "Total" is stored as "resTotal".
// Changing ResPrefix later makes DeleteResValue look for another name.
void TEXLBaseReportDM::SetResValue(const std::string& name, const std::string& value) {
    SetDictValue(ResPrefix + name, value);
}
void TEXLBaseReportDM::DeleteResValue(const std::string& name) {
    DeleteDictValue(ResPrefix + name);
}

bool TEXLBaseReportDM::IsUserBreak(const std::exception& e) {
    return core::isUserBreak(e);
}

// DoFillDictionary runs first, so the standard fields written after it win over values it gives
// them. PrepareFormatFields comes last because it examines the values already in the dictionary.
// Setting prepared_ keeps ShowReport and SaveReport from filling again.
void TEXLBaseReportDM::FillDictionary() {
    DoFillDictionary();
    TEXLReportDictionary& dict = report_->Dictionary();
    dict.FieldByName("Title").ValueAsString = title_;
    dict.FieldByName("DT1").ValueAsString = formatDate(DT1());
    dict.FieldByName("DT2").ValueAsString = formatDate(DT2());
    dict.FieldByName("DTReport").ValueAsString = formatDate(GetReportDateTime());
    dict.FieldByName("DateCaption").ValueAsString = GetDateCaption();
    PrepareFormatFields();
    prepared_ = true;
    if (Quiet()) {
        report_->Options.set(TEXLReportOption::ShowProgress, false);
        report_->Options.set(TEXLReportOption::VisibleWhenError, false);
    }
}

// With no field object here, no variable is formatted until a derived class overrides this.
data::Field* TEXLBaseReportDM::GetResFieldObject(TEXLReportField&) {
    return nullptr;
}

// The variable's own text is the format pattern and the field's current value its single argument.
void TEXLBaseReportDM::FormatResField(const TEXLReportField& variable, const data::Field& object,
                                      core::Variant& value) {
    value =
        core::Variant(core::Format(variable.ValueAsString, {object.value()}, report_->Locale()));
}

// With the default prefixes a variable takes part when its name begins with "resfmt", in that
// case, and its text contains a percent sign. "resfmtSum" holding "%.2f" qualifies; "resSum" with
// the same text does not.
void TEXLBaseReportDM::PrepareFormatFields() {
    InitResFields();
    const std::string prefix = ResPrefix + fmtPrefix_;
    TEXLReportDictionary& dict = report_->Dictionary();
    // A second preparation registers the values again but never hooks the handler on itself.
    formatVariables_.clear();
    bool hooked = calcHooked_;
    for (int i = 0; i < dict.Count(); ++i) {
        TEXLReportField& variable = dict.GetItem(i);
        if (variable.FieldName.compare(0, prefix.size(), prefix) != 0 ||
            variable.ValueAsString.find('%') == std::string::npos)
            continue;
        if (data::Field* object = GetResFieldObject(variable))
            formatVariables_.emplace_back(variable.FieldName, object);
        // The first matching variable installs the handler, even if it has no field object. A
        // report without such variables keeps its own handler untouched.
        if (!hooked) {
            hooked = calcHooked_ = true;
            savedCalcFieldValue_ = report_->OnCalcFieldValue;
            // Formatting a variable's value reads no sheet; a handler it calls on may.
            report_->CalcFieldValueKeepsToValues = !savedCalcFieldValue_;
            report_->OnCalcFieldValue = [this](TEXLReport& sender, const std::string& field,
                                               core::Variant& value) {
                EXLReportCalcFieldValue(sender, field, value);
            };
        }
    }
}

// The pattern is read from the dictionary at each call, so a text changed after preparation is
// used. The saved handler runs last and for every field, which lets it replace the formatted
// value.
void TEXLBaseReportDM::EXLReportCalcFieldValue(TEXLReport& sender, const std::string& field,
                                               core::Variant& value) {
    for (const auto& [name, object] : formatVariables_) {
        if (name != field) continue;
        if (const TEXLReportField* variable = sender.Dictionary().FindField(name))
            FormatResField(*variable, *object, value);
        break;
    }
    if (savedCalcFieldValue_) savedCalcFieldValue_(sender, field, value);
}

// Keeps texts added in BeforeFillDictionary ahead of the fill, where PrepareFormatFields can still
// see them.
void TEXLBaseReportDM::PrepareReport() {
    BeforeFillDictionary();
    FillDictionary();
}

void TEXLBaseReportDM::ShowNoDataMessage() {
    core::beep();
    const QString text = qs(textbank::rstrNoDataOnReps);
    if (!title_.empty())
        ShowMsg(text, qs(title_), core::MessageKind::Notification);
    else
        ShowMsgKind(text, core::MessageKind::Notification);
}

// BeforeShow may still load or change the data, since emptiness is tested after it. AfterShow also
// follows the message about missing data, but not an exception from the engine; the result is true
// only if the report was shown.
bool TEXLBaseReportDM::ShowReport() {
    ApplyPrintSettings();
    if (!prepared_) FillDictionary();
    BeforeShow();
    bool shown = false;
    if (IsEmptyData()) {
        ShowNoDataMessage();
    } else {
        report_->Show("");
        shown = true;
    }
    AfterShow();
    return shown;
}

// Works on fileName_, which Save sets. A missing folder or empty data is told to the user and
// returns false, while failures during the save are raised. A bare file name has no parent folder
// and skips the folder check.
bool TEXLBaseReportDM::SaveReport() {
    const fs::path folder = fs::path(fileName_).parent_path();
    std::error_code ec;
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        ShowMsgKind(qs(textbank::format(textbank::rstr_fmtmsg_FldrNotExsts, {folder.string()})),
                    core::MessageKind::Notification);
        return false;
    }
    try {
        ApplyPrintSettings();
        if (!prepared_) FillDictionary();
        if (IsEmptyData()) {
            ShowNoDataMessage();
            // Clears the name of an earlier save, so it cannot pass for the result of this one.
            savedFileName_.clear();
            return false;
        }
        // The limit holds for the name the workbook is written under (".xls" becomes ".xlsx").
        const std::string written =
            fs::path(fileName_)
                .replace_extension(report_->FileFormat == 52 ? ".xlsm" : ".xlsx")
                .string();
        // A name of 218 characters ending in ".xls" grows to 219 as ".xlsx" and is shortened; one
        // of 217 reaches exactly 218 and stays.
        if (written.size() > 218) fileName_ = core::ShortenFilePath(written);
        report_->Show(fileName_);
        // The file the engine wrote (its extension is the workbook's own).
        savedFileName_ = report_->ReportFile().empty() ? fileName_ : report_->ReportFile();
        return true;
    } catch (const std::exception& e) {
        // A user break is raised again without a message, so cancelling is not reported as an
        // error; other failures are both shown and raised.
        if (!IsUserBreak(e)) ShowMsgKind(qs(e.what()), core::MessageKind::Error);
        throw;
    }
}

// The check runs on the validated name, while the message quotes the name as given. A file part
// beginning with a dot is refused, so a bare ".xlsx" counts as no name.
bool TEXLBaseReportDM::Save(const std::string& fileName) {
    const std::string name = core::ValidateFileName(fileName);
    const std::string filePart = fs::path(name).filename().string();
    if (name.empty() || filePart.empty() || filePart.front() == '.')
        throw core::Error(core::ErrorCategory::Input,
                          core::Format("%s.Save: \"%s\" file is not define",
                                       {core::Variant(GetName()), core::Variant(fileName)},
                                       core::FormatSettings::enUS()));
    if (!keepFile_) {
        // The workbook is written as .xlsx (.xlsm with macros), so an old report of the name is
        // found under those names too.
        std::error_code ec;
        // Errors are ignored because usually there is no old file to remove. Removal comes before
        // SaveReport tests the data, so an empty report can leave no file of that name behind.
        fs::remove(name, ec);
        for (const char* extension : {".xlsx", ".xlsm"})
            fs::remove(fs::path(name).replace_extension(extension), ec);
    }
    fileName_ = name;
    return SaveReport();
}

void TEXLBaseReportDM::EXLReportBeforeBuild(TEXLReport& sender) {
    // The report's formulas carry the local name of IF, as the user's spreadsheet program
    // shows it; the engine's function names give it.
    localIFName_ = sender.FunctionNames().toLocal("IF").value_or("IF");
}

// Only text containing "IF(" in either case is touched; other values keep their semicolons. With
// "WENN" as the local name and "," as the list separator, "=if(A1>0;1;0)" becomes
// "=WENN(A1>0,1,0)". Separators are changed before the name, so the inserted name is not altered.
void TEXLBaseReportDM::EXLReportSetCellValue(TEXLReport& sender, TEXLReportBand&, int, int, int,
                                             core::Variant& value) {
    if (value.isNull()) return;
    std::string text = value.toString();
    if (core::upperCase(text).find("IF(") == std::string::npos) return;
    text = replaceAll(text, ';', EXLReportListSeparator(sender.Locale()));
    text = replaceAllIgnoringCase(text, "IF(", localIFName_ + "(");
    value = core::Variant(text);
}

// The size is stored before the saved handler runs, so that handler can already rely on it; the
// build time is taken after it. Overrides should call this first, as the inherited handler and the
// state depend on it.
void TEXLBaseReportDM::EXLReportAfterBuild(TEXLReport& sender, sheet::Worksheet& report,
                                           int rowCount, int colCount) {
    reportRowCount_ = rowCount;
    reportColCount_ = colCount;
    built_ = true;
    if (savedAfterBuild_) savedAfterBuild_(sender, report, rowCount, colCount);
    buildTimeSet_ = true;
    buildTime_ = core::DateTime::now();
}

// Names are stored in upper case, so FindDataSet ignores case and a later registration under the
// same name replaces the earlier one.
void TEXLBaseReportDM::RegisterDataSet(const std::string& name, data::DataSet* dataSet) {
    dataSets_[core::upperCase(name)] = dataSet;
}

data::DataSet* TEXLBaseReportDM::FindDataSet(const std::string& name) const {
    auto it = dataSets_.find(core::upperCase(name));
    return it == dataSets_.end() ? nullptr : it->second;
}

// Returns one value per name, in the order given: "ID;nil;NAME" yields the ID, an empty value as a
// placeholder, and the NAME. A trailing semicolon adds one more, empty name, which is looked up
// like the others.
std::vector<core::Variant> TEXLBaseReportDM::FieldsToVariant(const data::DataSet& dataSet,
                                                             const std::string& fieldNames) {
    std::vector<core::Variant> values;
    std::size_t start = 0;
    while (start <= fieldNames.size()) {
        std::size_t end = fieldNames.find(';', start);
        if (end == std::string::npos) end = fieldNames.size();
        const std::string name = core::trim(fieldNames.substr(start, end - start));
        if (core::sameText(name, "nil"))
            values.emplace_back();
        else
            values.push_back(dataSet.fieldByName(name).value());
        start = end + 1;
    }
    return values;
}

// Callers pass their own name as the operation, so the error tells which call came while no report
// sheet was there.
sheet::Worksheet& TEXLBaseReportDM::reportSheet(const char* operation) const {
    if (!report_->ReportSheet())
        throw EEXLReportError(std::string("TEXLBaseReportDM.") + operation +
                              ": the report is not being built. ");
    return *report_->ReportSheet();
}

}  // namespace reportengine
