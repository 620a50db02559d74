/*
 * Hangs one helper object on a grid as its child and lets the model's signals repeat the widening
 * pass. Because the helper is looked up among the grid's children first, repeated calls share it,
 * and the grid deletes it along with itself.
 */
#include "widgets/TitlesFit.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>

namespace widgets {

namespace {

// No title widens its column beyond this: a longer one is cut.
constexpr int kWidestTitle = 400;

class TitlesFit : public QObject {
public:
    explicit TitlesFit(QTableView* grid) : QObject(grid), grid_(grid) {}

    void fit() {
        QHeaderView* titles = grid_->horizontalHeader();
        for (int column = 0; column < titles->count(); ++column) {
            if (titles->isSectionHidden(column)) continue;
            // A title needing 180 pixels widens a 120 pixel column to 180; one needing 520 asks
            // for only 400, and a column already at 450 keeps its width.
            const int wanted = std::min(titles->sectionSizeHint(column), kWidestTitle);
            if (titles->sectionSize(column) < wanted) titles->resizeSection(column, wanted);
        }
    }

private:
    QTableView* grid_;
};

}  // namespace

void fitColumnsToTitles(QTableView* grid) {
    TitlesFit* fitter = nullptr;
    for (QObject* child : grid->children())
        if (auto* found = dynamic_cast<TitlesFit*>(child)) fitter = found;
    if (!fitter) fitter = new TitlesFit(grid);
    if (QAbstractItemModel* model = grid->model()) {
        // The unique connection keeps a repeated call on the same model from running the pass
        // twice per signal.
        QObject::connect(model, &QAbstractItemModel::modelReset, fitter, &TitlesFit::fit,
                         Qt::UniqueConnection);
        QObject::connect(model, &QAbstractItemModel::headerDataChanged, fitter, &TitlesFit::fit,
                         Qt::UniqueConnection);
        QObject::connect(model, &QAbstractItemModel::columnsInserted, fitter, &TitlesFit::fit,
                         Qt::UniqueConnection);
    }
    fitter->fit();
}

}  // namespace widgets
