#include "framework/TBaseForm.h"

#include "framework/MessageBoxService.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include "core/Error.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace framework {

using textbank::CaseMessageTxt;

TBaseForm::TBaseForm(const FormArgs& args)
    : TComBaseForm(args.owner),
      FMode(args.mode),
      FSession(args.session),
      FShema(args.shema),
      FBusyText(CaseMessageTxt("TBaseForm.Create: Приложение занято",
                               "TBaseForm.Create: The application occupied")) {
    FAutoAssign = FSession != nullptr && !FShema.empty();
}

TBaseForm::~TBaseForm() = default;

void TBaseForm::BeforeFormCreate() {
    FSettingsSaved = false;
    std::string errorText;
    if (!FillAccess(errorText) && !errorText.empty()) {
        throw core::Error(core::ErrorCategory::Input, errorText);
    }
}

void TBaseForm::AfterConstruction() {
    AfterCreateForm();
    FConstructed = true;
    FCanClose = true;
}

bool TBaseForm::FillAccess(std::string& errorText) {
    FuncAccessList.clear();
    FillFuncAccessList();
    if (FMode.empty() || FuncAccessList.empty()) return true;
    if (FMode[0] != '1') {
        ErrorMsg(textbank::text(textbank::rstr_msg_IncorrectAccessMode) + ": FMode = \"" + FMode +
                 "\"");
        return false;
    }
    if (FMode.size() != FuncAccessList.size() + 1) {
        errorText = textbank::text(textbank::rstr_msg_IncorrectAccessRights) + "\r\n" +
                    textbank::text(textbank::rstr_msg_FulfilServiceRewrite);
        return false;
    }
    for (std::size_t i = 0; i < FuncAccessList.size(); ++i) {
        if (!FuncAccessList[i]) {
            throw core::InternalError("TBaseForm.FillAccess",
                                      "FuncAccessList.Items[" + std::to_string(i) + "]=nil");
        }
        FuncAccessList[i](FMode[i + 1] == '1');
    }
    return true;
}

db::Session* TBaseForm::GetSession() {
    if (!FSession) {
        ShowMsgKind(CaseMessageTxt("TBaseForm.GetSession: Сессия не определена!",
                                "TBaseForm.GetSession: Session is not defined!"),
                    MessageKind::Error);
    }
    return FSession;
}

const std::string& TBaseForm::GetShema() {
    if (FShema.empty()) {
        ShowMsgKind(CaseMessageTxt("TBaseForm.GetShema: Схема не определена!",
                                "TBaseForm.GetShema: Scheme is not defined!"),
                    MessageKind::Error);
    }
    return FShema;
}

void TBaseForm::SetSession(db::Session* session) {
    if (!FCreatedWithMode) return;
    FSession = session;
}

void TBaseForm::SetShema(const std::string& shema) {
    if (!FCreatedWithMode) return;
    FShema = shema;
}

void TBaseForm::SetBusy(bool busy) {
    if (busy == FBusy) return;
    FBusy = busy;
    if (busy) {
        setEnabled(false);
        return;
    }
    QPointer<QWidget> focus = focusWidget();
    // Events queued for the window while it was disabled are handled before it takes input
    // again, so that a click made during the operation does not land afterwards.
    QCoreApplication::sendPostedEvents(this);
    setEnabled(true);
    if (focus) focus->setFocus();
}

void TBaseForm::ShowMsg(const std::string& text, const std::string& caption, MessageKind kind) {
    MessageBoxService::current().show(this, caption, text, kind);
}

void TBaseForm::ShowMsgKind(const std::string& text, MessageKind kind) {
    MessageBoxService::current().show(this, "", text, kind);
}

bool TBaseForm::AskYesNo(const std::string& text, const std::string& caption) {
    return MessageBoxService::current().askYesNo(this, caption, text);
}

bool TBaseForm::Confirm(const std::string& text) {
    return AskYesNo(text, textbank::text(textbank::rstrConfirmation));
}

void TBaseForm::ErrorMsg(const std::string& text) {
    ShowMsg(text, textbank::text(textbank::rstrReports), MessageKind::Error);
}

QWidget* TBaseForm::addButtonBar(QVBoxLayout*& clientLayout) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    clientLayout = new QVBoxLayout;
    layout->addLayout(clientLayout, 1);
    auto* bar = new QWidget(this);
    bar->setObjectName("Panel1");
    bar->setFixedHeight(41);
    layout->addWidget(bar);
    return bar;
}

bool TBaseForm::FormCloseQuery() {
    if (FCanClose) return true;
    ShowMsg(FBusyText, CaseMessageTxt("Закрытие окна", "Closing of the window"),
            MessageKind::Confirmation);
    return false;
}

void TBaseForm::FormClose() {
    TComBaseForm::FormClose();
    DoSaveSettings();
}

void TBaseForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    TComBaseForm::keyPressEvent(event);
}

void TBaseForm::DoSaveSettings() {
    FSettingsSaved = false;
    SaveFormSettings();
    FSettingsSaved = true;
}

}  // namespace framework
