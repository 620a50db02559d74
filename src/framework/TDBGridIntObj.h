/*
 * Gives other code one interface to a QTableView and the dataset behind it: columns, options, row
 * marks and event handlers. The handlers are kept as function objects, and the two change setters
 * defined here replace the stored one instead of adding to it. Whoever wants to listen too has to
 * read the old handler first and call it from the new one, as TDBGridOfQuery does.
 */
#pragma once

#include "framework/IDBGrid.h"
#include "framework/framework_export.h"

#include <QObject>

namespace framework {

// The grid interface over a QTableView that shows a dataset through a data::DataSetModel.
// The object watches the grid (clicks, keys, cell painting through its delegate) and is freed
// by its owner (the form's list of grids) before or with the grid.
//
//   data::DataSetModel model(cards);
//   view.setModel(&model);
//   framework::TDBGridIntObj grid(&view);
//   grid.SetRCheckField("RCHECK");
//   grid.SelectAll();
class FRAMEWORK_EXPORT TDBGridIntObj : public QObject, public IDBGrid {
public:
    explicit TDBGridIntObj(QTableView* grid);
    ~TDBGridIntObj() override;

    int GetColumnCount() override;
    std::string GetColumnTitle(int index) override;
    int GetColumnWidth(int index) override;
    data::Field* GetColumnField(int index) override;
    bool GetColumnVisible(int index) override;
    GridOptions GetOptions() override;
    void SetOptions(const GridOptions& options) override;
    void SetOnDrawCell(DrawCellFunc draw) override;
    void SetOnCellClick(CellClickProc click) override;
    void SetOnKeyDown(KeyDownProc key) override;
    // Asks whether key_ holds something callable; an empty function object converts to false.
    bool hasOnKeyDown() override { return bool(key_); }
    bool hasOnCellClick() override { return bool(click_); }
    bool hasOnDrawCell() override { return bool(draw_); }

    data::DataSet* GetDataSet() override;
    void SetDataSet(data::DataSet* dataSet) override;
    data::DataSetModel* GetDataSource() override;
    void SetDataSource(data::DataSetModel* source) override;
    void SetOnDataSetChange(DataSetChangeProc proc) override { dataSetChange_ = std::move(proc); }
    // Refers to the stored handler itself, so a caller about to replace it must take a copy first.
    const DataSetChangeProc& onDataSetChange() const { return dataSetChange_; }
    void SetOnDataSourceChange(DataSourceChangeProc proc) override {
        dataSourceChange_ = std::move(proc);
    }
    QTableView* GetGrid() override { return grid_; }

    std::string GetRCheckField() override { return rcheckField_; }
    // Stores the name without looking it up in the dataset; an absent field is not reported here.
    void SetRCheckField(const std::string& name) override { rcheckField_ = name; }
    bool IsRCheckFieldVisible() override;
    bool IsRowChecked() override;
    void SetRowChecked(bool checked) override;
    void SelectAll() override;
    void RemoveSelection() override;
    void InvertSelection() override;

    void FitLastColumn(int minWidth) override;
    void FitColumn(int index, int minWidth) override;

    const DrawCellFunc& drawCell() const { return draw_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    data::DataSetModel* model() const;
    data::Field* markField();

    // A plain pointer: it does not turn null when the view is destroyed, so this object must not
    // use it after that.
    QTableView* grid_;
    std::string rcheckField_;
    DrawCellFunc draw_;
    CellClickProc click_;
    KeyDownProc key_;
    DataSetChangeProc dataSetChange_;
    DataSourceChangeProc dataSourceChange_;
    data::DataSet* rememberedDataSet_ = nullptr;
    data::DataSetModel* rememberedSource_ = nullptr;
    QMetaObject::Connection clickConnection_;
};

}  // namespace framework
