// The run side of the report window: the checks before a run, the walk over the ticked reports
// and the marked records, the three modes (show, save, prepare for e-mail), the file names and
// the result window.
#include "framework/ReportFileNames.h"
#include "framework/TDecoratedMainBaseForm_1.h"

#include "framework/DebugSwitches.h"
#include "framework/MarkedList.h"
#include "framework/QueryDataSet.h"
#include "framework/RowMarks.h"
#include "framework/TFilesForEMail.h"
#include "framework/UiAction.h"

#include "widgets/ControlFunctions.h"
#include "widgets/TReportSettings.h"

#include "settings/LocalSettings.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/FrameworkResources.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "data/TDSFiltrate.h"

#include "db/Session.h"

#include "core/CommonFunctions.h"
#include "core/Error.h"
#include "core/FileNames.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/MessageService.h"
#include "core/TextUtils.h"
#include "textbank/DisplayFormats.h"

#include <QApplication>
#include <QListWidget>
#include <QLoggingCategory>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <regex>

namespace framework {

namespace {

// The file a report's name stands for: one named ".xls" is written as its workbook, ".xlsx".
std::string workbookName(const std::string& file) {
    std::filesystem::path written(file);
    if (core::upperCase(written.extension().string()) == ".XLS") written.replace_extension(".xlsx");
    return written.string();
}

std::int64_t nowMs() {
    return TDecoratedMainBaseForm_1::Now();
}

// "c": the profile's short date and long time, as date-times are shown to a person.
std::string dateTimeText(core::DateTime value) {
    return core::FormatDateTime("c", value, textbank::displayFormats());
}

// The display text of the window's name field in the dataset's current record.
std::string recordName(data::DataSet* ds, const std::string& nameField) {
    if (!ds || !ds->active() || ds->isEmpty()) return {};
    const data::Field* field = ds->findField(nameField);
    return field ? field->displayText() : std::string();
}

bool isMarked(data::DataSet& ds) {
    const data::Field* field = ds.findField(kRCheckField);
    return field && GetCheckFldValue(field);
}

// Before each report of a run: the ticked report's index and caption as they were, and the
// record the report is made for after the item's own text.
class RecordNamer {
public:
    explicit RecordNamer(TRepCaptionItem& item)
        : item_(item),
          index_(item.Index),
          caption_(item.Caption),
          base_(item.RecordText.empty() ? "" : item.RecordText + " ") {}
    void operator()(const std::string& name) {
        item_.Index = index_;
        item_.Caption = caption_;
        item_.RecordText = base_ + name;
    }

private:
    TRepCaptionItem& item_;
    int index_;
    std::string caption_;
    std::string base_;
};

// The key of the current record, to come back to it after a run.
struct KeptRecord {
    data::DataSet* dataSet = nullptr;
    std::string key;
};

KeptRecord keepRecord(data::DataSet* ds, const std::string& keyField) {
    if (!ds || !ds->active() || ds->isEmpty()) return {};
    const data::Field* field = ds->findField(keyField);
    if (!field) return {};
    return {ds, field->asString()};
}

void goBack(const KeptRecord& kept, const std::string& keyField) {
    if (!kept.dataSet || !kept.dataSet->active()) return;
    kept.dataSet->locate(keyField, {core::Variant(kept.key)});
}

Q_LOGGING_CATEGORY(lcRun, kActionLogCategory)

// A kind of value as the results name it; the names are those of a failed conversion's text.
std::string kindText(const std::string& type) {
    if (type == "Null") return textbank::text(textbank::rstrFwKindEmpty);
    if (type == "Double" || type == "Integer" || type == "Currency")
        return textbank::text(textbank::rstrFwKindNumber);
    if (type == "Date") return textbank::text(textbank::rstrFwKindDate);
    if (type == "String") return textbank::text(textbank::rstrFwKindText);
    return textbank::text(textbank::rstrFwKindOther);
}

// Why a report failed, in the user's language: a value of the report's data that could not be
// read as the report needs it is named by its kind and the kind needed; other failures give
// their own message. The exception's text and detail go to the log.
std::string reasonOf(const std::string& report, const std::exception& e) {
    const auto* error = dynamic_cast<const core::Error*>(&e);
    qCWarning(lcRun).noquote() << QString::fromStdString(report) << ":"
                               << QString::fromStdString(e.what())
                               << (error && !error->detail().empty()
                                       ? "| " + QString::fromStdString(error->detail())
                                       : QString());
    static const std::regex conversion(
        R"(Could not convert variant of type \((\w+)\) into type \((\w+)\))");
    std::smatch kinds;
    const std::string what = e.what();
    if (std::regex_search(what, kinds, conversion))
        return textbank::format(textbank::rstrFwValueOfWrongKind,
                                {kindText(kinds[1]), kindText(kinds[2])});
    return userMessageOf(e);
}

// The reports of the current run that failed (caption, reason), told in one message when the run
// ends. Runs are made one at a time on the interface's thread.
std::vector<std::pair<std::string, std::string>>& failedReports() {
    static std::vector<std::pair<std::string, std::string>> failed;
    return failed;
}

// How many reports the current run has ticked.
std::size_t& tickedInRun() {
    static std::size_t ticked = 0;
    return ticked;
}

// Keeps a failed report for the message at the end of the run; the note of its result line in a
// run of several reports. A run of one report tells its failure by the message alone, as ever.
std::optional<std::string> noteFailed(const TRepCaptionItem& item, const std::string& reason) {
    failedReports().emplace_back(item.Caption, reason);
    if (tickedInRun() == 1) return std::nullopt;
    return textbank::format(textbank::rstr_fmt_Reason, {reason});
}

// The message of the failed reports: the reason alone when one report was ticked, else a line
// per failed report that names it.
std::string failedReportsText(std::size_t ticked) {
    std::string said;
    for (const auto& [report, reason] : failedReports())
        said +=
            (said.empty() ? "" : "\n") +
            (ticked == 1 ? reason : textbank::format(textbank::rstrFwRepFailed, {report, reason}));
    return said;
}

// Runs a step of one report; a failure other than a cancel is returned as its reason for the
// results, so that the run goes on with the next report (a cancel still ends the run).
std::optional<std::string> failureOf(const std::string& report, const std::function<void()>& step) {
    try {
        step();
        return std::nullopt;
    } catch (const std::exception& e) {
        if (core::IsUserBreak(e)) throw;
        return reasonOf(report, e);
    }
}

}  // namespace

// ---- checks --------------------------------------------------------------------------------

bool TDecoratedMainBaseForm_1::ForceFolder(const std::string& folder) {
    if (folder.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error);
}

bool TDecoratedMainBaseForm_1::folderOk(const std::string& folder) {
    if (ForceFolder(folder)) return true;
    core::showMessage(textbank::format(textbank::rstr_fmtmsg_FldrNotExstsNotCrtd, {folder}) + "\n" +
                          textbank::text(textbank::rstr_msg_CheckNameIsCorrect),
                      textbank::text(textbank::rstrCheckParams), core::MessageKind::Confirmation);
    return false;
}

bool TDecoratedMainBaseForm_1::CheckBeforeRun() {
    widgets::TSettingsFrame& frame = *ReportSettings1()->frame();
    if (GetCheckedReports().empty()) {
        core::showMessage(textbank::text(textbank::rstr_msg_RepsIsNotSel),
                          textbank::text(textbank::rstrCheckParams),
                          core::MessageKind::Notification);
        MainPageControl()->setCurrentWidget(TabSheet2());
        if (RepItemBox()->isEnabled()) RepItemBox()->setFocus();
        return false;
    }
    if (frame.Mode() == widgets::TRepMode::rmdByEmail) {
        if (!folderOk(frame.FldrSendRep().toStdString())) {
            ShowReportSettings();
            return false;
        }
        if (frame.UseCurrentAddress()) {
            if (frame.CurrentEmail().isEmpty()) {
                core::showMessage(textbank::text(textbank::rstr_msg_ActionOnFixedAddress),
                                  textbank::text(textbank::rstrCheckParams),
                                  core::MessageKind::Notification);
                ShowReportSettings();
                return false;
            }
            if (!folderOk(frame.FldrEmailAddr().toStdString())) return false;
        }
    }
    if (frame.Mode() == widgets::TRepMode::rmdSave &&
        !folderOk(frame.FldrSavingRep().toStdString()))
        return false;
    return true;
}

bool TDecoratedMainBaseForm_1::CheckReportParams(const TRepCaptionItemList& ticked) {
    if (!Panel5()->isHidden() && GetDateBegin() > GetDateEnd()) {
        core::showMessage(
            textbank::format(textbank::rstr_fmtmsg_ErrPeriod,
                             {dateTimeText(GetDateBegin()), dateTimeText(GetDateEnd())}),
            textbank::text(textbank::rstrReports), core::MessageKind::Error);
        return false;
    }
    std::string message;
    if (CheckParams(ticked, message)) return true;
    core::showMessage(message, textbank::text(textbank::rstrReports), core::MessageKind::Error);
    return false;
}

bool TDecoratedMainBaseForm_1::CheckParams(const TRepCaptionItemList&, std::string&) {
    return true;
}

bool TDecoratedMainBaseForm_1::HasMarkedRecords() {
    data::DataSet* ds = CurrentDataSet();
    if (!ds || !ds->active() || !ds->findField(kRCheckField)) return false;
    for (int row = 0; row < ds->recordCount(); ++row)
        if (ds->valueAt(row, ds->findField(kRCheckField)->index()).toString() == "+") return true;
    return false;
}

bool TDecoratedMainBaseForm_1::CanReportQuery(data::DataSet*, std::string&) {
    return true;
}

bool TDecoratedMainBaseForm_1::CanReportFields(data::DataSet*, std::string&) {
    return true;
}

bool TDecoratedMainBaseForm_1::CheckCurrentRecord(TRepCaptionItem& item) {
    if (runDebugBeforeReport_) {
        std::int32_t answer = 0;
        if (_CnfDebugOptionsExt(answer) && answer == 2) return false;
    }
    return CheckRecordForReport(CurrentDataSet(), item);
}

bool TDecoratedMainBaseForm_1::CheckRecordForReport(data::DataSet* dataSet, TRepCaptionItem& item) {
    std::string reason;
    if (!CanReportQuery(dataSet, reason)) {
        AddResultLine(FRefusedLines, item, reason);
        return false;
    }
    if (dataSet != CurrentDataSet() || IsReportPerRecord()) {
        if (!CanReportFields(dataSet, reason)) {
            AddResultLine(FRefusedLines, item, reason);
            return false;
        }
        if (ReportSettings1()->GetByEmailMode() && GetEMailAddress().empty()) {
            AddResultLine(FRefusedLines, item, textbank::text(textbank::rstrNoEMail));
            return false;
        }
    }
    return true;
}

// ---- the run -------------------------------------------------------------------------------

void TDecoratedMainBaseForm_1::RunReports() {
    // A burst of clicks runs nothing until 300 ms passed since the previous click, and a run
    // follows the end of the last one by at least a second.
    const std::int64_t now = nowMs();
    const bool early = FRunEnd + 1000 > now || FLastClick + 300 > now;
    FLastClick = now;
    if (early) return;
    if (!CheckBeforeRun()) return;
    BeforeRunReports();
    widgets::TSettingsFrame& frame = *ReportSettings1()->frame();
    FSendFolder = frame.FldrSendRep().toStdString();
    FEMailPerRecord = frame.Mode() == widgets::TRepMode::rmdByEmail && !frame.UseCurrentAddress();
    for (QStringList* list : {&FGeneralLines, &FSavedLines, &FNotSavedLines, &FNoDataLines,
                              &FNotCreatedLines, &FRefusedLines})
        list->clear();
    const TRepCaptionItemList ticked = GetCheckedReports();
    if (!CheckReportParams(ticked)) return;

    failedReports().clear();
    tickedInRun() = ticked.size();
    const KeptRecord master = keepRecord(MasterQuery(), FKeyFld);
    const KeptRecord current = keepRecord(CurrentDataSet(), FKeyFld);
    const KeptRecord additional = keepRecord(additionalDataSet_, FKeyFld);
    std::exception_ptr failure;
    try {
        runChecked(ticked);
    } catch (...) {
        failure = std::current_exception();
    }
    for (const KeptRecord* kept : {&master, &current, &additional}) goBack(*kept, FKeyFld);
    ShowReportsResult(textbank::text(textbank::rstrReportsResult));
    if (!failedReports().empty()) {
        const std::string said = failedReportsText(ticked.size());
        failedReports().clear();
        core::showMessage(said, textbank::text(textbank::rstrReports), core::MessageKind::Error);
    }
    FEMailPerRecord = false;
    raise();
    activateWindow();
    ActionList1Update();
    if (!failure) return;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        if (!core::IsUserBreak(e)) throw;
        core::showMessage(textbank::text(textbank::rstr_msg_AbortByUser), {},
                          core::MessageKind::Notification);
    }
}

void TDecoratedMainBaseForm_1::runChecked(const TRepCaptionItemList& ticked) {
    data::DataSet* ds = CurrentDataSet();
    const bool currentOnly = ReportSettings1()->frame()->UseCurrentRecord();
    // "All" rows into the report with nothing marked: the run is over every row the list shows,
    // marked for the run and unmarked when it ends, so that every report finds them as it finds
    // marked rows.
    const bool everyRow = ds && ds->active() && !currentOnly && !HasMarkedRecords() &&
                          SelectionIndex() == kAllRows && !ds->isEmpty();
    if (ds && ds->active() && !currentOnly && !everyRow && !HasMarkedRecords()) {
        tellNothingMarked();
        ShowReportsPage();
        return;
    }
    struct RunMarks {
        data::DataSet* list = nullptr;
        ~RunMarks() {
            if (!list || !list->active()) return;
            try {
                markRows(*list, MarkMode::None);
            } catch (const std::exception& e) {
                core::showMessage(userMessageOf(e), {}, core::MessageKind::Error);
            }
        }
    } runMarks;
    if (everyRow) {
        markRows(*ds, MarkMode::All);
        runMarks.list = ds;
    }
    if (currentOnly && (!ds || !ds->active() || ds->isEmpty())) {
        core::showMessage(textbank::text(textbank::rstr_msg_NoRecForReps),
                          textbank::text(textbank::rstrReports), core::MessageKind::Error);
        return;
    }
    // The run sees only the marked rows; the filters come back when it ends.
    std::optional<data::TRcheckFiltrate> marked;
    std::optional<data::TRcheckFiltrate> markedMaster;
    if (!currentOnly) {
        if (ds && ds->findField(kRCheckField)) {
            marked.emplace(ds, ds->findField(kRCheckField));
            marked->Apply();
        }
        data::DataSet* master = MasterQuery();
        if (master && master->active() && master->findField(kRCheckField)) {
            markedMaster.emplace(master, master->findField(kRCheckField));
            markedMaster->Apply();
        }
    }
    const bool debugEnable = _DbgIsEnable();
    const bool debugBefore = _DbgIsBeforeReport();
    runDebugIsEnable_ = debugEnable;
    runDebugBeforeReport_ = debugBefore;
    FRunStart = nowMs();
    std::exception_ptr failure;
    try {
        const int count = int(ticked.size());
        for (int i = 0; i < count; ++i) {
            TRepCaptionItem item = ticked[std::size_t(i)];
            RepItemBox()->setCurrentRow(item.Index);
            RepItemBoxClick();
            try {
                // A failure outside the making of one report (a module's own walk over its
                // records) is listed with its reason too; the next report still runs.
                const auto reason = failureOf(item.Caption, [&] {
                    if (FMasterDetail)
                        RunReportMD(item, i, count, false);
                    else
                        RunReport(item, i, count);
                });
                if (const auto note = reason ? noteFailed(item, *reason) : std::nullopt)
                    AddResultLine(FNotCreatedLines, item, *note);
            } catch (...) {
                // Cancelled: in a run of several reports this one is listed as cancelled, the
                // ones after it as not run.
                if (count > 1)
                    AddResultLine(FNotCreatedLines, item,
                                  textbank::text(textbank::rstr_msg_AbortByUser));
                for (int j = i + 1; j < count; ++j) {
                    TRepCaptionItem rest = ticked[std::size_t(j)];
                    AddResultLine(FNotCreatedLines, rest,
                                  textbank::text(textbank::rstrFwRepNotRun));
                }
                throw;
            }
            FSuppressNotCreated = false;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    FRunEnd = nowMs();
    _SetDbgIsEnable(debugEnable);
    _SetDbgIsBeforeReport(debugBefore);
    if (failure) std::rethrow_exception(failure);
}

bool TDecoratedMainBaseForm_1::RunReport(TRepCaptionItem& item, int index, int count) {
    RecordNamer prepare(item);
    data::DataSet* ds = CurrentDataSet();
    if (ReportSettings1()->frame()->UseCurrentRecord()) {
        FReportSource = GetReportSource(ds, false);
        prepare(recordName(ds, FNameFld));
        return MakeReport(item, index, count);
    }
    bool result = false;
    if (IsReportPerRecord() && ds) {
        for (ds->first(); !ds->eof(); ds->next()) {
            if (!isMarked(*ds)) continue;
            FReportSource = GetReportSource(ds, false);
            prepare(recordName(ds, FNameFld));
            result = MakeReport(item, index, count);
        }
        return result;
    }
    FReportSource = GetReportSource(ds, true);
    return MakeReport(item, index, count);
}

bool TDecoratedMainBaseForm_1::RunReportMD(TRepCaptionItem& item, int index, int count,
                                           bool perDetail) {
    RecordNamer prepare(item);
    data::DataSet* ds = CurrentDataSet();
    data::DataSet* master = MasterQuery();
    widgets::TSettingsFrame& frame = *ReportSettings1()->frame();
    bool result = false;
    auto eachDetail = [&](bool fromFirst) {
        if (!ds) return;
        if (fromFirst) ds->first();
        for (; !ds->eof(); ds->next()) {
            FReportSource = GetReportSource(ds, false);
            prepare(recordName(ds, FNameFld));
            result = MakeReport(item, index, count);
        }
    };
    if (frame.UseCurrentRecord()) {
        if (!perDetail) {
            FReportSource = GetReportSource(master, false);
            prepare(recordName(master, FNameFld));
            return MakeReport(item, index, count);
        }
        if (IsReportPerRecord()) {
            eachDetail(true);
            return result;
        }
        FReportSource = GetReportSource(ds, true);
        frame.setUseCurrentRecord(false);
        prepare({});
        result = MakeReport(item, index, count);
        frame.setUseCurrentRecord(true);
        return result;
    }
    if (IsReportPerRecord() && master) {
        for (master->first(); !master->eof(); master->next()) {
            if (!isMarked(*master)) continue;
            if (perDetail) {
                eachDetail(false);
            } else {
                FReportSource = GetReportSource(master, false);
                prepare(recordName(master, FNameFld));
                result = MakeReport(item, index, count);
            }
        }
        return result;
    }
    FReportSource = GetReportSource(perDetail ? ds : master, true);
    return MakeReport(item, index, count);
}

data::DataSet* TDecoratedMainBaseForm_1::GetReportSource(data::DataSet*, bool) {
    return nullptr;
}

bool TDecoratedMainBaseForm_1::MakeReport(TRepCaptionItem& item, int index, int count) {
    if (ReportSettings1()->GetByEmailMode() && !CheckCurrentRecord(item)) return false;
    // A report that fails is listed with its reason, its own work on the session (the lists it
    // filled ...) undone, and the run goes on with the next record and report.
    std::optional<db::Transaction> scope;
    if (db::Session* session = GetSessionQuietly(); session && session->isConnected())
        scope.emplace(*session);
    bool result = false;
    const auto reason = failureOf(item.Caption, [&] {
        if (const ServiceReport* declared = declaredReport(item.RGuid)) {
            makeDeclaredReport(item, *declared);
            result = true;
            return;
        }
        ReportRef report = FormReport(item);
        result = report && ProceedReport(item, report.get(), index, count);
    });
    if (reason) {
        scope.reset();
        if (const auto note = noteFailed(item, *reason))
            AddResultLine(FNotCreatedLines, item, *note);
        return false;
    }
    if (scope) scope->commit();
    if (!result && !FSuppressNotCreated) AddResultLine(FNotCreatedLines, item, {});
    return result;
}

// A declared report goes out as the window's settings say (shown, saved, printed, prepared for
// e-mail) through the same output as a report the window builds on the engine itself.
void TDecoratedMainBaseForm_1::makeDeclaredReport(TRepCaptionItem& item,
                                                  const ServiceReport& report) {
    ReportRequest request{*this, module() ? module()->folder() : std::string(), {}, {}};
    request.period = reportPeriod();
    request.title = item.Caption;
    const EXLReportOutput output{request.print,
                                 request.copies,
                                 request.printer,
                                 request.closeUnsaved,
                                 [&](const std::string& file) {
                                     request.fileName = file;
                                     request.written.clear();
                                     request.files.clear();
                                     report.build(request);
                                 },
                                 [&] { return request.files; }};
    inDeclaredRun_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{inDeclaredRun_};
    ProceedEXLReport(item, output, {});
}

std::unique_ptr<data::DataSet> TDecoratedMainBaseForm_1::reportRows() {
    data::DataSet* ds = CurrentDataSet();
    if (!ds) return nullptr;
    // In a run the list shows only the marked rows; a run per record or of the current record
    // is about that record alone.
    if (!inDeclaredRun_) return copyRows(*ds, RowChoice::Marked);
    const bool oneRecord = IsReportPerRecord() || ReportSettings1()->frame()->UseCurrentRecord();
    return copyRows(*ds, oneRecord ? RowChoice::Current : RowChoice::All);
}

ReportRef TDecoratedMainBaseForm_1::FormReport(const TRepCaptionItem& item) {
    ShowMsgKind("TDecoratedMainBaseForm_1.FormReport: function FormReport not override for \"" +
                    item.GetTitle() + "\"",
                MessageKind::Confirmation);
    return {};
}

bool TDecoratedMainBaseForm_1::ProceedReport(TRepCaptionItem& item, IEXLReportDM* report, int index,
                                             int count) {
    repaint();
    if (!report) throw core::InternalError("TDecoratedMainBaseForm_1.ProceedReport", "rep=nil");
    if (report->IsEmptyData()) {
        AddResultLine(FNoDataLines, item, {});
        return true;
    }
    widgets::TSettingsFrame& frame = *ReportSettings1()->frame();
    if (frame.AutoPrint())
        report->SetPrint(frame.Copies(),
                         frame.PrintersExist() ? frame.PrinterName().toStdString() : std::string());
    bool result = true;
    switch (frame.Mode()) {
        case widgets::TRepMode::rmdPreview:
            // A report that cannot be shown (no program to open it) is listed with its
            // reason; the other ticked reports are still made.
            if (const auto reason = failureOf(item.Caption, [&] {
                    if (count == 1)
                        report->ShowReport();
                    else
                        result = report->Execute();
                })) {
                AddResultLine(FNotCreatedLines, item,
                              textbank::format(textbank::rstr_fmt_Reason, {*reason}));
                return true;
            }
            break;
        case widgets::TRepMode::rmdSave:
            proceedSave(item, report);
            break;
        case widgets::TRepMode::rmdByEmail:
            proceedPrepare(item, report);
            break;
    }
    (void)index;
    if (!result)
        core::showMessage(textbank::text(textbank::rstr_msg_AbortByUser), {},
                          core::MessageKind::Notification);
    return result;
}

bool TDecoratedMainBaseForm_1::checkPrepared(IEXLReportDM* report) {
    if (report->IsPrepared()) return true;
    ShowMsg("TDecoratedMainBaseForm_1.ProceedReport: Title = \"" + report->GetTitle() +
                "\" Name = \"" + report->GetName() + "\"\n" +
                textbank::text(textbank::rstrFwReportNotSaved) + "\n" +
                textbank::text(textbank::rstrFwNotPrepared),
            textbank::text(textbank::rstrConfirmation), MessageKind::Confirmation);
    return false;
}

bool TDecoratedMainBaseForm_1::saveListed(const TRepCaptionItem& item, const std::string& file,
                                          const std::function<bool()>& save) {
    // A save that fails is told in the results with its reason; the run goes on with the next
    // report. A cancel still ends the run.
    bool saved = false;
    std::string reason = failureOf(item.Caption, [&] { saved = save(); }).value_or(std::string());
    if (saved) return true;
    if (reason.empty()) reason = textbank::text(textbank::rstrFileNotWritten);
    AddResultLine(FNotSavedLines, item,
                  file + " <" + textbank::format(textbank::rstr_fmt_Reason, {reason}) + ">");
    return false;
}

bool TDecoratedMainBaseForm_1::forceFolderListed(const TRepCaptionItem& item,
                                                 const std::string& file) {
    if (ForceFolder(std::filesystem::path(file).parent_path().string())) return true;
    AddResultLine(FNotSavedLines, item,
                  file + "<" +
                      textbank::format(textbank::rstr_fmt_Reason,
                                       {textbank::text(textbank::rstrErrorOfFldrCreation)}) +
                      ">");
    return false;
}

bool TDecoratedMainBaseForm_1::proceedSave(TRepCaptionItem& item, IEXLReportDM* report) {
    if (!checkPrepared(report)) return false;
    widgets::TSettingsFrame& frame = *ReportSettings1()->frame();
    FReportFolder = frame.FldrSavingRep().toStdString();
    std::string file = GetReportFileName(item.Index);
    file = frame.IsNewFileName() ? core::UniqueFileName(file) : replacedOrFree(file);
    if (!saveListed(item, file, [&] { return report->SaveToFile(file); })) return false;
    savedByModule().insert(workbookName(report->GetSavedFileName()));
    AddResultLine(FSavedLines, item,
                  FResultNote.empty() ? report->GetSavedFileName() : FResultNote);
    return true;
}

std::string TDecoratedMainBaseForm_1::MailFolderName(const std::string& address) {
    // The characters a folder name may not hold become "_"; so do the dots and blanks at either
    // end, so that no address names the send folder itself, its parent, or a hidden folder.
    std::string name = core::ReplaceInvalidPathChars(address, false);
    for (char& c : name) {
        if (static_cast<unsigned char>(c) < 0x20) c = '_';
    }
    for (std::size_t i = 0; i < name.size() && (name[i] == '.' || name[i] == ' '); ++i)
        name[i] = '_';
    for (std::size_t i = name.size(); i > 0 && (name[i - 1] == '.' || name[i - 1] == ' '); --i)
        name[i - 1] = '_';
    return name;
}

bool TDecoratedMainBaseForm_1::proceedPrepare(TRepCaptionItem& item, IEXLReportDM* report) {
    if (!checkPrepared(report)) return false;
    const std::string clean = enterMailFolder();
    std::string file = GetReportFileName(item.Index);
    if (ReportSettings1()->frame()->IsNewFileName()) file = core::UniqueFileName(file);
    if (!forceFolderListed(item, file)) return false;
    if (!saveListed(item, file, [&] { return report->SaveToFile(file); })) return false;
    AddResultLine(FSavedLines, item, report->GetSavedFileName());
    FilesForEMail().AddFile(clean,
                            report->GetSavedFileName().empty() ? file : report->GetSavedFileName());
    return true;
}

std::string TDecoratedMainBaseForm_1::enterMailFolder() {
    const std::string clean = MailFolderName(EMailAddress());
    std::string folder = FSendFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    const std::string today =
        core::FormatDateTime("yyyy-mm-dd", core::DateTime::today(), core::FormatSettings::system());
    FReportFolder = clean.empty() ? folder + today : folder + clean + "/" + today;
    return clean;
}

std::string fileNamePart(const std::string& text) {
    if (text.empty()) return {};
    return core::ValidateFileName("/" + core::ReplaceInvalidPathChars(text, false)).substr(1);
}

namespace {

// The report's file name with the cleaned prefix and "_" before its name part.
std::string withPrefix(const std::string& file, const std::string& prefix) {
    if (core::trim(prefix).empty()) return file;
    const std::filesystem::path path(file);
    return (path.parent_path() / (fileNamePart(prefix) + "_" + path.filename().string())).string();
}

}  // namespace

bool TDecoratedMainBaseForm_1::ProceedEXLReport(TRepCaptionItem& item,
                                                const EXLReportOutput& report,
                                                const std::string& prefix) {
    widgets::TSettingsFrame& frame = *ReportSettings1()->frame();
    struct Kept {
        const EXLReportOutput& report;
        bool print = report.PrintOnBuild;
        int copies = report.PrintCopies;
        std::string printer = report.PrinterName;
        bool close = report.CloseTemplateUnsaved;
        ~Kept() {
            report.PrintOnBuild = print;
            report.PrintCopies = copies;
            report.PrinterName = printer;
            report.CloseTemplateUnsaved = close;
        }
    } kept{report};
    report.PrintOnBuild = frame.AutoPrint();
    report.PrintCopies = frame.Copies();
    report.PrinterName = frame.PrintersExist() ? frame.PrinterName().toStdString() : std::string();
    report.CloseTemplateUnsaved = true;

    const widgets::TRepMode mode = frame.Mode();
    if (mode == widgets::TRepMode::rmdPreview) {
        report.Show({});
        return true;
    }
    std::string clean;
    if (mode == widgets::TRepMode::rmdSave)
        FReportFolder = frame.FldrSavingRep().toStdString();
    else
        clean = enterMailFolder();
    std::string file = withPrefix(GetReportFileName(item.Index), prefix);
    if (frame.IsNewFileName())
        file = core::UniqueFileName(file);
    else if (mode == widgets::TRepMode::rmdSave)
        file = replacedOrFree(file);
    if (mode == widgets::TRepMode::rmdByEmail && !forceFolderListed(item, file)) return false;
    // A build that fails is listed as not saved with its reason, not as saved.
    const auto build = [&] {
        report.Show(file);
        return true;
    };
    if (!saveListed(item, file, build)) return false;
    // The files the build wrote, which may have names of their own.
    const std::vector<std::string> written =
        report.Written ? report.Written() : std::vector<std::string>{file};
    if (mode == widgets::TRepMode::rmdSave && !FResultNote.empty()) {
        AddResultLine(FSavedLines, item, FResultNote);
        return false;
    }
    for (const std::string& saved : written) {
        savedByModule().insert(workbookName(saved));
        AddResultLine(FSavedLines, item, saved);
        if (mode == widgets::TRepMode::rmdByEmail) FilesForEMail().AddFile(clean, saved);
    }
    return false;
}

std::set<std::string>& TDecoratedMainBaseForm_1::savedByModule() const {
    static std::map<std::string, std::set<std::string>> saved;
    return saved[ModuleFileName()];
}

std::string TDecoratedMainBaseForm_1::replacedOrFree(const std::string& file) {
    const std::string written = workbookName(file);
    std::error_code error;
    if (savedByModule().count(written) || !std::filesystem::exists(written, error)) return file;
    if (AskYesNo(textbank::format(textbank::rstrFwReplaceSavedFile, {written}),
                 textbank::text(textbank::rstrConfirmation)))
        return file;
    return core::UniqueFileName(written);
}

std::string TDecoratedMainBaseForm_1::GetReportFolder() const {
    std::string folder = FReportFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

std::string TDecoratedMainBaseForm_1::GetReportFileName(int index) {
    const QListWidgetItem* entry = RepItemBox()->item(index);
    const std::string caption = entry ? entry->text().toStdString() : std::string();
    // The folder part is the window's own; only the caption is cleaned into a file name.
    std::string name = fileNamePart(caption + ".xls");
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    return widgets::ChangeExcelExt(local, QString::fromStdString(GetReportFolder() + name))
        .toStdString();
}

// ---- results -------------------------------------------------------------------------------

void TDecoratedMainBaseForm_1::AddResultLine(QStringList& list, const TRepCaptionItem& item,
                                             const std::string& note) {
    const std::string notePart = core::trim(note).empty() ? "" : "<" + note + ">";
    const bool perRecord = IsReportPerRecord() || ReportSettings1()->frame()->UseCurrentRecord();
    if (!perRecord || &list == &FSavedLines || &list == &FNotSavedLines ||
        &list == &FGeneralLines) {
        list.append(QString::fromStdString(item.Caption + "\t" + item.RecordText + " " + notePart));
        return;
    }
    // Per-record runs group the records under one header line per report.
    const QString header = QString::fromStdString(item.Caption + " " + notePart);
    if (list.isEmpty() || list.back().section('\x1f', 1) != header)
        list.append(header + '\x1f' + header);
    list.append(QString::fromStdString("\t" + item.RecordText) + '\x1f' + header);
}

void TDecoratedMainBaseForm_1::ShowReportsResult(const std::string& caption) {
    struct Section {
        QStringList* lines;
        const textbank::NamedText* heading;
    };
    const Section sections[] = {{&FGeneralLines, nullptr},
                                {&FSavedLines, &textbank::rstrSavedReps},
                                {&FNotSavedLines, &textbank::rstrNotSaved},
                                {&FNoDataLines, &textbank::rstrNoDataOnReps},
                                {&FNotCreatedLines, &textbank::rstrRepsIsNotCreated},
                                {&FRefusedLines, &textbank::rstrRefusedRepsCreation}};
    QStringList text;
    for (const Section& s : sections) {
        if (s.lines->isEmpty()) continue;
        QStringList lines = *s.lines;
        if (s.lines == &FSavedLines || s.lines == &FNotSavedLines) lines.sort(Qt::CaseInsensitive);
        text.append(
            "\n " + QString(45, '.') + "  " +
            (s.heading ? QString::fromStdString(textbank::text(*s.heading)) + ":" : QString()));
        for (const QString& line : lines) text.append(line.section('\x1f', 0, 0));
        s.lines->clear();
    }
    if (text.isEmpty()) return;
    QApplication::processEvents();
    ShowFileList1(&text, caption);
}

}  // namespace framework
