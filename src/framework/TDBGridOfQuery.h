#pragma once

#include "framework/IDBGrid.h"
#include "framework/framework_export.h"

#include "data/DataSet.h"

#include <QObject>
#include <QPointer>

class QToolButton;

namespace framework {

class TBaseForm;
class TDBGridIntObj;

// The filter button in a grid's bottom-right corner, shown while the grid's query carries a
// filter of the filter window; a click runs the window's Filter action. One per grid of a query,
// made by the window's grid setup; it follows the grid to another dataset.
class FRAMEWORK_EXPORT TDBGridOfQuery : public QObject, private data::DataSetObserver {
public:
    // Both are required (core::InternalError otherwise); the object must go before them.
    TDBGridOfQuery(TBaseForm* window, TDBGridIntObj* grid);
    ~TDBGridOfQuery() override;

    // The button; it has the grid as parent only while it is shown.
    QToolButton* button() const;
    // The grid's dataset is a query with a filter other than the filter window's empty one.
    bool HasSQLFilter() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hook(data::DataSet* dataSet);
    void dataSetEvent(data::DataSet& dataSet, data::DataEvent event) override;
    void UpdateButton();
    void ShowButton();
    void HideButton();
    void ButtonClick();

    TBaseForm* window_;
    TDBGridIntObj* grid_;
    data::DataSet* dataSet_ = nullptr;
    IDBGrid::DataSetChangeProc previousChange_;
    QPointer<QToolButton> button_;
};

}  // namespace framework
