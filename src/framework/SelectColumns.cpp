/*
 * Prepares the dataset and grid of a record chooser and filters its rows locally.
 * dressSelectDataSet works through handlers on the dataset's events and the model's reset, so
 * titles, visibility and column order are applied again at later openings. SelectRadioFilter ties
 * buttons to filter texts by index: a click only reports the index through onChoose, and choose
 * checks the button and sets the filter.
 */
#include "framework/SelectColumns.h"
#include "textbank/QtText.h"

#include "core/TextUtils.h"
#include "data/DataSet.h"
#include "data/DataSetFunctions.h"
#include "data/DataSetModel.h"
#include "textbank/ComLanguages.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QRadioButton>
#include <QTableView>

#include <string_view>

namespace framework {

void dressSelectDataSet(data::DataSet& ds, QTableView* grid, std::vector<SelectColumn> columns,
                        std::function<std::string(data::DataSet&)> caption,
                        const char* captionField) {
    if (caption) {
        data::FieldDef def;
        def.name = captionField;
        def.kind = data::FieldKind::Calculated;
        def.size = 200;
        ds.addFieldDef(def);
        // The earlier handler is kept and runs first, so the caption can use fields it calculates.
        auto before = ds.events().onCalcFields;
        const std::string name = captionField;
        ds.events().onCalcFields = [before, caption, name](data::DataSet& d) {
            if (before) before(d);
            d.fieldByName(name).setValue(caption(d));
        };
    }
    // Only openings after this call are dressed, so it belongs before the dataset is opened.
    auto afterOpen = ds.events().afterOpen;
    ds.events().afterOpen = [afterOpen, columns](data::DataSet& d) {
        if (afterOpen) afterOpen(d);
        for (int i = 0; i < d.fieldCount(); ++i) {
            data::Field& f = d.field(i);
            const textbank::NamedText* title = nullptr;
            // The title doubles as the sign that a field is listed: a column with a null title
            // stays hidden, and of two entries for one field the later wins.
            for (const SelectColumn& c : columns)
                if (core::sameText(f.name(), c.field)) title = c.title;
            f.setVisible(title != nullptr);
            if (title) f.setDisplayLabel(textbank::text(*title));
        }
    };
    if (!grid) return;
    // The model lists fields in their order (calculated ones last); the header shows them in
    // the order given.
    auto* model = dynamic_cast<data::DataSetModel*>(grid->model());
    // The order is set only for a grid that already has its DataSetModel when this function is
    // called.
    if (!model) return;
    const std::string wide = caption ? captionField : "";
    // With the grid as context object the connection ends when the grid is destroyed.
    QObject::connect(model, &QAbstractItemModel::modelReset, grid, [grid, model, columns, wide] {
        QHeaderView* header = grid->horizontalHeader();
        int place = 0;
        for (const SelectColumn& c : columns) {
            const int logical = model->columnOfField(c.field);
            // A missing field takes no place: for A, X, B without X, A goes to 0 and B to 1.
            if (logical < 0) continue;
            header->moveSection(header->visualIndex(logical), place++);
            // The bracketed caption is the column a person reads.
            if (!wide.empty() && core::sameText(c.field, wide)) header->resizeSection(logical, 240);
        }
    });
}

void applySelectFilter(data::DataSet& ds, const std::string& text) {
    data::ControlsDisabled quiet(ds);
    // Filtering is off while the text changes, so the old text and the new one are never mixed
    // with an active filter.
    ds.setFiltered(false);
    ds.setFilter(text);
    ds.setFiltered(!text.empty());
}

SelectRadioFilter::SelectRadioFilter(QWidget* parent, const textbank::NamedText* title,
                                     std::vector<const textbank::NamedText*> items,
                                     std::vector<std::string> filters, std::string otherwise,
                                     bool horizontal)
    : QGroupBox(parent),
      title_(title),
      items_(std::move(items)),
      filters_(std::move(filters)),
      otherwise_(std::move(otherwise)) {
    setObjectName("RadioGroup1");
    auto* box =
        new QBoxLayout(horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto* b = new QRadioButton(this);
        b->setObjectName(QString("RadioItem%1").arg(i));
        box->addWidget(b, 1);
        buttons_.push_back(b);
        // Qt emits clicked for the user's action but not for setChecked, so choose and check do
        // not call onChoose.
        QObject::connect(b, &QRadioButton::clicked, this, [this, i] {
            if (onChoose) onChoose(int(i));
        });
    }
    if (!horizontal) box->addStretch();
    setTexts();
}

void SelectRadioFilter::setTexts() {
    if (title_) setTitle(textbank::qs(*title_));
    for (std::size_t i = 0; i < items_.size(); ++i) buttons_[i]->setText(textbank::qs(*items_[i]));
}

void SelectRadioFilter::choose(data::DataSet& ds, int index) {
    // Index -1 leaves the buttons as they are and applies the otherwise_ filter.
    const bool known = index >= 0 && std::size_t(index) < filters_.size();
    if (known) buttons_[std::size_t(index)]->setChecked(true);
    applySelectFilter(ds, known ? filters_[std::size_t(index)] : otherwise_);
}

void SelectRadioFilter::check(int index) {
    if (index >= 0 && std::size_t(index) < buttons_.size())
        buttons_[std::size_t(index)]->setChecked(true);
}

int SelectRadioFilter::chosen() const {
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i]->isChecked()) return int(i);
    // No button is checked until a person, choose or check picks one.
    return -1;
}

}  // namespace framework
