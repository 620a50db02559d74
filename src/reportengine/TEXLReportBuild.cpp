#include "reportengine/TEXLReport.h"

#include "reportengine/EXLReportError.h"
#include "reportengine/EXLReportProc.h"
#include "reportengine/ReportFill.h"

#include "host/DesktopService.h"

#include "ini/LocalFolders.h"

#include "data/DataSet.h"

#include "core/TextUtils.h"
#include "sheet/FormulaValue.h"
#include "sheet/SheetData.h"
#include "sheet/Workbook.h"

#include <QCursor>
#include <QGuiApplication>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>

namespace reportengine {

namespace fs = std::filesystem;

namespace {

// While a report builds, up to 16 MB of its packed rows stay undeflated, about half of a
// million-row report's: the deflating and inflating they spare is about a twentieth of such a
// report's time, for a tenth more memory (all of them would take 30 MB more, past the 150 MB a
// million-row report may use). A larger budget already set is kept.
class UndeflatedRowsWhileBuilding {
public:
    UndeflatedRowsWhileBuilding() : previous_(sheet::setUndeflatedRowsBudget(kBudget)) {
        if (previous_ > kBudget) sheet::setUndeflatedRowsBudget(previous_);
    }
    ~UndeflatedRowsWhileBuilding() { sheet::setUndeflatedRowsBudget(previous_); }
    UndeflatedRowsWhileBuilding(const UndeflatedRowsWhileBuilding&) = delete;
    UndeflatedRowsWhileBuilding& operator=(const UndeflatedRowsWhileBuilding&) = delete;

private:
    static constexpr std::size_t kBudget = std::size_t(16) << 20;
    std::size_t previous_;
};

// Sets the wait cursor for the life of the build when asked and a screen is there.
class HourCursor {
public:
    explicit HourCursor(bool on)
        : on_(on && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (on_)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~HourCursor() {
        if (on_)
            QGuiApplication::restoreOverrideCursor();
    }
    HourCursor(const HourCursor&) = delete;
    HourCursor& operator=(const HourCursor&) = delete;

private:
    bool on_;
};

// Removes bands made for one fill when the fill ends, however it ends.
class AutoBands {
public:
    explicit AutoBands(TEXLReportBands& bands) : bands_(bands), made_(bands.IsEmpty()) {}
    ~AutoBands() {
        if (made_)
            bands_.Clear();
    }
    bool made() const { return made_; }
    AutoBands(const AutoBands&) = delete;
    AutoBands& operator=(const AutoBands&) = delete;

private:
    TEXLReportBands& bands_;
    bool made_;
};

std::string withExtension(const std::string& name, const char* extension) {
    fs::path path(name);
    path.replace_extension(extension);
    return path.string();
}

// "Report.xlsx", then "Report0.xlsx", "Report1.xlsx" ... while the name is taken.
std::string freeName(const std::string& name) {
    if (!fs::exists(name))
        return name;
    const fs::path path(name);
    const std::string stem = (path.parent_path() / path.stem()).string();
    const std::string extension = path.extension().string();
    for (int counter = 0;; ++counter) {
        std::string candidate = stem + std::to_string(counter) + extension;
        if (!fs::exists(candidate))
            return candidate;
    }
}

// A name that the report may give a shown workbook, reduced to one file name in the
// temporary folder.
std::string safeComponent(std::string name) {
    for (char& c : name)
        if (c == '/' || c == '\\' || c == '\0')
            c = '_';
    if (name == "." || name == "..")
        name = "_";
    return name;
}

// Shown reports are written to a folder of their own inside the user's reports folder, apart
// from the reports the user saved; only the user may enter either, never the temporary folder
// every local user reads.
std::string shownReportFolder() {
    const fs::path folder = ini::LocalFolders::current().reportFolder() / "Просмотр";
    if (!ini::LocalFolders::makePrivateFolder(folder))
        throw EEXLReportError("Ошибка создания каталога \"" + folder.string() + "\"");
    return folder.string();
}

int sheetIndexByName(sheet::Workbook& book, const std::string& name) {
    for (int i = book.sheetCount() - 1; i >= 0; --i)
        if (core::sameText(book.sheet(i).name(), name)) return i;
    return -1;
}

constexpr std::string_view kBandNamePrefix = "Band.";

// The layout the template sheet carries as names "Band.<band>[.<group field>]" (written by the
// template builder from the source's band lines): footers and headers in the order of their
// numbers, which gives each its level.
std::vector<BandDecl> bandsOfTemplate(const sheet::Workbook& book, int sheetIndex) {
    struct Found {
        BandDecl decl;
        int number;
    };
    std::vector<Found> found;
    for (const sheet::DefinedName& name : book.definedNames()) {
        if (name.localSheet != sheetIndex || name.name.rfind(kBandNamePrefix, 0) != 0) continue;
        const std::string rest = name.name.substr(kBandNamePrefix.size());
        const std::size_t dot = rest.find('.');
        const std::string band = rest.substr(0, dot);
        std::string range = name.formula.substr(name.formula.rfind('!') + 1);
        std::erase(range, '$');
        BandDecl decl{TEXLReportBandType::Title, range};
        int number = 0;
        bool known = false;
        for (int t = 0; t <= int(TEXLReportBandType::Summary) && !known; ++t) {
            const std::string type = bandTypeName(TEXLReportBandType(t));
            if (band.rfind(type, 0) != 0) continue;
            const std::string digits = band.substr(type.size());
            const bool group = t == int(TEXLReportBandType::GroupHeader) ||
                               t == int(TEXLReportBandType::GroupFooter);
            if (group != !digits.empty() ||
                digits.find_first_not_of("0123456789") != std::string::npos)
                continue;
            known = true;
            decl.type = TEXLReportBandType(t);
            number = group ? std::stoi(digits) : 0;
        }
        if (!known) throw EEXLReportError("Unknown band \"" + name.name + "\" in the template. ");
        if (decl.type == TEXLReportBandType::GroupHeader) {
            if (dot == std::string::npos)
                throw EEXLReportError("Band \"" + name.name + "\" names no group field. ");
            decl.fieldName = rest.substr(dot + 1);
            decl.footerBand = "GroupFooter" + std::to_string(number);
        }
        found.push_back({decl, number});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.number < b.number; });
    // A group without a footer in the template has none. Footers are numbered in their order
    // as they are made, so an inner group's footer under an outer group without one takes the
    // next free number.
    int footers = 0;
    for (Found& header : found) {
        if (header.decl.type != TEXLReportBandType::GroupHeader) continue;
        const bool footed = std::any_of(found.begin(), found.end(), [&](const Found& f) {
            return f.decl.type == TEXLReportBandType::GroupFooter && f.number == header.number;
        });
        if (footed)
            header.decl.footerBand = "GroupFooter" + std::to_string(++footers);
        else
            header.decl.footerBand.clear();
    }
    std::vector<BandDecl> layout;
    for (Found& f : found) layout.push_back(std::move(f.decl));
    return layout;
}

// The template files this process has read, each as a workbook that reports copy, so that a
// run of many reports on one template parses the file once. An entry holds while the file's
// bytes are those it was parsed from; a file that cannot be read or parsed is opened as it is,
// for the error that names it.
sheet::Workbook templateCopy(const std::string& path) {
    struct Entry {
        std::string bytes;
        std::shared_ptr<const sheet::Workbook> book;
    };
    static std::mutex mutex;
    // Kept to the process's end, whatever is destroyed before it.
    static auto* entries = new std::map<std::string, Entry>;
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return sheet::Workbook::open(path);
    {
        std::lock_guard lock(mutex);
        auto it = entries->find(path);
        if (it != entries->end() && it->second.bytes == bytes) return it->second.book->copy();
    }
    std::shared_ptr<const sheet::Workbook> book;
    try {
        book = std::make_shared<const sheet::Workbook>(sheet::Workbook::fromBytes(bytes, path));
    } catch (const std::exception&) {
        return sheet::Workbook::open(path);
    }
    sheet::Workbook copy = book->copy();
    std::lock_guard lock(mutex);
    (*entries)[path] = Entry{std::move(bytes), std::move(book)};
    return copy;
}

}  // namespace

int TEXLReport::findTemplateSheet(sheet::Workbook& book) const {
    // No name, or a name the template lacks: the build uses the first worksheet and neither
    // deletes nor hides any other.
    return TemplSheet.empty() ? -1 : sheetIndexByName(book, TemplSheet);
}

std::string TEXLReport::adjustedReportName(std::string name) const {
    return freeName(withExtension(name, FileFormat == 52 ? ".xlsm" : ".xlsx"));
}

void TEXLReport::Show(const std::string& fileName) {
    std::string templateFile;
    try {
        templateFile = GetTemplateFileName();
    } catch (const std::exception& e) {
        throw EEXLReportError(exceptionMessage(e));
    }
    Build(templateFile, fileName);
}

void TEXLReport::Build(const std::string& templateFileName, const std::string& reportFileName) {
    reportFile_.clear();
    cancelled_ = false;
    std::string reportName = core::trim(reportFileName);
    if (!reportName.empty())
        reportName = adjustedReportName(resolveRelative(reportName));
    HourCursor cursor(Options.has(TEXLReportOption::HourCursor));
    const UndeflatedRowsWhileBuilding undeflatedRows;

    std::unique_ptr<sheet::Workbook> templateBook;
    std::unique_ptr<sheet::Workbook> reportBook;
    try {
        const std::string templateName = core::trim(templateFileName);
        if (templateName.empty() || !fs::is_regular_file(templateName))
            throw EEXLReportError("Файл \"" + templateFileName + "\" не найден. ");

        // The name under which a shown report is written.
        // The name the report gives it, else the report's title, else its template's.
        std::string shownName;  // without the final extension, known once the template is read
        if (reportName.empty()) {
            std::string answer;
            if (OnGetReportFileName)
                OnGetReportFileName(*this, answer);
            answer = safeComponent(core::trim(answer));
            if (answer.empty()) answer = safeComponent(core::trim(Title)) + ".xls";
            if (answer == ".xls") answer = fs::path(templateName).stem().string() + ".xls";
            if (fs::path(answer).extension().empty() && answer.back() != '.') answer += ".xls";
            shownName = shownReportFolder() + "/" + answer;
        }

        RowLimit = MaxRows;
        try {
            templateBook = std::make_unique<sheet::Workbook>(templateCopy(templateName));
            // The report workbook is made from the template file, as a copy of it.
            reportBook = std::make_unique<sheet::Workbook>(templateBook->copy());
        } catch (const std::exception& e) {
            throw EEXLReportError("Ошибка при открытии шаблона \"" + templateName + "\". " +
                                      exceptionMessage(e) + ". ");
        }
        if (templateBook->sheetCount() == 0)
            throw EEXLReportError("Ошибка при открытии шаблона \"" + templateName + "\". " +
                                      "The workbook has no sheet. ");
        if (reportBook->isMacroEnabled())
            FileFormat = 52;

        const int found = findTemplateSheet(*templateBook);
        templateBook_ = templateBook.get();
        reportBook_ = reportBook.get();
        templateSheet_ = &templateBook->sheet(found < 0 ? 0 : found);
        int position = found < 0 ? 0 : found;
        if (found >= 0) {
            for (int i = reportBook->sheetCount() - 1; i >= 0; --i) {
                if (core::sameText(reportBook->sheet(i).name(), templateSheet_->name())) continue;
                if (DeleteOtherSheets)
                    reportBook->deleteSheet(i);
                else
                    reportBook->sheet(i).setVisibility(sheet::Visibility::Hidden);
            }
            if (DeleteOtherSheets)
                position = 0;
        }
        reportSheet_ = &reportBook->sheet(position);
        reportBook->setActiveSheet(position);

        fillSheet();
        if (!cancelled_ && subReport_)
            subReport_->BuildSubReport(*templateBook, *reportBook);
        for (const auto& name : HiddenSheets)
            for (int i = 0; i < reportBook->sheetCount(); ++i)
                if (reportBook->sheet(i).name() == name)
                    reportBook->sheet(i).setVisibility(sheet::Visibility::Hidden);
        reportSheet_ = &reportBook->sheet(position);
        reportBook->setActiveSheet(position);
        CloseTemplateUnsaved = false;

        if (cancelled_)
            throw core::UserBreak();

        // Every formula's result is worked out from the cells as they are, or has none where it
        // is not certain: the handlers may have written into cells the totals take, and the
        // formulas the bands copy from the template come without results.
        sheet::workOutResults(*reportBook);
        // A number wider than its column would be printed as "###".
        for (int i = 0; i < reportBook->sheetCount(); ++i)
            if (reportBook->sheet(i).visibility() == sheet::Visibility::Visible)
                reportBook->sheet(i).widenColumnsForNumbers();

        // Saved only now: a build that fails or is cancelled leaves no report file.
        const std::string target = !reportName.empty() ? reportName : adjustedReportName(shownName);
        try {
            reportBook->save(target);
            // A shown report is the user's alone, as its folder is.
            if (reportName.empty())
                fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write,
                                fs::perm_options::replace);
        } catch (const std::exception& e) {
            if (reportName.empty())
                throw EEXLReportError("Ошибка создания файла \"" + target + "\"");
            throw EEXLReportError(exceptionMessage(e));
        }
        reportFile_ = target;
    } catch (const core::UserBreak&) {
        templateBook_ = reportBook_ = nullptr;
        templateSheet_ = reportSheet_ = nullptr;
        throw;
    } catch (const std::exception& e) {
        templateBook_ = reportBook_ = nullptr;
        templateSheet_ = reportSheet_ = nullptr;
        throw EEXLReportError(exceptionMessage(e));
    }
    templateBook_ = reportBook_ = nullptr;
    templateSheet_ = reportSheet_ = nullptr;

    auto& desktop = host::DesktopService::instance();
    if (PrintOnBuild)
        desktop.printFile(reportFile_, PrinterName, PrintCopies);
    if (reportName.empty())
        desktop.openFile(reportFile_);
}

void TEXLReport::BuildSubReport(sheet::Workbook& templateBook, sheet::Workbook& reportBook) {
    HourCursor cursor(Options.has(TEXLReportOption::HourCursor));
    cancelled_ = false;
    RowLimit = MaxRows;
    const int found = findTemplateSheet(templateBook);
    // The workbooks and sheets belong to the report only while it builds, however the build ends.
    struct BuildState {
        TEXLReport& report;
        BuildState(TEXLReport& r, sheet::Workbook& templ, sheet::Workbook& out) : report(r) {
            report.templateBook_ = &templ;
            report.reportBook_ = &out;
        }
        ~BuildState() {
            report.templateBook_ = report.reportBook_ = nullptr;
            report.templateSheet_ = report.reportSheet_ = nullptr;
        }
        BuildState(const BuildState&) = delete;
        BuildState& operator=(const BuildState&) = delete;
    } state(*this, templateBook, reportBook);
    templateSheet_ = &templateBook.sheet(found < 0 ? 0 : found);
    int position = found < 0 ? 0 : found;
    if (found >= 0 && sheetIndexByName(reportBook, templateSheet_->name()) < 0)
        throw EEXLReportError("Sheet \"" + TemplSheet + "\" is not in the report workbook any more. ");
    if (DeleteOtherSheets && found >= 0) {
        for (int i = reportBook.sheetCount() - 1; i >= 0; --i)
            if (!core::sameText(reportBook.sheet(i).name(), templateSheet_->name()))
                reportBook.deleteSheet(i);
        position = 0;
    }
    reportSheet_ = &reportBook.sheet(position);
    reportBook.setActiveSheet(position);
    reportSheet_->setVisibility(sheet::Visibility::Visible);
    fillSheet();
    if (!cancelled_ && subReport_) subReport_->BuildSubReport(templateBook, reportBook);
    for (const auto& name : HiddenSheets)
        for (int i = 0; i < reportBook.sheetCount(); ++i)
            if (reportBook.sheet(i).name() == name)
                reportBook.sheet(i).setVisibility(sheet::Visibility::Hidden);
    if (cancelled_) throw core::UserBreak();
}

void TEXLReport::fillSheet() {
    dataSetCache_.clear();
    // The template's columns as they were, to tell whether the events change them.
    const sheet::detail::ColumnMap templateColumns = templateSheet_->data().columns;
    if (OnBeforeBuild)
        OnBeforeBuild(*this);
    if (DataSet) {
        if (!DataSet->active())
            DataSet->open();
        DataSet->first();
    }
    MakeReport(templateColumns);
    if (cancelled_)
        return;
    if (OnAfterBuild)
        OnAfterBuild(*this, *reportSheet_, lastRowCount_, lastColumnCount_);
}

void TEXLReport::MakeReport(const sheet::detail::ColumnMap& templateColumns) {
    AutoBands autoBands(bands_);
    int sheetIndex = templateBook_->sheetCount() - 1;
    while (sheetIndex > 0 && &templateBook_->sheet(sheetIndex) != templateSheet_) --sheetIndex;
    // The layout is written once: in the code, else in the template, else read off the cells.
    if (autoBands.made()) bands_.Define(bandsOfTemplate(*templateBook_, sheetIndex));
    if (bands_.IsEmpty()) AutoCreateBands(*this);
    if (OnLayout) OnLayout(*this);
    // Columns the events deleted, inserted or resized on the template: the report sheet, a copy
    // of the template file, still has the columns where the file had them, and its cells come
    // from the template's new places. Its columns follow the template's, or the widths of
    // deleted columns would land on the columns that moved into their place.
    if (!(templateSheet_->data().columns == templateColumns))
        templateSheet_->copyColumnsTo(*reportSheet_);
    // The layout's names describe the template, not the report.
    std::vector<sheet::DefinedName> names = reportBook_->definedNames();
    for (const sheet::DefinedName& name : names)
        if (name.name.rfind(kBandNamePrefix, 0) == 0)
            reportBook_->removeDefinedName(name.name, name.localSheet);
    detailDataSet_ = nullptr;
    ReportFill fill(*this);
    cancelled_ = !fill.run();
    lastRowCount_ = fill.rowsWritten();
    lastColumnCount_ = fill.columnCount();
}

}  // namespace reportengine
