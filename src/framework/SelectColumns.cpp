#include "framework/SelectColumns.h"

#include "core/TextUtils.h"
#include "data/DataSet.h"
#include "data/DataSetFunctions.h"
#include "data/DataSetModel.h"
#include "textbank/ComLanguages.h"

#include <QHeaderView>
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
        auto before = ds.events().onCalcFields;
        const std::string name = captionField;
        ds.events().onCalcFields = [before, caption, name](data::DataSet& d) {
            if (before) before(d);
            d.fieldByName(name).setValue(caption(d));
        };
    }
    auto afterOpen = ds.events().afterOpen;
    ds.events().afterOpen = [afterOpen, columns](data::DataSet& d) {
        if (afterOpen) afterOpen(d);
        for (int i = 0; i < d.fieldCount(); ++i) {
            data::Field& f = d.field(i);
            const textbank::NamedText* title = nullptr;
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
    if (!model) return;
    const std::string wide = caption ? captionField : "";
    QObject::connect(model, &QAbstractItemModel::modelReset, grid, [grid, model, columns, wide] {
        QHeaderView* header = grid->horizontalHeader();
        int place = 0;
        for (const SelectColumn& c : columns) {
            const int logical = model->columnOfField(c.field);
            if (logical < 0) continue;
            header->moveSection(header->visualIndex(logical), place++);
            // The bracketed caption is the column a person reads.
            if (!wide.empty() && core::sameText(c.field, wide)) header->resizeSection(logical, 240);
        }
    });
}

void applySelectFilter(data::DataSet& ds, const std::string& text) {
    data::ControlsDisabled quiet(ds);
    ds.setFiltered(false);
    ds.setFilter(text);
    ds.setFiltered(!text.empty());
}

}  // namespace framework
