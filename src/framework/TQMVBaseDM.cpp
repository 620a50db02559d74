/*
 * Keeps the progress window, quiet switch and period of a data module behind small calls that a
 * long-running load makes. CreateProgress has to come before the other progress calls, which throw
 * when progress is on and no window exists. Switching progress off turns them into calls that do
 * nothing.
 */
#include "framework/TQMVBaseDM.h"
#include "textbank/QtText.h"

#include "framework/DataModuleServices.h"
#include "core/MessageService.h"
#include "framework/TScrollComponentList.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include "core/Error.h"


namespace framework {

TQMVBaseDM::TQMVBaseDM(QObject* owner) : QObject(owner) {}

TQMVBaseDM::~TQMVBaseDM() { ReleaseProgress(); }

// Runs after the whole object is constructed, so the virtual InitDataModule reaches the
// descendant's override and the registry, which scans this object's children, finds those the
// descendant's constructor made.
void TQMVBaseDM::init() {
    quiet_ = false;
    showProgress_ = true;
    registry_ = std::make_unique<TScrollComponentList>(this);
    InitDataModule();
}

void TQMVBaseDM::InitDataModule() {}
void TQMVBaseDM::DoneDataModule() {}

void TQMVBaseDM::SetPeriod(core::DateTime date1, core::DateTime date2) {
    dt1_ = date1;
    dt2_ = date2;
}

void TQMVBaseDM::CreateProgress(const QString& text, int max) {
    // The switch is tested at call time: turned on after this returned without a window, the next
    // ProgressAdvance throws.
    if (!showProgress_) return;
    progress_ =
        DataModuleServices::createProgress(textbank::qs(textbank::rstrLoading), text, max, 5);
}

void TQMVBaseDM::ReleaseProgress() { progress_.reset(); }

ProgressWindow& TQMVBaseDM::requireProgress(const char* missing) {
    if (!progress_) throw core::InternalError("TQMVBaseDM", missing);
    return *progress_;
}

// The two texts differ ("FIProgresss" with three letters s in one of them); callers and logs may
// search for either, so both are kept.
bool TQMVBaseDM::ProgressAdvance(const QString& text) {
    if (!showProgress_) return true;
    return requireProgress("FIProgresss is not created").advance(text);
}

bool TQMVBaseDM::ProgressReset(const QString& text, int max) {
    if (!showProgress_) return true;
    return requireProgress("FIProgress is not created").reset(text, max);
}

bool TQMVBaseDM::ProgressText(const QString& text) {
    // Unlike its two neighbours this answers false with progress off, so false alone does not mean
    // that the user cancelled.
    if (!showProgress_) return false;
    return requireProgress("FIProgress is not created").setText(text);
}

void TQMVBaseDM::RaiseUserBreak() { throw core::UserBreak(); }

void TQMVBaseDM::ShowMsg(const QString& text, const QString& caption, MessageKind kind) {
    if (!quiet_)
        core::showMessage(text.toStdString(), caption.toStdString(), kind);
}

void TQMVBaseDM::ShowMsgKind(const QString& text, MessageKind kind) { ShowMsg(text, QString(), kind); }

}  // namespace framework
