#pragma once

#include "data/data_export.h"
#include "data/DataSet.h"

#include <QtCore/QAbstractTableModel>
#include <QtGui/QColor>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QItemSelectionModel;

namespace data {

// Shows any dataset in a grid: one row per row of the dataset's view, one column per visible
// field (in field order), headers from the display labels, cells as display texts. Check-box
// columns show marks ("+", 1, true) as check states and toggle them by edit and post. Colours
// come from a callback. The model follows the dataset (rows added, removed, re-filtered, the
// cursor moved) and, with a selection model attached, the cursor follows the grid's current
// row and the grid's current row follows the cursor.
//
//   data::DataSetModel model(ds);
//   model.setCheckColumn("RCHECK");
//   model.setCellColours([](const data::DataSet&, const data::Field& f, int row)
//           -> data::DataSetModel::CellColours {
//       if (f.name() == "SUM" && row % 2) return {QColor(Qt::red), std::nullopt};
//       return {};
//   });
//   view.setModel(&model);
//   model.attachSelectionModel(view.selectionModel());
class DATA_EXPORT DataSetModel : public QAbstractTableModel, private DataSetObserver {
public:
    // The dataset must outlive the model or tell it Destroyed (it does on destruction).
    explicit DataSetModel(DataSet& dataSet, QObject* parent = nullptr);
    ~DataSetModel() override;

    DataSet* dataSet() const { return dataSet_; }
    // The field shown in a column; nullptr for a column that does not exist.
    Field* fieldOfColumn(int column) const;
    int columnOfField(std::string_view fieldName) const;  // -1 when not shown

    // Fields shown as check boxes (without regard to case).
    void setCheckColumn(const std::string& fieldName, bool on = true);
    bool isCheckColumn(const Field& field) const;
    // A flag shown as a check box that the grid never toggles (a window that changes the flag
    // does it through its own command): checked exactly when the value is a mark (1, "+").
    void setFlagColumn(const std::string& fieldName);

    struct CellColours {
        std::optional<QColor> foreground;
        std::optional<QColor> background;
    };
    // row is 0-based in the view; the dataset is positioned nowhere in particular meanwhile,
    // so read values through DataSet::lookup or the row argument, not through the cursor.
    using ColourCallback =
        std::function<CellColours(const DataSet& dataSet, const Field& field, int row)>;
    void setCellColours(ColourCallback callback);

    // Keeps the selection model's current row and the dataset's cursor together.
    void attachSelectionModel(QItemSelectionModel* selection);

    // The value of a cell without moving the cursor (row 0-based in the view).
    core::Variant cellValue(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    void dataSetEvent(DataSet& dataSet, DataEvent event) override;
    void rebuildColumns();
    void syncSelectionToCursor();

    DataSet* dataSet_;
    std::vector<Field*> columns_;
    std::vector<std::string> checkColumns_;
    std::vector<std::string> flagColumns_;
    ColourCallback colours_;
    QItemSelectionModel* selection_ = nullptr;
    int rows_ = 0;
    bool syncing_ = false;
};

}  // namespace data
