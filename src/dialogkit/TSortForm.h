#pragma once

#include "dialogkit/DialogLanguage.h"

#include <QDialog>
#include <QListWidget>

#include <string>

class QLabel;
class QPushButton;
class QToolButton;

namespace data {
class DataSet;
class Field;
}  // namespace data

namespace framework {
class QueryDataSet;
}

namespace dialogkit {

// The sort list: a tick sorts its field descending; a drop on another item swaps the two.
class SortFieldList : public QListWidget {
public:
    explicit SortFieldList(QWidget* parent);
    // Exchanges the current item with `target` (a drop on it).
    void swapWith(QListWidgetItem* target);

protected:
    void dropEvent(QDropEvent* event) override;
};

// The sort window over a server query written with "&ORDER &FIELD": the fields available on
// the left (alphabetical), the sort fields on the right in order, each ascending or descending.
// Apply writes the order into the FIELD macro and reopens the query.
class TSortForm : public QDialog {
public:
    // tagMode 0 offers the fields the dialog finds suitable, 1 the fields tagged for sort.
    TSortForm(framework::QueryDataSet& dataSet, int tagMode, bool useIni, int langId);

    QString text(const textbank::NamedText& named) const { return texts_(named); }
    // The FIELD text the sort list stands for: "NAME DESC,ID".
    std::string GetOrderText() const;

    QListWidget* availableList() const { return boxDB_; }
    SortFieldList* sortList() const { return boxSelected_; }
    QPushButton* applyButton() const { return BitBtn1_; }

    void AddToSort();
    void RemFromSort();
    void AddAllToSort();
    void RemAllFromSort();

private:
    void FillSortLists();
    bool CanOfferForSort(const data::Field& field) const;
    void addAvailable(const data::Field& field);
    void addSorted(const data::Field& field, bool descending);
    data::Field* fieldOf(const QListWidgetItem* item) const;

    framework::QueryDataSet* dataSet_;
    int tagMode_;
    DialogTextSet texts_;

    QListWidget* boxDB_;
    SortFieldList* boxSelected_;
    QPushButton* BitBtn1_;
    QPushButton* BitBtn2_;
};

// The sort entries: a nil, closed or non-query dataset is answered with a warning; otherwise the
// window runs modally. When the query cannot be reopened in the new order, the old order is put
// back, the query reopened in it, and the failure goes back to the caller.
void SortDBGridRun(data::DataSet* dataSet, const QString& caption, int tagMode, bool useIni,
                   int langId);

}  // namespace dialogkit
