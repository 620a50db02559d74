/*
 * Builds a selection dialog from a PickerSpec, which gives the query, sort field, columns, caption
 * and title. The constructor sets up the query and grid and dresses the dataset; descendants can
 * then add marker actions, text setters and a locate rule. SetTexts reapplies the stored titles
 * and setters, and SetMultiSelect decides which marking actions show. GetDBItem turns the current
 * row into an item, while LocateItem goes the other way, from an item to its row.
 */
#include "pickerlib/TablePicker.h"
#include "textbank/QtText.h"

#include "framework/QueryDataSet.h"

#include "core/Format.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"
#include "data/DataSet.h"
#include "data/DataSetFunctions.h"
#include "data/DataSetModel.h"
#include "db/Query.h"
#include "textbank/ComLanguages.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace pickerlib {

namespace {
using textbank::qs;
}  // namespace

// With id 12 and name Main the caption is "[12] Main".
std::string idCaption(data::DataSet& ds, const char* idField, const char* nameField) {
    return "[" + std::to_string(ds.fieldByName(idField).asInteger()) + "] " +
           ds.fieldByName(nameField).asString();
}

// The branch field may be called ID_FILIALA or ID_FILIAL; the second is asked for only when the
// first is absent. The issuer is padded to four digits: issuer 45, branch 7, position 3 give
// "[0045, 7, 3] " and then the name.
std::string posCaption(data::DataSet& ds) {
    data::Field* branch = ds.findField("ID_FILIALA");
    if (!branch) branch = &ds.fieldByName("ID_FILIAL");
    // Three 64-bit numbers of up to 20 characters plus 7 of punctuation and the terminator need
    // 68, so 80 is enough.
    char key[80];
    std::snprintf(key, sizeof key, "[%.4lld, %lld, %lld] ",
                  static_cast<long long>(ds.fieldByName("ID_EMITENT").asInteger()),
                  static_cast<long long>(branch->asInteger()),
                  static_cast<long long>(ds.fieldByName("ID_POS").asInteger()));
    return key + ds.fieldByName("NAME").asString();
}

TablePicker::TablePicker(const framework::FormArgs& args, PickerSpec spec)
    : TSelectBaseFrm(args), spec_(std::move(spec)) {
    resize(560, 420);
    auto& q = OraQuery1()->query();
    // The SQL goes in before the macros that complete it; a spec's text uses ORDER and FIELD to
    // place its sorting.
    q.setSql(spec_.sql);
    q.setMacroKeyword("ORDER", "ORDER BY");
    q.setMacroIdentifier("FIELD", spec_.orderBy);
    auto* row = new QHBoxLayout;
    grid_ =
        AddGrid(*OraQuery1(), "DBGrid1", spec_.hint ? qs(textbank::text(*spec_.hint)) : QString());
    row->addWidget(grid_, 1);
    // An empty layout to the right of the grid; the grid has stretch 1, so it takes the spare
    // width.
    sideLayout_ = new QHBoxLayout;
    row->addLayout(sideLayout_);
    clientLayout()->insertLayout(0, row, 1);
    dressDataSet(*OraQuery1(), grid_, spec_.columns, spec_.caption, spec_.captionField);
}

void TablePicker::dressDataSet(data::DataSet& ds, QTableView* grid,
                               std::vector<PickerColumn> columns,
                               std::function<std::string(data::DataSet&)> caption,
                               const char* captionField) {
    framework::dressSelectDataSet(ds, grid, std::move(columns), std::move(caption), captionField);
}

void TablePicker::applyFilter(data::DataSet& ds, const std::string& text) {
    framework::applySelectFilter(ds, text);
}

void TablePicker::SetTexts() {
    TSelectBaseFrm::SetTexts();
    if (spec_.title) setWindowTitle(qs(textbank::text(*spec_.title)));
    for (auto& [action, title] : markerActions_) action->setText(qs(textbank::text(*title)));
    for (auto& setter : textSetters_) setter();
}

// Runs the setter at once, so a control added late has its text, and keeps it for later SetTexts
// calls. Whatever it captures must live as long as the picker may call it.
void TablePicker::addTextSetter(std::function<void()> setter) {
    setter();
    textSetters_.push_back(std::move(setter));
}

void TablePicker::hideMarkingBar() {
    markingHidden_ = true;
    // Setting the current value again applies the flag immediately.
    SetMultiSelect(multiSelect());
}

void TablePicker::SetMultiSelect(bool value) {
    // The base goes first, so that the hiding below has the last word on the three standard
    // actions. Marker actions still follow `value` when those are hidden.
    TSelectBaseFrm::SetMultiSelect(value);
    for (auto& entry : markerActions_) entry.first->setVisible(value);
    if (markingHidden_)
        for (QAction* a : {actSelectAll(), actRemSelection(), actInvertSelection()})
            a->setVisible(false);
}

// Keeps the title's address, not a copy, so the text object must outlive the picker, as must the
// characters of `name`. SetTexts puts the title on the action.
QAction* TablePicker::addMarkerAction(const char* name, const textbank::NamedText& title,
                                      Marker marker) {
    auto* action = new QAction(this);
    action->setObjectName(name);
    action->setVisible(multiSelect());
    ToolBar3()->addAction(action);
    markerActions_.emplace_back(action, &title);
    QObject::connect(action, &QAction::triggered, this, [this, name, marker] {
        runAction(std::string("TablePicker.") + name,
                  [this, &marker] { marker(GetSession(), GetShema(), query()); });
    });
    return action;
}

void TablePicker::setLocateBy(std::string fields, bool byName, bool partialKey) {
    locateFields_ = std::move(fields);
    locateByName_ = byName;
    locatePartial_ = partialKey;
}

// A function in itemOf_ takes precedence over the inherited way of making the item.
std::unique_ptr<core::TDBItem> TablePicker::GetDBItem() {
    if (itemOf_) return itemOf_(*CurrentDataSet());
    return TSelectBaseFrm::GetDBItem();
}

// Without locate fields the base does the search. Otherwise it searches by the item's name as a
// single value, or by the leading parts of its key; an item meaning all rows moves nothing.
void TablePicker::LocateItem(const core::TDBItem& item) {
    if (locateFields_.empty()) {
        TSelectBaseFrm::LocateItem(item);
        return;
    }
    if (item.isAll()) return;
    std::vector<core::Variant> values;
    if (locateByName_) {
        values.emplace_back(item.name());
    } else {
        // Fields are separated by semicolons, so "ID_EMITENT;ID_POS" gives n = 2: a key of three
        // parts uses its first two, and a key of one part is too short and ends the search.
        const std::size_t n = std::count(locateFields_.begin(), locateFields_.end(), ';') + 1;
        if (item.key().size() < n) return;
        values.assign(item.key().begin(), item.key().begin() + std::ptrdiff_t(n));
    }
    data::DataSet* ds = CurrentDataSet();
    // The row found is also marked when several may be chosen; otherwise being the current row is
    // enough.
    if (ds->locate(locateFields_, values, {.partialKey = locatePartial_}) && multiSelect())
        SetRCheck(ds);
}

}  // namespace pickerlib
