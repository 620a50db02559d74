/*
 * Carries a module's service window from its creation to its closing. serviceFormArgs prepares the
 * constructor's arguments, the constructor fills the report menu from the service's definition,
 * and initService then adds the launcher's callback and the icon. A report runs from the menu
 * through runDeclaredReport into the report's build function, which gets a ReportRequest tied to
 * this window. Closing commits the shared session and, for a service window, leads to the
 * destructor, which tells the launcher that the window is gone.
 */
#include "framework/TMainBaseForm.h"
#include "textbank/QtText.h"

#include "core/MessageService.h"

#include "framework/ListPage.h"
#include "framework/UiAction.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/FrameworkResources.h"

#include "core/Error.h"
#include "data/DataSet.h"
#include "db/Session.h"
#include "host/ModuleConsole.h"
#include "settings/FormSettings.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

namespace framework {

TMainBaseForm::TMainBaseForm(const FormArgs& args) : TBaseForm(args), module_(args.module) {
    serviceGuid_ = args.serviceGuid;
    reportMenu_ = new QMenu(this);
    reportMenu_->setObjectName("ReportMenu");
    if (const ServiceDefinition* service = module_ ? module_->service(serviceGuid_) : nullptr) {
        for (const ServiceReport& report : service->reports) {
            // A report without a build function gets no menu entry; declaredReport skips it by the
            // same test, so the menu offers nothing that could not be run.
            if (!report.build) continue;
            QAction* action =
                reportMenu_->addAction(QString::fromStdString(textbank::CaseMessageTxt(
                    report.name.russian,
                    report.name.english.empty() ? report.name.russian : report.name.english)));
            action->setObjectName(QString::fromStdString(report.guid));
            // The handler keeps its own copy of the guid and looks the report up again when
            // triggered, so it holds no reference into the loop.
            const std::string guid = report.guid;
            QObject::connect(action, &QAction::triggered, this, [this, guid] {
                runAction("TMainBaseForm.Report", [this, guid] { runDeclaredReport(guid); });
            });
        }
    }
    ExcludeFromTranslation(reportMenu_);
    panel1_ = addButtonBar(clientLayout_);
    auto* bar = new QHBoxLayout(panel1_);
    bar->addStretch(1);
    okBtn_ = new QPushButton(QStringLiteral("Закрыть"), panel1_);
    okBtn_->setObjectName("OkBtn");
    okBtn_->setFixedSize(100, 30);
    bar->addWidget(okBtn_);
    QObject::connect(okBtn_, &QPushButton::clicked, this,
                     [this] { runAction("TMainBaseForm.OkBtnClick", [this] { close(); }); });
}

// Without a callback the answer is 1, the same code the destructor words as a loading error. The
// command is cut to one byte, so only 0 to 255 arrive unchanged: 260 would be sent as 4.
int TMainBaseForm::SendServiceCmd(int cmd) {
    if (!callback_ || !callback_->ExecServiceCmd) return 1;
    return callback_->ExecServiceCmd(callback_->Context, nullptr, serviceGuid_.c_str(),
                                     static_cast<uint8_t>(cmd));
}

TMainBaseForm::~TMainBaseForm() {
    // A window that never got a callback goes silently. Sending through SendServiceCmd would
    // return 1 in that case and bring up the error box below.
    if (!callback_ || !callback_->ExecServiceCmd) return;
    int r = callback_->ExecServiceCmd(callback_->Context, nullptr, serviceGuid_.c_str(),
                                      TESS_CMD_WINDOW_GONE);
    // 0 means the launcher took the message; 1 and 3 have texts of their own, and other codes
    // share the unknown-error text.
    if (r == 0) return;
    std::string why;
    if (r == 1) {
        why = textbank::text(textbank::rstrErrorOfLoading);
    } else if (r == 3) {
        // The launcher's not-found text is shown as the package holds it, untranslated.
        why = std::string(textbank::rstrServiceNotFound.russian);
    } else {
        why = textbank::text(textbank::rstrUnknownError);
    }
    core::showMessage(
        textbank::format(textbank::rstr_fmt_AplService, {windowTitle().toStdString()}) + "\r\n" +
            why,
        "TMainBaseForm.Destroy", MessageKind::Error);
}

// The result is true or an exception, never false, so code after the call runs only with an
// accepted console.
bool TMainBaseForm::CheckConsole(host::ModuleConsole& console) {
    auto info = console.GetConsoleInfo();
    if (info.Answered && info.VersionOk) return true;
    std::string text = "TMainBaseForm.CheckConsole: ";
    // An answer at this point means the version was refused, so the text shows the launcher's
    // versions beside the required one; without an answer only the required version can be named.
    if (info.Answered) {
        // The required-version text is used as the package holds it, untranslated.
        text += textbank::text(textbank::rstrConsole) + ": " +
                textbank::text(textbank::rstrCheckVer) + "\r\n" +
                textbank::format(textbank::rstr_fmt_FileVer, {info.LauncherVersion.FileVersion}) +
                ";" +
                textbank::format(textbank::rstr_fmt_ProductVer,
                                 {info.LauncherVersion.ProductVersion}) +
                ";\r\n" +
                textbank::formatChecked(textbank::rstr_fmtmsg_IsNecessaryConsoleFileVer.russian,
                                        {info.RequiredVersion}) +
                "\r\n";
    } else {
        const std::string& v = console.requiredVersion();
        text += textbank::text(textbank::rstrFwCheckConsoleVersion) + "\r\n" +
                textbank::format(textbank::rstrFwFromStandardConsole, {v});
    }
    throw core::Error(core::ErrorCategory::External, text);
}

// Returns a pointer into the module's service definition, to be used only while that definition
// lives. Null stands for no module, no such service, no such report, or a report without a build
// function.
const ServiceReport* TMainBaseForm::declaredReport(const std::string& reportGuid) const {
    const ServiceDefinition* service = module_ ? module_->service(serviceGuid_) : nullptr;
    if (!service) return nullptr;
    for (const ServiceReport& r : service->reports)
        if (r.build && sameGuid(r.guid.c_str(), reportGuid.c_str())) return &r;
    return nullptr;
}

std::string TMainBaseForm::runDeclaredReport(const std::string& reportGuid,
                                             const std::string& fileName) {
    const ServiceReport* report = declaredReport(reportGuid);
    if (!report)
        throw core::InternalError("TMainBaseForm.runDeclaredReport",
                                  "the service builds no report " + reportGuid);
    // module_ needs no test of its own: a report was found, which declaredReport manages only with
    // a module.
    ReportRequest request{*this, module_->folder(), fileName, {}};
    request.period = reportPeriod();
    request.title = textbank::CaseMessageTxt(report->name.russian, report->name.english.empty()
                                                                       ? report->name.russian
                                                                       : report->name.english);
    report->build(request);
    // Comes from the build function's calls of wrote(), not from fileName; it stays as the request
    // began if none was reported.
    return request.written;
}

// Null counts as no rows, so markedRows() refuses for a window that does not override this.
std::unique_ptr<data::DataSet> TMainBaseForm::reportRows() {
    return nullptr;
}

// After "a.xlsx" and then "b.xlsx", written is "b.xlsx" and files holds both in that order. An
// empty name changes neither.
void ReportRequest::wrote(const std::string& file) {
    if (file.empty()) return;
    written = file;
    files.push_back(file);
}

std::unique_ptr<data::DataSet> ReportRequest::markedRows() const {
    std::unique_ptr<data::DataSet> rows = window.reportRows();
    // refuseNothingMarked always throws, so the return below is reached only with at least one row
    // and callers need no null test.
    if (!rows || rows->isEmpty()) refuseNothingMarked();
    return rows;
}

void tellNothingMarked() {
    core::showMessage(textbank::text(textbank::rstr_msg_RecForRepsIsNotSel),
                      textbank::text(textbank::rstrCheckParams), core::MessageKind::Notification);
}

// Shows the note and then leaves by UserBreak, which ends the report under way; tellNothingMarked
// alone lets its caller carry on.
void refuseNothingMarked() {
    tellNothingMarked();
    throw core::UserBreak();
}

// Registers one switch for each right, numbered from 1: a service with three rights gets switches
// for 1, 2 and 3. Without a definition the page's own highest right sets the count. The switches
// hold the page by reference, so it must live as long as they can be called.
void TMainBaseForm::addRightsOf(ListPage& page) {
    const ServiceDefinition* service = module_ ? module_->service(serviceGuid_) : nullptr;
    const int rights = service ? int(service->rights.size()) : page.highestRight();
    for (int right = 1; right <= rights; ++right)
        AddAccessProc([&page, right](bool on) { page.enableRight(right, on); });
}

// The menu's size decides: no entry leaves the work to the base form, a single one runs at once,
// and several open the menu at the cursor. popup() returns before the user has chosen, so the
// report then starts from the action's handler.
void TMainBaseForm::ReportByGrid() {
    const QList<QAction*> reports = reportMenu_->actions();
    if (reports.isEmpty()) return TBaseForm::ReportByGrid();
    if (reports.size() == 1) return reports.front()->trigger();
    reportMenu_->popup(QCursor::pos());
}

// args.module is used without a test, so a service form needs a module here, while the window's
// other methods accept a null module_.
FormArgs TMainBaseForm::serviceFormArgs(const ServiceArgs& args) {
    auto& console = args.module->console();
    FormArgs result;
    result.mode = args.accessMode;
    result.session = console.GetConsoleOraSession();
    result.shema = console.GetConsoleShema();
    // Row marks are the service's own: the same list in two services of a module keeps two
    // sets of marks.
    result.ownServiceGuid = args.guid.empty() ? args.module->ownServiceGuid() : args.guid;
    result.moduleFile = args.module->fileName();
    result.module = args.module;
    // Stays as it was given, even if empty; only ownServiceGuid above falls back to the module's
    // own guid.
    result.serviceGuid = args.guid;
    return result;
}

// Until this has run, the window counts as an ordinary one: FormClose does not mark it for
// deletion and the destructor tells the launcher nothing.
void TMainBaseForm::initService(const ServiceArgs& args) {
    serviceGuid_ = args.guid;
    callback_ = args.callback;
    isService_ = true;
    for (const auto& s : args.module->services()) {
        // The first service with this icon name and a non-empty picture ends the search, even if
        // the picture cannot be decoded; the window then keeps the icon it had.
        if (s.iconName == args.iconName && !s.iconPng.empty()) {
            QPixmap icon;
            if (icon.loadFromData(reinterpret_cast<const uchar*>(s.iconPng.data()),
                                  uint(s.iconPng.size()))) {
                setWindowIcon(icon);
            }
            break;
        }
    }
}

void* TMainBaseForm::queryInterface(const char* iid) {
    // The cast comes before the conversion to void*, because the caller will read the pointer as
    // ITessaron* and a base subobject can lie at another address than the window. The identifier
    // is compared as text, so the caller may pass its own copy.
    if (iid && std::strcmp(iid, ITessaron::IID) == 0) return static_cast<ITessaron*>(this);
    return nullptr;
}

// The setting is stored under schema and object name, so renaming the window object loses the
// saved value. Without a schema this answers false, and SaveShowFiltered stores nothing.
bool TMainBaseForm::LoadShowFiltered() {
    if (GetShemaQuietly().empty()) return false;
    return formSettings()
        .GetSetting(GetShemaQuietly(), objectName().toStdString(), "ShowFiltered", {},
                    settings::SettingKind::Boolean, false)
        .toBool();
}

void TMainBaseForm::SaveShowFiltered(bool filtered) {
    if (GetShemaQuietly().empty()) return;
    formSettings().SetSetting(GetShemaQuietly(), objectName().toStdString(), "ShowFiltered", {},
                              core::Variant(filtered));
}

void TMainBaseForm::RefreshData() {
    core::showMessage("TMainBaseForm.RefreshData!", {}, MessageKind::Plain);
}

// The base goes first, then the button gets its text from the text bank in place of the one set in
// the constructor.
void TMainBaseForm::SetTexts() {
    TBaseForm::SetTexts();
    okBtn_->setText(textbank::qs(textbank::rstrExit));
    KeepOwnCaption();
    ExcludeFromTranslation(panel1_);
    ExcludeFromTranslation(okBtn_);
}

void TMainBaseForm::FormClose() {
    TBaseForm::FormClose();
    // A service window ends with its closing; any other window of this class is only hidden.
    if (isService_) setAttribute(Qt::WA_DeleteOnClose);
    // What the window left on the shared session is committed as it goes. The window's own
    // operations ran in scopes of their own, so there is nothing of another window's here; a
    // window closed inside another window's operation leaves the commit to that operation.
    if (db::Session* session = GetSessionQuietly(); session && session->isConnected()) {
        try {
            session->commit();
        } catch (...) {
            // A failed commit is reported and not passed on, so the window still finishes closing.
            reportFailure("TMainBaseForm.FormClose", std::current_exception());
        }
    }
}

int TMainBaseForm::GetDigitsAfterPointAmount() {
    return ParamPackDigits("DIGITS_AFTER_POINT_AMOUNT");
}

int TMainBaseForm::GetDigitsAfterPointCost() {
    return ParamPackDigits("DIGITS_AFTER_POINT_COST");
}

// The number of digits is asked for at each call and not kept here, so a format follows the
// current parameter; amount and cost have separate ones.
std::string TMainBaseForm::GetAmountFormat() { return DigitsFormat(GetDigitsAfterPointAmount()); }

std::string TMainBaseForm::GetCostFormat() { return DigitsFormat(GetDigitsAfterPointCost()); }

}  // namespace framework
