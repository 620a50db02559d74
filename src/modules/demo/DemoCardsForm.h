#pragma once

#include "framework/TMainBaseForm.h"

class QPushButton;

namespace demo {

// The cards service: the cards of the stand-in schema in a grid whose rows the user marks.
// Its three rights switch the add, change and delete buttons.
class DemoCardsForm : public framework::TMainBaseForm {
public:
    explicit DemoCardsForm(const framework::FormArgs& args);

    QPushButton* addButton() const { return addBtn_; }
    QPushButton* changeButton() const { return changeBtn_; }
    QPushButton* deleteButton() const { return deleteBtn_; }

protected:
    void FillFuncAccessList() override;

private:
    QPushButton* addBtn_;
    QPushButton* changeBtn_;
    QPushButton* deleteBtn_;
};

// The clients service: a window without rights.
class DemoClientsForm : public framework::TMainBaseForm {
public:
    explicit DemoClientsForm(const framework::FormArgs& args);
};

}  // namespace demo
