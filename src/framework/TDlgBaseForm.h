#pragma once

#include "framework/TBaseForm.h"

#include <cstdint>

class QPushButton;
class QVBoxLayout;

namespace framework {

// The base of the modal edit and view dialogs: a base form with an OK and a Cancel button at
// the bottom, centred when shown; a view-only dialog (kind 1) keeps a single closing button.
//
//   auto* dlg = TDlgBaseForm::CreateDlg<TariffDlg>(parent, session, shema, false, 0);
//   if (dlg->ShowModal() == TDlgBaseForm::kResultOk) ...
class FRAMEWORK_EXPORT TDlgBaseForm : public TBaseForm {
public:
    static constexpr int kResultNone = 0;
    static constexpr int kResultOk = 1;
    static constexpr int kResultCancel = 2;

    template <class Form, class... Args>
    static Form* CreateDlg(QWidget* owner, db::Session* session, std::string shema,
                           bool keepButtons, std::uint8_t kind, Args&&... more) {
        // A dialog of a module's window keeps its marks under the window's service.
        FormArgs args{owner, {}, session, std::move(shema)};
        args.ownServiceGuid = OwnServiceGUIDOf(owner);
        Form* form = TBaseForm::create<Form>(args, std::forward<Args>(more)...);
        form->keepButtons_ = keepButtons;
        form->SetDlgKind(kind);
        return form;
    }

    // Shows the dialog modally until OK, Cancel or Escape; the button's result.
    int ShowModal();
    int modalResult() const { return modalResult_; }

    void CenterButtons();
    // Hides the record-navigation actions, which make no sense in a dialog; find, sort, report
    // and filter stay.
    void HideNavigation();
    // PARAM_PACK.DIGITS_AFTER_POINT_COST (2 when unreadable) and its display format.
    int GetDigitsAfterPointCost() { return ParamPackDigits("DIGITS_AFTER_POINT_COST"); }
    std::string GetCostFormat() { return DigitsFormat(GetDigitsAfterPointCost()); }
    void SetDlgKind(std::uint8_t kind);
    std::uint8_t kind() const { return kind_; }

    QPushButton* OkBtn() const { return okBtn_; }
    QPushButton* CancelBtn() const { return cancelBtn_; }
    QWidget* Panel1() const { return panel1_; }

protected:
    explicit TDlgBaseForm(const FormArgs& args);

    virtual int GetButtonsGap() { return 40; }
    QVBoxLayout* clientLayout() const { return clientLayout_; }

    void FormCreate() override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finish(int result);
    void placeSingleButton();

    QPushButton* okBtn_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
    QWidget* panel1_ = nullptr;
    std::uint8_t kind_ = 0;
    bool keepButtons_ = false;
    int buttonsGap_ = 40;
    bool okAnchoredRight_ = false;
    int modalResult_ = kResultNone;
    QVBoxLayout* clientLayout_ = nullptr;
};

}  // namespace framework
