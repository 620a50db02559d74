/*
 * Finds services in the module folder that are not registered yet, lets the user tick the wanted
 * ones and writes those to the database. RegisterNewServices() runs the whole path:
 * SelectNewServices() scans the folder and shows TLoader, whose GetList() hands back copies of the
 * ticked services, and these are then written and committed. The dialog owns the scan result while
 * it is open, and its rows match the found services by position.
 */
#include "hostshell/TLoader.h"

#include "hostshell/AdminContext.h"
#include "hostshell/MenuDialogs.h"

#include "core/CommonFunctions.h"
#include "core/MessageService.h"
#include "db/Package.h"
#include "db/Session.h"
#include "framework/BaseService.h"
#include "framework/UiAction.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/LauncherTexts.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace hostshell {
namespace {

// Empty data or data that is not a valid PNG gives a null icon, so the row simply appears without
// one.
QIcon iconOf(const std::string& png) {
    QPixmap pixmap;
    if (!png.empty() &&
        pixmap.loadFromData(reinterpret_cast<const uchar*>(png.data()), uint(png.size()), "PNG"))
        return QIcon(pixmap);
    return {};
}

}  // namespace

// Takes over the scan and builds the window from it. The second list, with the modules that could
// not be loaded, is created only when there are some.
TLoader::TLoader(AdminContext& context, ModuleScan scan, QWidget* parent)
    : QDialog(parent), context_(context), scan_(std::move(scan)) {
    setObjectName("TLoader");
    setWindowTitle(qs(tableText(context_.texts, table::ServiceRegistration)));
    lvServices_ = new QTreeWidget(this);
    lvServices_->setRootIsDecorated(false);
    lvServices_->setHeaderLabels({qs(textbank::rstrService), qs(textbank::rstrLibrary)});
    lvServices_->setColumnWidth(0, 200);
    lvServices_->setColumnWidth(1, 150);
    lvServices_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One row per service, in the order of scan_.services. GetList() uses the row number as index
    // into that vector, so sorting, filtering or removing rows would return the wrong services.
    for (const FoundService& found : scan_.services) {
        auto* row = new QTreeWidgetItem(lvServices_);
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Each service starts ticked, so accepting at once registers everything found.
        row->setCheckState(0, Qt::Checked);
        row->setText(0, qs(found.service->Caption()));
        row->setIcon(0, iconOf(found.iconPng));
        row->setText(1, qs(found.service->DLLName));
        row->setToolTip(0, qs(found.service->Description()));
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lvServices_, 3);
    if (!scan_.skipped.empty()) {
        layout->addWidget(new QLabel(qs(textbank::rstrNotLoaded), this));
        lvSkipped_ = new QTreeWidget(this);
        lvSkipped_->setRootIsDecorated(false);
        lvSkipped_->setHeaderLabels({qs(textbank::rstrLibrary), qs(textbank::rstrReason)});
        lvSkipped_->setColumnWidth(0, 150);
        for (const SkippedModule& skipped : scan_.skipped) {
            auto* row = new QTreeWidgetItem(lvSkipped_);
            row->setText(0, qs(skipped.file));
            // Line breaks become spaces to keep the row one line high; the tooltip shows the
            // reason with its breaks.
            row->setText(1, qs(skipped.reason).replace('\n', ' '));
            row->setToolTip(1, qs(skipped.reason));
        }
        layout->addWidget(lvSkipped_, 1);
    }

    auto makeAction = [this](const textbank::NamedText& text, const char* shortcut,
                             CheckChange change) {
        auto* action = new QAction(qs(text), this);
        action->setToolTip(action->text());
        action->setShortcut(QKeySequence(shortcut));
        action->setShortcutContext(Qt::WindowShortcut);
        // The change is captured by value, because the lambda runs long after makeAction has
        // returned.
        connect(action, &QAction::triggered, this,
                [this, change] { changeChecks(lvServices_, change); });
        // No menu or button carries these actions, so they must be added to the dialog itself;
        // without this their shortcuts would not fire.
        addAction(action);
        return action;
    };
    acSelectAll_ = makeAction(textbank::rstr_to_SelectAll, "Ctrl+S", CheckChange::All);
    acUnselect_ = makeAction(textbank::rstr_to_Unselect, "Ctrl+U", CheckChange::None);
    acInvert_ = makeAction(textbank::rstr_to_InvertSelect, "Ctrl+I", CheckChange::Invert);

    btnApply_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton),
                                qs(textbank::rstr_to_Apply), this);
    btnCancel_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                 qs(textbank::rstr_to_Cancel), this);
    // With no service to choose, only cancelling is left.
    btnApply_->setEnabled(!scan_.services.empty());
    btnApply_->setDefault(true);
    // accept() and reject() both end in done(), which is where the choice is checked.
    connect(btnApply_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnApply_);
    buttons->addWidget(btnCancel_);
    layout->addLayout(buttons);
    resize(420, scan_.skipped.empty() ? 320 : 420);
}

TLoader::~TLoader() = default;

// Accepting with nothing ticked shows a warning and returns without calling the base class, which
// keeps the dialog open. Cancelling skips the check and always closes.
void TLoader::done(int result) {
    if (result == QDialog::Accepted) {
        bool anyChecked = false;
        for (int i = 0; i < lvServices_->topLevelItemCount(); ++i)
            anyChecked = anyChecked || lvServices_->topLevelItem(i)->checkState(0) == Qt::Checked;
        if (!anyChecked) {
            context_.prompts.showMessage({tableText(context_.texts, table::NoServiceChosen),
                                          textbank::text(textbank::rstrNotification),
                                          core::MessageIcon::Warning});
            return;
        }
    }
    QDialog::done(result);
}

// Builds new objects with Assign, so the caller owns the list and can keep it after the dialog is
// gone. With three rows and the middle one unticked, the result holds copies of services 0 and 2.
std::vector<std::unique_ptr<framework::TBaseService>> TLoader::GetList() const {
    std::vector<std::unique_ptr<framework::TBaseService>> list;
    for (int i = 0; i < lvServices_->topLevelItemCount(); ++i) {
        if (lvServices_->topLevelItem(i)->checkState(0) != Qt::Checked) continue;
        auto copy = std::make_unique<framework::TBaseService>();
        copy->Assign(*scan_.services.at(std::size_t(i)).service);
        list.push_back(std::move(copy));
    }
    return list;
}

// Returns true only if chosen holds something at the end. A scan the user broke off, a scan
// without new services and a cancelled dialog each return false and leave chosen as it was.
bool SelectNewServices(AdminContext& context,
                       std::vector<std::unique_ptr<framework::TBaseService>>& chosen,
                       const std::function<bool(const std::string& guid)>& isRegistered,
                       const LoaderRunner& run) {
    ModuleScan scan;
    try {
        scan = scanModuleFolder(context.moduleFolder, isRegistered, context.translation,
                                context.texts);
    } catch (const core::UserBreak&) {
        context.prompts.showMessage({textbank::text(textbank::rstr_msg_ExecutionIsAbort),
                                     textbank::text(textbank::rstrNotification),
                                     core::MessageIcon::Information});
        return false;
    }
    // No dialog opens for an empty result. The reasons of skipped modules are added to the
    // message, which turns from information into a warning, since a wanted service may be in one
    // of them.
    if (scan.services.empty()) {
        std::string text = tableText(context.texts, table::NoNewServices);
        for (const SkippedModule& skipped : scan.skipped) text += "\n\n" + skipped.reason;
        context.prompts.showMessage(
            {text, textbank::text(textbank::rstrNotification),
             scan.skipped.empty() ? core::MessageIcon::Information : core::MessageIcon::Warning});
        return false;
    }
    // The scan is moved into the dialog and must not be read after this line.
    TLoader loader(context, std::move(scan));
    // A given runner replaces exec() and decides by its result whether the choice counts.
    const bool accepted = run ? run(loader) : loader.exec() == QDialog::Accepted;
    if (!accepted) return false;
    // Appends to chosen, so entries the caller had put there stay and also count for the result.
    for (auto& service : loader.GetList()) chosen.push_back(std::move(service));
    return !chosen.empty();
}

// Runs the selection and the writing as one framework action on the session, and reports whether
// the services were committed.
bool RegisterNewServices(AdminContext& context,
                         const std::function<bool(const std::string& guid)>& isRegistered,
                         const LoaderRunner& run) {
    bool registered = false;
    framework::runAction("TMenuConfig.acAddSrv", &context.session, [&] {
        std::vector<std::unique_ptr<framework::TBaseService>> chosen;
        // Leaves the action before the package is used, so nothing is written or committed.
        if (!SelectNewServices(context, chosen, isRegistered, run)) return;
        // The package is addressed through its schema, for example "TESSARON5.MENUPACK".
        db::Package menupack(&context.session, nullptr, "opMENUPACK", context.schema + ".MENUPACK");
        writeRegistration(menupack, chosen);
        // One commit follows after the whole list is written. The flag is set last, so an
        // exception while writing or committing leaves it false.
        context.session.commit();
        registered = true;
    });
    return registered;
}

}  // namespace hostshell
