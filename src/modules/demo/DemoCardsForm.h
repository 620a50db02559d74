#pragma once

#include "framework/TMainBaseForm.h"

#include "core/Variant.h"

#include <QSize>

#include <vector>

class QLabel;
class QPushButton;
class QTableView;

namespace textbank {
struct NamedText;
}

namespace demo {

// What every window of the module is: a grid over the main query whose columns carry titles from
// the text catalogue (columns without one are hidden), and a size kept in ComFormGFG.INI between
// runs.
class DemoWindow : public framework::TMainBaseForm {
public:
    QTableView* grid() const { return grid_; }

protected:
    struct ColumnTitle {
        const char* field;
        const textbank::NamedText* title;
    };
    DemoWindow(const framework::FormArgs& args, QSize designedSize, const textbank::NamedText& hint,
               std::vector<ColumnTitle> titles);

    void AfterCreateForm() override;
    void SaveFormSettings() override;
    void SetTexts() override;

private:
    void applyColumnTitles();

    QTableView* grid_;
    const textbank::NamedText& hint_;
    std::vector<ColumnTitle> titles_;
};

// The cards of the stand-in schema in a grid whose rows the user marks (space, a click on the
// mark column, or "mark all" / "unmark all" / "invert"); the server keeps the marks per user,
// service and query, so they are there again when the window is opened anew. Its three rights
// switch the buttons that add a card, block or unblock the current one and delete it; each
// change is written through the list's query and committed as one operation.
class DemoCardsForm : public DemoWindow {
public:
    explicit DemoCardsForm(const framework::FormArgs& args);

    QPushButton* addButton() const { return addBtn_; }
    QPushButton* changeButton() const { return changeBtn_; }
    QPushButton* deleteButton() const { return deleteBtn_; }
    QLabel* countLabel() const { return countLabel_; }

protected:
    void FillFuncAccessList() override;
    void SetTexts() override;

private:
    void addCard();
    void toggleBlock();
    void deleteCard();
    // Reads the list again and puts the cursor on the card `id`.
    void showCard(const core::Variant& id);

    QPushButton* addBtn_;
    QPushButton* changeBtn_;
    QPushButton* deleteBtn_;
    QPushButton* markAllBtn_;
    QPushButton* unmarkAllBtn_;
    QPushButton* invertBtn_;
    QLabel* countLabel_;
};

// The clients of the stand-in schema: a list without rights.
class DemoClientsForm : public DemoWindow {
public:
    explicit DemoClientsForm(const framework::FormArgs& args);
};

}  // namespace demo
