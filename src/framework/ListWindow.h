#pragma once

#include "framework/ListPage.h"
#include "framework/TMainBaseForm.h"

#include <QSize>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPushButton;

namespace framework {

// A service window of one list: the list page (ListPage over OraQuery1: buttons and filters
// above the list, its record-count label below). Each button runs as one operation of the
// window; a button may belong to one of the service's rights, which switches it; a report button
// builds a report the service declares. The window opens its list once made, and keeps the size
// a person gave it in ComFormGFG.INI.
//
//   class CardsForm : public framework::ListWindow {
//   public:
//       explicit CardsForm(const framework::FormArgs& a)
//           : ListWindow(a, {760, 480},
//                        {.from = "&SHEMA.V_CARD V", .columns = {...}, .marked = true,
//                         .buttons = {{"AddBtn", &texts::rstrAdd, [this] { addCard(); }, {}, 1},
//                                     {"ReportBtn", &texts::rstrMarkedCards, {}, kMarkedCards}},
//                         .markingButtons = true}) {}
//   };
class FRAMEWORK_EXPORT ListWindow : public TMainBaseForm {
public:
    ~ListWindow() override;

    MarkedList& list() const { return page_->list(); }
    QTableView* grid() const { return page_->list().grid(); }
    ListPage& page() const { return *page_; }

protected:
    ListWindow(const FormArgs& args, QSize designedSize, ListSpec spec);

    // A button in the row below the list, captioned from the catalogue; `handler` runs as one
    // operation of the window. `right`: the service's right (1 and up) that enables it; 0 for
    // none.
    QPushButton* addButton(const char* name, const textbank::NamedText& caption,
                           std::function<void()> handler, int right = 0);
    // "Отметить все", "Снять отметки" and "Инвертировать" for the list.
    void addMarkingButtons();
    // A button that builds the service's report `reportGuid` and shows it.
    QPushButton* addReportButton(const char* name, const textbank::NamedText& caption,
                                 const std::string& reportGuid);

    void FillFuncAccessList() override;
    void AfterCreateForm() override;
    void SaveFormSettings() override;
    void SetTexts() override;
    std::unique_ptr<data::DataSet> reportRows() override;

private:
    std::unique_ptr<ListPage> page_;
};

}  // namespace framework
