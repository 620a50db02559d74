/*
 * Gives data modules a session, a schema, a period and an optional progress window for long
 * operations. initWithSession does its work after the constructor, so the overridable setters and
 * InitDataModule reach the derived class. The progress calls share ind_ and showProgress_: with
 * progress off, SetIndName and AdvanceInd report true, so a loading loop runs on unchanged.
 */
#include "framework/TBaseDM.h"
#include "textbank/QtText.h"

#include "framework/DataModuleServices.h"
#include "core/MessageService.h"
#include "framework/TScrollComponentList.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include "core/Error.h"


namespace framework {

TBaseDM::TBaseDM(QObject* owner) : QObject(owner) {}

TBaseDM::~TBaseDM() { FreeInd(); }

void TBaseDM::initWithSession(db::Session* session, const QString& shema) {
    quiet_ = false;
    SetSession(session);
    SetShema(shema);
    showProgress_ = true;
    ind_.reset();
    registry_ = std::make_unique<TScrollComponentList>(this);
    // Comes last so that an override finds the session, schema and registry in place.
    InitDataModule();
}

// DoneDataModule is called here because a destructor would no longer reach the derived override.
// The pointer is invalid after this call.
void TBaseDM::Free() {
    FreeInd();
    DoneDataModule();
    delete this;
}

void TBaseDM::SetShema(const QString& shema) { shema_ = shema; }
void TBaseDM::SetSession(db::Session* session) { session_ = session; }
void TBaseDM::InitDataModule() {}
void TBaseDM::DoneDataModule() {}

void TBaseDM::SetPeriod(core::DateTime begin, core::DateTime end) {
    dateBegin_ = begin;
    dateEnd_ = end;
}

void TBaseDM::CreateInd(const QString& text, int max) {
    if (!showProgress_) return;
    ind_ = DataModuleServices::createProgress(textbank::qs(textbank::rstr_act_DataLoading), text,
                                              max, 1);
}

bool TBaseDM::SetIndName(const QString& text) {
    if (!showProgress_) return true;
    // A missing window gives false, like a cancel, but without the warning AdvanceInd shows.
    return ind_ && ind_->setText(text);
}

bool TBaseDM::AdvanceInd(const QString& text) {
    if (!showProgress_) return true;
    if (!ind_) {
        ShowMsg(QStringLiteral("TBaseDM.AdvanceInd: Indicator is not defined (FInd = nil)"),
                QString(), MessageKind::Confirmation);
        return false;
    }
    return ind_->advance(text);
}

void TBaseDM::FreeInd() { ind_.reset(); }

void TBaseDM::RaiseUserBreak() { throw core::UserBreak(); }

void TBaseDM::ShowMsg(const QString& text, const QString& caption, MessageKind kind) {
    if (!quiet_)
        core::showMessage(text.toStdString(), caption.toStdString(), kind);
}

void TBaseDM::ShowMsgKind(const QString& text, MessageKind kind) { ShowMsg(text, QString(), kind); }

}  // namespace framework
