#pragma once

#include "framework/TMainBaseForm.h"

class QLabel;
class QPushButton;
class QTableView;

namespace demo {

// The cards of the stand-in schema in a grid whose rows the user marks (space, a click
// on the mark column, or "mark all" / "unmark all" / "invert"); the server keeps the marks per
// user, service and query, so they are there again when the window is opened anew. Its three
// rights switch the add, change and delete buttons.
class DemoCardsForm : public framework::TMainBaseForm {
public:
    explicit DemoCardsForm(const framework::FormArgs& args);

    QPushButton* addButton() const { return addBtn_; }
    QPushButton* changeButton() const { return changeBtn_; }
    QPushButton* deleteButton() const { return deleteBtn_; }
    QTableView* grid() const { return DBGrid1; }
    QLabel* countLabel() const { return countLabel_; }

protected:
    void FillFuncAccessList() override;
    void AfterCreateForm() override;

private:
    QPushButton* addBtn_;
    QPushButton* changeBtn_;
    QPushButton* deleteBtn_;
    QTableView* DBGrid1;
    QLabel* countLabel_;
};

// The clients service: a window without rights.
class DemoClientsForm : public framework::TMainBaseForm {
public:
    explicit DemoClientsForm(const framework::FormArgs& args);
};

}  // namespace demo
