#pragma once

#include "framework/MarkedList.h"
#include "framework/framework_export.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAbstractButton;
class QBoxLayout;
class QGroupBox;
class QPushButton;

namespace settings {
class FormSettings;
}

namespace widgets {
class FlowLayout;
}

namespace framework {

class TMainBaseForm;

// "Выделить по группе клиентов" of a client list: the user picks client groups of the kind
// `clientKind` (1 firms, 0 private persons; none: the prepayment client groups) and their
// clients are marked in `clients`, which then shows the marks as the server keeps them. The
// list page's group button runs it; a window whose lists are its own calls it from its button.
// True when the user confirmed a choice.
FRAMEWORK_EXPORT bool markClientsByGroup(TMainBaseForm& window, data::DataSet& clients,
                                         std::optional<int> clientKind);

// The list page of a service window, plain list or report window alike: the row of buttons
// and filters above the list (ListSpec), the grid and its record-count label. Buttons run as
// operations of the window; a report button builds the service's declared report; a filter
// narrows the list on the server, its values bound.
//
//   ListPage page(*this, *OraQuery1(), {.from = "&SHEMA.V_POS V", .columns = {...},
//                                       .marked = true, .markingButtons = true,
//                                       .buttons = {{"ReportBtn", &rstrByIssuer, {}, kReport}}});
//   page.layInto(clientLayout());      // in the window's constructor
//   page.applyTexts();                 // in SetTexts
//   page.open();                       // once the window is made (AfterCreateForm)
class FRAMEWORK_EXPORT ListPage {
public:
    ListPage(TMainBaseForm& window, QueryDataSet& query, ListSpec spec);
    ~ListPage();
    ListPage(const ListPage&) = delete;
    ListPage& operator=(const ListPage&) = delete;

    MarkedList& list() { return list_; }
    const MarkedList& list() const { return list_; }
    // The button of that object name; null when the page has none.
    QPushButton* button(const char* name) const;

    // Puts the row of buttons and filters, the grid and (unless `withCount` is false) the
    // record-count label into `layout`, the grid taking the room that is left.
    void layInto(QBoxLayout* layout, bool withCount = true);
    // Adds a button after those of the spec (a window that makes some of its buttons itself).
    QPushButton* addButton(const ListButton& button);
    // "Отметить все", "Снять отметки" and "Инвертировать" after the buttons so far.
    void addMarkingButtons();
    // "Выделить по группе клиентов" after the buttons so far, under the object name `name`: the
    // user picks client groups of the kind `clientKind` gives (1 firms, 0 private persons) and
    // their clients are marked in the list (Pickerlib's GetSelClientByGroup); without
    // `clientKind` the groups are the prepayment client groups (GetSelPBLClientByGroup).
    QPushButton* addGroupMarkingButton(const char* name, std::function<int()> clientKind = {});
    // Captions the buttons and filters from the catalogue and keeps the window's translation
    // pass off them.
    void applyTexts();
    // Opens the list under the filters' first choices.
    void open();
    // The ticks of the filters that remember them, read before the list opens and stored when
    // the window closes, in the window's settings of the schema.
    void restoreTicks(const settings::FormSettings& settings, const std::string& shema);
    void rememberTicks(settings::FormSettings& settings, const std::string& shema) const;
    // Enables the buttons of the service's right `right` (1 and up).
    void enableRight(int right, bool on);
    // The highest right a button of the page belongs to.
    int highestRight() const;
    // The choice checked in the OneOf filter `name`; -1 for none.
    int chosen(const char* filterName) const;
    // The conditions (over V) and binds the filters make now, for other lists of the window
    // that narrow with this one.
    std::vector<std::string> conditions(
        std::vector<std::pair<std::string, core::Variant>>& binds) const;
    // Runs after every change of the filters (the list read again), for the window's other lists.
    std::function<void()> onFiltered;
    // Conditions (over V) that the window adds to the filters' own, for filters of controls it
    // makes itself; their values bound by name, as the filters' are.
    std::function<std::vector<std::string>(std::vector<std::pair<std::string, core::Variant>>&)>
        windowConditions;
    // Reads the list again under the filters and the window's conditions (after a change of a
    // control of the window's own).
    void applyFilters();

private:
    struct Button;
    struct Filter;
    QGroupBox* makeFilter(const ListFilter& filter);

    TMainBaseForm& window_;
    MarkedList list_;
    // Wraps onto further rows when the window is narrower than its buttons and filters.
    widgets::FlowLayout* row_;
    std::vector<std::unique_ptr<Button>> buttons_;
    std::vector<std::unique_ptr<Filter>> filters_;
};

}  // namespace framework
