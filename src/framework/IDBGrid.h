#pragma once

#include <functional>
#include <string>

class QPainter;
class QRect;
class QTableView;
class QKeyEvent;
class QWidget;

namespace data {
class DataSet;
class DataSetModel;
class Field;
}  // namespace data

namespace framework {

// Grid options the framework switches (the others stay as the grid has them).
struct GridOptions {
    bool editing = true;
    bool tabs = true;                  // the tab key moves between cells
    bool alwaysShowSelection = false;  // the selection stays visible without the focus
};

// Everything the framework and the common dialogs do with a grid goes through this interface:
// drawing and toggling the row-mark column, marking all rows, fitting columns, the dataset and
// the model shown. Whoever made the object owns it; the interface is never the owner.
class IDBGrid {
public:
    static constexpr const char* IID = "{45E61263-A5C6-461C-B10A-6C1CF8961E1E}";

    // Draws one cell; true when it drew it (otherwise the grid draws it as usual).
    using DrawCellFunc = std::function<bool(QWidget* grid, QPainter& painter, const QRect& rect,
                                            data::Field* field, int row)>;
    using CellClickProc = std::function<void(QWidget* grid, data::Field* field)>;
    using KeyDownProc = std::function<bool(QWidget* grid, QKeyEvent* event)>;  // true: handled
    using DataSetChangeProc = std::function<void(IDBGrid& grid, data::DataSet* dataSet)>;
    using DataSourceChangeProc = std::function<void(IDBGrid& grid, data::DataSetModel* source)>;

    virtual int GetColumnCount() = 0;
    virtual std::string GetColumnTitle(int index) = 0;
    virtual int GetColumnWidth(int index) = 0;
    virtual data::Field* GetColumnField(int index) = 0;
    virtual bool GetColumnVisible(int index) = 0;
    virtual GridOptions GetOptions() = 0;
    virtual void SetOptions(const GridOptions& options) = 0;
    virtual void SetOnDrawCell(DrawCellFunc draw) = 0;
    virtual void SetOnCellClick(CellClickProc click) = 0;
    virtual void SetOnKeyDown(KeyDownProc key) = 0;
    virtual bool hasOnKeyDown() = 0;
    virtual bool hasOnCellClick() = 0;
    virtual bool hasOnDrawCell() = 0;

    virtual data::DataSet* GetDataSet() = 0;
    virtual void SetDataSet(data::DataSet* dataSet) = 0;
    virtual data::DataSetModel* GetDataSource() = 0;
    virtual void SetDataSource(data::DataSetModel* source) = 0;
    virtual void SetOnDataSetChange(DataSetChangeProc proc) = 0;
    virtual void SetOnDataSourceChange(DataSourceChangeProc proc) = 0;
    virtual QTableView* GetGrid() = 0;

    virtual std::string GetRCheckField() = 0;
    virtual void SetRCheckField(const std::string& name) = 0;
    virtual bool IsRCheckFieldVisible() = 0;
    virtual bool IsRowChecked() = 0;
    virtual void SetRowChecked(bool checked) = 0;
    virtual void SelectAll() = 0;
    virtual void RemoveSelection() = 0;
    virtual void InvertSelection() = 0;

    virtual void FitLastColumn(int minWidth) = 0;
    virtual void FitColumn(int index, int minWidth) = 0;

protected:
    ~IDBGrid() = default;
};

}  // namespace framework
