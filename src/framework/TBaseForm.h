#pragma once

#include "framework/TComBaseForm.h"
#include "framework/framework_export.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QVBoxLayout;

namespace db {
class Session;
}

namespace framework {

enum class MessageKind;

// What a window is built from: its owner, the access-mode string of the launcher ("1" and one
// "1"/"0" per right; empty for windows without rights), the session and the schema.
struct FormArgs {
    QWidget* owner = nullptr;
    std::string mode;
    db::Session* session = nullptr;
    std::string shema;
};

// The base of every window that shows database data: binds the window to a session and a
// schema, switches its functions on or off by the access-mode string, runs the setup of its
// components, refuses to close while busy and shows its messages.
//
// Windows are built in two steps, since the setup calls the window's own overrides: the
// constructor lays out the widgets, then TComBaseForm::create runs the rest (rights, the create
// handlers, glyphs and texts, the setup of the components). The first showing translates the
// window (TComBaseForm).
//
//   class ClientsForm : public framework::TBaseForm {
//   public:
//       explicit ClientsForm(const framework::FormArgs& a) : TBaseForm(a) { ... widgets ... }
//   protected:
//       void FillFuncAccessList() override {
//           AddAccessProc([this](bool on) { addButton_->setEnabled(on); });
//       }
//   };
//   auto* form = framework::TBaseForm::create<ClientsForm>(args);
class FRAMEWORK_EXPORT TBaseForm : public TComBaseForm {
public:
    using AccessProc = std::function<void(bool allowed)>;

    ~TBaseForm() override;

    const std::string& mode() const { return FMode; }
    db::Session* GetSession();
    const std::string& GetShema();
    virtual void SetSession(db::Session* session);
    virtual void SetShema(const std::string& shema);

    bool canClose() const { return FCanClose; }
    void setCanClose(bool on) { FCanClose = on; }
    bool isBusy() const { return FBusy; }
    // Disables the window while an operation runs; turning it off re-enables it and gives the
    // focus back.
    void SetBusy(bool busy);

    void ShowMsg(const std::string& text, const std::string& caption, MessageKind kind);
    void ShowMsgKind(const std::string& text, MessageKind kind);
    bool AskYesNo(const std::string& text, const std::string& caption);
    bool Confirm(const std::string& text);
    void ErrorMsg(const std::string& text);

    bool settingsSaved() const { return FSettingsSaved; }

protected:
    explicit TBaseForm(const FormArgs& args);

    // Hooks, called at fixed points of construction and closing.
    virtual void FillFuncAccessList() {}
    virtual void AfterCreateForm() {}
    virtual void SaveFormSettings() {}

    // The grid actions; the launcher's toolbar reaches them through a service window.
    virtual void FindInGrid() {}
    virtual void SortByGrid() {}
    virtual void ReportByGrid() {}
    virtual void FilterByGrid() {}

    // One procedure per right, in the order of the service's rights table.
    void AddAccessProc(AccessProc proc) { FuncAccessList.push_back(std::move(proc)); }

    // Lays the window out as a client area above a bottom bar "Panel1" 41 pixels high; returns
    // the bar and gives the client area's layout.
    QWidget* addButtonBar(QVBoxLayout*& clientLayout);

    // Rights first: a wrong access-mode string fails the construction before anything else.
    void BeforeFormCreate() override;
    void AfterConstruction() override;
    // Refused, with the busy text, while the window is not closable.
    bool FormCloseQuery() override;
    // The close handler chain (descendants add to it and call the base): saves the settings.
    void FormClose() override;
    void DoSaveSettings();
    // Escape does not close a data window (dialogs give it their Cancel button).
    void keyPressEvent(QKeyEvent* event) override;

private:
    // False with an error text that makes construction fail.
    bool FillAccess(std::string& errorText);

    std::string FMode;
    db::Session* FSession = nullptr;
    std::string FShema;
    bool FAutoAssign = false;
    bool FCreatedWithMode = true;
    bool FCanClose = false;
    std::string FBusyText;
    bool FBusy = false;
    bool FSettingsSaved = false;
    bool FConstructed = false;
    std::vector<AccessProc> FuncAccessList;
};

}  // namespace framework
