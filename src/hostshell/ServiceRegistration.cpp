/*
 * Finds unregistered services in a folder of module libraries and writes chosen ones to the
 * database. scanModuleFolder lists the libraries, filters them by their export table, and lets
 * ModuleReader load each remaining one and turn its attributes, rights and reports into
 * TBaseService objects. Results and per-file failures collect in one ModuleScan. writeRegistration
 * is a separate, later step that takes services in the same form and sends them through stored
 * procedures.
 */
#include "hostshell/ServiceRegistration.h"

#include "hostshell/AdminContext.h"
#include "hostshell/ConsoleText.h"

#include "core/Error.h"
#include "core/TextUtils.h"
#include "db/Package.h"
#include "framework/BaseService.h"
#include "framework/DataModuleServices.h"
#include "framework/ServiceModule.h"
#include "framework/UiAction.h"
#include "host/ElfExports.h"
#include "textbank/LauncherTexts.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace hostshell {
namespace {

// The common dialog library lies in the module folder too and is no service module.
constexpr const char* kDialogkitFile = "Dialogkit.so";
// Above this many files the scan shows its progress.
constexpr std::size_t kFilesWithoutProgress = 5;

// Reads the file as plain bytes and parses its export table, so no code of the library runs during
// this test. A file that cannot be opened or parsed counts as unmarked and is passed over without
// an entry in the skipped list.
bool carriesModuleMarker(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    try {
        return host::elfExports(bytes).count(TESS_ENTRY_GETSERVICELIST) != 0;
    } catch (const std::exception&) {
        return false;  // not a library at all
    }
}

std::vector<std::string> libraryFiles(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    std::error_code error;
    // With the error code, a folder that is missing or cannot be opened yields an empty list
    // instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(error) &&
            core::sameText(entry.path().extension().string(), ".so"))
            files.push_back(name);
    }
    // Directory iteration has no fixed order; sorting makes the order of the found services
    // repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

// Turns one module file at a time into entries of the shared ModuleScan. It holds references only,
// so the translation, texts and scan must outlive it.
class ModuleReader {
public:
    ModuleReader(const Translation& translation, const textbank::LauncherTexts& texts,
                 ModuleScan& scan)
        : translation_(translation), texts_(texts), scan_(scan) {}

    // A load failure ends in one skipped entry. A failure while services are read ends this file
    // too: if the third of four new services throws, the first two stay in the scan, the third is
    // never added and the fourth is not tried.
    void read(const std::filesystem::path& folder, const std::string& file,
              const std::function<bool(const std::string&)>& isRegistered) {
        // Owned by this call, so the module object is released before the next file is read.
        std::unique_ptr<framework::ServiceModule> module;
        try {
            module = framework::ServiceModule::load(folder, file);
        } catch (const std::exception& e) {
            skip(file, formatText(tableText(texts_, table::LibraryNotLoaded), {file}) + "\n" +
                           framework::userMessageOf(e));
            return;
        }
        if (!module->hasAttributes()) return;  // not a service module of this contract
        try {
            for (const std::string& guid : module->services()) {
                if (isRegistered(guid)) continue;
                scan_.services.push_back(serviceOf(*module, file, guid));
            }
        } catch (const std::exception& e) {
            skip(file, framework::userMessageOf(e));
        }
    }

private:
    FoundService serviceOf(const framework::ServiceModule& module, const std::string& file,
                           const std::string& guid) {
        const framework::ServiceAttributes a = module.attributes(guid);
        auto service = std::make_unique<framework::TBaseService>();
        service->setSourceCaption(translation_.TranslateAplText(a.name));
        // The untranslated name is kept beside the translated caption because writeRegistration
        // stores this one, independent of the current user's language.
        service->RawName = a.name;
        service->setSourceDescription(translation_.TranslateAplText(a.description));
        service->DLLName = file;
        service->GUID = guid;
        service->setTranslateCaption(a.translateName);
        service->setTranslateDescription(a.translateDescription);
        service->setTranslateFunc(translateFunc());
        // Tested before the rights are read, so that a missing table is reported as an incorrect
        // service and not taken for a service without rights.
        if (module.accessTableMissing(guid))
            throw core::Error(core::ErrorCategory::Format,
                              tableText(texts_, table::IncorrectService),
                              file + ": GetAccessList " + guid);
        for (const framework::AccessRecord& r : module.accessList(guid)) {
            // The record borrows its text pointers from r, so it is valid only within this pass of
            // the loop.
            const TAccessRec2 rec{r.id, r.guid.c_str(), r.caption.c_str(), r.isLang ? 1 : 0};
            service->AccessList.Add(std::make_unique<framework::TAccessItem>(rec, translateFunc()));
        }
        for (const framework::ReportRecord& r : module.reportList(guid))
            service->ReportList.Add(
                std::make_unique<framework::TReportItem>(r.guid, r.name, r.description));
        return {std::move(service), a.iconPng};
    }

    framework::TranslateFunc translateFunc() const {
        // Captures a copy of the translation, not the reader: the services are returned to the
        // caller and outlive this object.
        return [translation = translation_](std::string& text) {
            text = translation.TranslateAplText(text);
        };
    }

    void skip(const std::string& file, std::string reason) {
        scan_.skipped.push_back({file, std::move(reason)});
    }

    const Translation& translation_;
    const textbank::LauncherTexts& texts_;
    ModuleScan& scan_;
};

}  // namespace

ModuleScan scanModuleFolder(const std::filesystem::path& folder,
                            const std::function<bool(const std::string& guid)>& isRegistered,
                            const Translation& translation, const textbank::LauncherTexts& texts) {
    ModuleScan scan;
    const std::vector<std::string> files = libraryFiles(folder);
    std::unique_ptr<framework::ProgressWindow> progress;
    // Five files show no window, six do.
    if (files.size() > kFilesWithoutProgress) {
        const QString text = QString::fromStdString(tableText(texts, table::LoadingServiceList));
        progress = framework::DataModuleServices::createProgress(text, text, int(files.size()), 1);
    }
    ModuleReader reader(translation, texts, scan);
    for (const std::string& file : files) {
        if (progress) progress->setText(QString::fromStdString(file));
        if (!core::sameText(file, kDialogkitFile) && carriesModuleMarker(folder / file))
            reader.read(folder, file, isRegistered);
        // Runs for files that were not loaded as well, so the count reaches files.size(). A cancel
        // takes effect after the current file and discards everything scanned so far, because the
        // scan is local to this function.
        if (progress && !progress->advance(QString::fromStdString(file))) throw core::UserBreak();
    }
    return scan;
}

// A service with two rights and one report makes four calls, tied together by its GUID. Nothing is
// committed here, and an exception stops the loop at once.
void writeRegistration(db::Package& menupack,
                       const std::vector<std::unique_ptr<framework::TBaseService>>& services) {
    for (const auto& s : services) {
        menupack.execProc("INS_SRVITEM",
                          {std::int64_t(0), std::int64_t(s->CreateBtn ? 1 : 0), s->GUID, s->DLLName,
                           s->RawName, std::int64_t(s->TranslateCaption() ? 1 : 0)});
        for (int i = 0; i < s->AccessList.Count(); ++i) {
            const framework::TAccessItem& right = s->AccessList.Items(i);
            menupack.execProc("INS_SRVITEM_MODE",
                              {s->GUID, std::int64_t(right.ID()), right.SourceCaption(),
                               std::int64_t(right.IsLang() ? 1 : 0)});
        }
        for (int i = 0; i < s->ReportList.Count(); ++i) {
            const framework::TReportItem& report = s->ReportList.Items(i);
            // The loop index goes along as the report's number, so the order of ReportList is what
            // gets stored.
            menupack.execProc("INS_REPORT_ITEM",
                              {s->GUID, report.RGuid, report.RName, report.RDesc, std::int64_t(i)});
        }
    }
}

}  // namespace hostshell
