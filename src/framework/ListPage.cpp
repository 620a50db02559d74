/*
 * Builds a row of buttons and filters for a marked list and turns the state of the filters into
 * query conditions. The constructor makes the widgets from the spec; a click on a filter runs
 * applyFilters(), which gathers the conditions and binds, passes them to the list and opens the
 * query if it is inactive. Within a filter one index serves the item, its choice and its
 * remembered name, so these must stay in the same order. Ticks are meant to be restored before
 * open(), so that the first query already uses them.
 */
#include "framework/ListPage.h"

#include "framework/PickerlibInt.h"
#include "framework/QueryDataSet.h"
#include "framework/RowMarks.h"
#include "framework/TMainBaseForm.h"
#include "framework/UiAction.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/PickerResources.h"
#include "textbank/QtText.h"

#include "settings/FormSettings.h"
#include "widgets/FlowLayout.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <algorithm>

namespace framework {

// The caption is kept as a pointer and followed at each applyTexts(), so the text it points to has
// to outlive the page. The number in right is what enableRight() compares.
struct ListPage::Button {
    QPushButton* widget;
    const textbank::NamedText* caption;
    int right;
};

// The items run parallel to spec.choices: item i stands for choice i. Qt parents own the widgets;
// this record only points to them.
struct ListPage::Filter {
    ListFilter spec;
    QGroupBox* box;
    std::vector<QAbstractButton*> items;
};

namespace {

// The ticks of a filter kept as a group-box state, by the names of its check boxes.
settings::FormSettings::CheckStates groupBoxState(const ListFilter& spec,
                                                  const std::vector<QAbstractButton*>& items) {
    settings::FormSettings::CheckStates states;
    // Stops at the shorter list: with three items and two remembered names, only the first two
    // ticks are kept.
    for (std::size_t i = 0; i < spec.remembered.size() && i < items.size(); ++i)
        states.emplace_back(spec.remembered[i], items[i]->isChecked());
    return states;
}

}  // namespace

bool markClientsByGroup(TMainBaseForm& window, data::DataSet& clients,
                        std::optional<int> clientKind) {
    // The test is whether the optional holds a value, so kind 0 still goes to the by-kind entry
    // and only an empty optional selects the other one.
    const bool marked =
        clientKind ? callPickerlib<TPlMarkByKind>("GetSelClientByGroup", window.GetSession(),
                                                  window.GetShema().c_str(), &clients,
                                                  std::int32_t(*clientKind))
                   : callPickerlib<TPlMarkDataSet>("GetSelPBLClientByGroup", window.GetSession(),
                                                   window.GetShema().c_str(), &clients);
    // The marks as the server keeps them, the filters on them applied (marks kept only on the
    // desk stay as the marker set them).
    if (marked && IsStoreSelect() && clients.active()) clients.refresh();
    return marked;
}

ListPage::ListPage(TMainBaseForm& window, QueryDataSet& query, ListSpec spec)
    : window_(window), list_(window, query, std::move(spec)), row_(new widgets::FlowLayout) {
    // The parameter has been moved into list_, so the spec is read back from there.
    const ListSpec& s = list_.spec();
    for (const ListButton& b : s.buttons) addButton(b);
    if (s.markingButtons) addMarkingButtons();
    row_->addStretch();
    for (const ListFilter& f : s.filters) row_->addWidget(makeFilter(f));
}

ListPage::~ListPage() = default;

QPushButton* ListPage::addButton(const ListButton& spec) {
    auto* b = new QPushButton(&window_);
    b->setObjectName(spec.name);
    // The index is the number of buttons so far: with three present, the new one goes in at 3.
    // This keeps a button added after construction ahead of the stretch and the filters.
    row_->insertWidget(int(buttons_.size()), b);
    buttons_.push_back(std::make_unique<Button>(Button{b, spec.caption, spec.right}));
    std::function<void()> handler = spec.handler;
    // A report guid replaces any handler given in the spec.
    if (!spec.report.empty())
        handler = [this, guid = spec.report] { window_.runDeclaredReport(guid); };
    // The handler and the flag are captured by value because the spec may be a temporary, as it is
    // in addMarkingButtons(). With the window as context, the connection ends when the window is
    // destroyed.
    QObject::connect(b, &QPushButton::clicked, &window_, [this, b, handler, own = spec.ownSteps] {
        // A button "AddBtn" in a window named "CardsForm" runs as "CardsForm.AddBtn".
        const std::string operation = (window_.objectName() + "." + b->objectName()).toStdString();
        if (own)
            framework::runAction(operation, nullptr, handler);
        else
            window_.runAction(operation, handler);
    });
    return b;
}

void ListPage::addMarkingButtons() {
    TMainBaseForm& w = window_;
    QTableView* grid = list_.grid();
    addButton({"MarkAllBtn", &textbank::rstrMarkAll, [&w, grid] { w.CheckAllInGrid(grid); }});
    addButton({"UnmarkAllBtn", &textbank::rstrUnmarkAll, [&w, grid] { w.UnCheckAllInGrid(grid); }});
    addButton(
        {"InvertBtn", &textbank::rstrInvertMarks, [&w, grid] { w.InvertChecksInGrid(grid); }});
}

QPushButton* ListPage::addGroupMarkingButton(const char* name, std::function<int()> clientKind) {
    // The function is called at each click, not once here, so the kind can follow a control that
    // the user changes in between.
    return addButton({name, &textbank::rstrSelectByClientGroup, [this, clientKind] {
                          markClientsByGroup(
                              window_, list_.query(),
                              clientKind ? std::optional<int>(clientKind()) : std::nullopt);
                      }});
}

QGroupBox* ListPage::makeFilter(const ListFilter& spec) {
    auto filter = std::make_unique<Filter>(Filter{spec, new QGroupBox(&window_), {}});
    filter->box->setObjectName(spec.name);
    auto* items = new QGridLayout(filter->box);
    auto* group = new QButtonGroup(filter->box);
    // One button group serves both kinds of filter: exclusive for radio buttons, non-exclusive for
    // check boxes, with the same click signal for either.
    group->setExclusive(spec.kind == ListFilter::Kind::OneOf);
    for (std::size_t i = 0; i < spec.choices.size(); ++i) {
        QAbstractButton* item = spec.kind == ListFilter::Kind::OneOf
                                    ? static_cast<QAbstractButton*>(new QRadioButton(filter->box))
                                    : new QCheckBox(filter->box);
        item->setObjectName((spec.itemName ? QString::fromUtf8(spec.itemName)
                                           : QString::fromUtf8(spec.name) + "Item") +
                            QString::number(i));
        // For AnyOf an empty ticked list means everything is ticked, while items past the end of a
        // non-empty list start clear: {true, false} with three choices ticks only the first.
        item->setChecked(spec.kind == ListFilter::Kind::AnyOf
                             ? (spec.ticked.empty() || (i < spec.ticked.size() && spec.ticked[i]))
                             : int(i) == spec.chosen);
        group->addButton(item, int(i));
        const int rows = spec.rowsPerColumn;
        // With three rows per column, item 4 lands in row 1, column 1; with 0 the items stand side
        // by side in row 0.
        items->addWidget(item, rows > 0 ? int(i) % rows : 0, rows > 0 ? int(i) / rows : int(i));
        filter->items.push_back(item);
    }
    // idClicked comes from clicks and not from setChecked(), so restoring ticks does not run the
    // query once per item.
    QObject::connect(group, &QButtonGroup::idClicked, &window_, [this](int) {
        window_.runAction(window_.objectName().toStdString() + ".FilterClick",
                          [this] { applyFilters(); });
    });
    QGroupBox* box = filter->box;
    filters_.push_back(std::move(filter));
    return box;
}

void ListPage::layInto(QBoxLayout* layout, bool withCount) {
    layout->addLayout(row_);
    layout->addWidget(list_.grid(), 1);
    if (withCount)
        layout->addWidget(list_.countLabel());
    else
        list_.countLabel()->hide();
}

QPushButton* ListPage::button(const char* name) const {
    for (const auto& b : buttons_)
        if (b->widget->objectName() == QLatin1String(name)) return b->widget;
    return nullptr;
}

void ListPage::applyTexts() {
    window_.ExcludeFromTranslation(list_.grid());
    list_.applyTitles();
    using textbank::qs;
    for (const auto& b : buttons_) {
        b->widget->setText(qs(*b->caption));
        window_.ExcludeFromTranslation(b->widget);
    }
    for (const auto& f : filters_) {
        f->box->setTitle(qs(*f->spec.caption));
        for (std::size_t i = 0; i < f->items.size(); ++i)
            f->items[i]->setText(qs(*f->spec.choices[i].caption));
        window_.ExcludeFromTranslation(f->box);
    }
}

void ListPage::restoreTicks(const settings::FormSettings& settings, const std::string& shema) {
    // Without a schema the ticks stay as the spec set them.
    if (shema.empty()) return;
    for (const auto& f : filters_) {
        if (f->spec.rememberedAsGroupBox) {
            const auto states =
                settings.LoadGroupBoxState(shema, window_.objectName().toStdString(), f->spec.name,
                                           groupBoxState(f->spec, f->items));
            // Setting the items through at() means that more states than items raise
            // std::out_of_range instead of writing past the end.
            for (std::size_t i = 0; i < states.size(); ++i)
                f->items.at(i)->setChecked(states[i].second);
            continue;
        }
        for (std::size_t i = 0; i < f->spec.remembered.size(); ++i)
            f->items.at(i)->setChecked(settings
                                           .GetSetting(shema, {}, f->spec.remembered[i], {},
                                                       settings::SettingKind::Integer, 1)
                                           .toInt64() == 1);
    }
}

void ListPage::open() {
    if (!filters_.empty()) {
        applyFilters();
        // applyFilters() normally opens the query itself, so the call below is for a page without
        // filters or a query that is still inactive.
        if (list_.query().active()) return;
    }
    list_.open();
}

void ListPage::rememberTicks(settings::FormSettings& settings, const std::string& shema) const {
    if (shema.empty()) return;
    for (const auto& f : filters_) {
        if (f->spec.rememberedAsGroupBox) {
            settings.SaveGroupBoxState(shema, window_.objectName().toStdString(), f->spec.name,
                                       groupBoxState(f->spec, f->items));
            continue;
        }
        for (std::size_t i = 0; i < f->spec.remembered.size(); ++i)
            settings.SetSetting(shema, {}, f->spec.remembered[i], {},
                                std::int64_t(f->items.at(i)->isChecked() ? 1 : 0));
    }
}

// Every filter is one condition: a OneOf filter its chosen choice's, an AnyOf filter the
// ticked choices' joined by OR (none ticked: none, or all when the filter says so). A filter
// tied to another filter's choice shows and counts only while that choice holds.
std::vector<std::string> ListPage::conditions(
    std::vector<std::pair<std::string, core::Variant>>& binds) const {
    std::vector<std::string> conditions;
    for (const auto& f : filters_) {
        // chosen() gives -1 when nothing is checked, which is no choice's index, so a filter tied
        // to a real choice then does not apply.
        const bool applies =
            !f->spec.onlyWith || chosen(f->spec.onlyWith) == f->spec.onlyWithChoice;
        // Visibility changes here although the method is const: a caller that only wants the
        // conditions also updates which boxes show.
        if (f->spec.onlyWith) f->box->setVisible(applies);
        if (!applies) continue;
        std::string anyOf;
        bool all = false;
        // Binds are collected apart and handed over only when the filter's condition is kept;
        // otherwise a skipped filter would leave values with no placeholder in the text.
        std::vector<std::pair<std::string, core::Variant>> own;
        for (std::size_t i = 0; i < f->items.size(); ++i) {
            if (!f->items[i]->isChecked()) continue;
            const FilterChoice& choice = f->spec.choices[i];
            own.insert(own.end(), choice.binds.begin(), choice.binds.end());
            // One ticked choice without a condition lifts the whole filter, whatever else is
            // ticked.
            if (choice.condition.empty()) all = true;
            // Ticked choices "A = 1" and "A = 2" give "(A = 1) OR (A = 2)". There are no brackets
            // around the whole, which matters to code that joins it with AND.
            anyOf += (anyOf.empty() ? "(" : " OR (") + choice.condition + ")";
        }
        if (all || (anyOf.empty() && f->spec.noneMeansAll)) continue;
        // With nothing ticked, "1 = 0" is false for every row, so the list comes out empty rather
        // than unfiltered.
        conditions.push_back(anyOf.empty() ? "1 = 0" : anyOf);
        binds.insert(binds.end(), own.begin(), own.end());
    }
    return conditions;
}

void ListPage::applyFilters() {
    std::vector<std::pair<std::string, core::Variant>> binds;
    std::vector<std::string> narrowing = conditions(binds);
    // The window's callback appends to the same binds as the filters, so both draw on one set of
    // bind names.
    if (windowConditions)
        for (std::string& condition : windowConditions(binds))
            narrowing.push_back(std::move(condition));
    list_.filterBy(narrowing, binds);
    if (!list_.query().active()) list_.open();
    // On a page with filters this also runs during the first open(), not just after clicks, so the
    // callback must be ready by then.
    if (onFiltered) onFiltered();
}

void ListPage::enableRight(int right, bool on) {
    for (const auto& b : buttons_)
        if (b->right == right) b->widget->setEnabled(on);
}

int ListPage::highestRight() const {
    // Stays 0 when no button belongs to a right.
    int most = 0;
    for (const auto& b : buttons_) most = std::max(most, b->right);
    return most;
}

int ListPage::chosen(const char* filterName) const {
    for (const auto& f : filters_) {
        if (f->box->objectName() != QLatin1String(filterName)) continue;
        // For an AnyOf filter this finds the first ticked item only.
        for (std::size_t i = 0; i < f->items.size(); ++i)
            if (f->items[i]->isChecked()) return int(i);
    }
    // Reached for an unknown filter name as well as for a filter with nothing checked.
    return -1;
}

}  // namespace framework
