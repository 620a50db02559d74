/*
 * Adapts a dataset to Qt's table model: a view's row and column become a record position and a
 * Field pointer, and cells are read by position rather than through the cursor. In the other
 * direction the dataset's events turn into model resets, repaints of one row or moves of the
 * grid's current row. The column list and row count are cached and later refreshed inside a model
 * reset, so that the view and the model agree on the shape. Cursor and selection drive each other,
 * and syncing_ stops one side's move from coming back as a new one.
 */
#include "data/DataSetModel.h"

#include "data/DataSetFunctions.h"

#include "core/Error.h"
#include "core/TextUtils.h"

#include <QtCore/QItemSelectionModel>

namespace data {
namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Integers are widened to 64 bits, and types without a case of their own travel as text, so the
// field has to convert that text itself. A null becomes an empty Variant, not an empty string.
core::Variant fromQVariant(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Bool: return core::Variant(v.toBool());
        case QMetaType::Int:
        case QMetaType::LongLong: return core::Variant(std::int64_t(v.toLongLong()));
        case QMetaType::Double: return core::Variant(v.toDouble());
        default: return v.isNull() ? core::Variant() : core::Variant(v.toString().toStdString());
    }
}

}  // namespace

DataSetModel::DataSetModel(DataSet& dataSet, QObject* parent)
    : QAbstractTableModel(parent), dataSet_(&dataSet) {
    dataSet_->addObserver(this);
    rebuildColumns();
    rows_ = dataSet_->recordCount();
}

DataSetModel::~DataSetModel() {
    // After a Destroyed event dataSet_ is null and there is nothing left to unregister from.
    if (dataSet_) dataSet_->removeObserver(this);
}

// Keeps pointers to the dataset's own Field objects, so it has to run again when the fields may
// have changed. Column numbers are not field numbers: with field 1 of three hidden, column 1 shows
// field 2, which is why reads go through f->index().
void DataSetModel::rebuildColumns() {
    columns_.clear();
    if (!dataSet_) return;
    for (int i = 0; i < dataSet_->fieldCount(); ++i)
        if (dataSet_->field(i).visible()) columns_.push_back(&dataSet_->field(i));
}

Field* DataSetModel::fieldOfColumn(int column) const {
    return column >= 0 && column < int(columns_.size()) ? columns_[std::size_t(column)] : nullptr;
}

int DataSetModel::columnOfField(std::string_view fieldName) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (core::sameText(columns_[i]->name(), fieldName)) return int(i);
    return -1;
}

void DataSetModel::setCheckColumn(const std::string& fieldName, bool on) {
    auto it = std::find_if(checkColumns_.begin(), checkColumns_.end(),
                           [&](const std::string& n) { return core::sameText(n, fieldName); });
    if (on && it == checkColumns_.end()) checkColumns_.push_back(fieldName);
    if (!on && it != checkColumns_.end()) checkColumns_.erase(it);
    const int c = columnOfField(fieldName);
    // Repaints the whole column, since the switch changes both its text and its box. With no rows
    // there would be no valid last index.
    if (c >= 0 && rows_ > 0) emit dataChanged(index(0, c), index(rows_ - 1, c));
}

// A flag column is a check column as well, so it is drawn the same way. The second list only makes
// flags() withhold ItemIsUserCheckable, which setData tests before toggling.
void DataSetModel::setFlagColumn(const std::string& fieldName) {
    setCheckColumn(fieldName);
    flagColumns_.push_back(fieldName);
}

bool DataSetModel::isCheckColumn(const Field& field) const {
    for (const auto& n : checkColumns_)
        if (core::sameText(n, field.name())) return true;
    return false;
}

void DataSetModel::setCellColours(ColourCallback callback) {
    colours_ = std::move(callback);
    if (rows_ > 0 && !columns_.empty())
        emit dataChanged(index(0, 0), index(rows_ - 1, int(columns_.size()) - 1));
}

void DataSetModel::attachSelectionModel(QItemSelectionModel* selection) {
    if (selection_) QObject::disconnect(selection_, nullptr, this, nullptr);
    selection_ = selection;
    if (!selection_) return;
    QObject::connect(selection_, &QItemSelectionModel::currentRowChanged, this,
                     [this](const QModelIndex& current, const QModelIndex&) {
                         if (syncing_ || !dataSet_ || !current.isValid() || !dataSet_->active())
                             return;
                         // Model rows count from 0 and recNo from 1, so row 4 is record 5. If the
                         // cursor is already there, this signal is just the echo of an earlier
                         // move.
                         if (current.row() + 1 == dataSet_->recNo()) return;
                         syncing_ = true;
                         try {
                             dataSet_->setRecNo(current.row() + 1);
                         } catch (...) {
                             syncing_ = false;
                             // syncing_ must be cleared first, because syncSelectionToCursor
                             // returns at once while it is set.
                             syncSelectionToCursor();  // the move was refused: show the cursor
                             return;
                         }
                         syncing_ = false;
                     });
    QObject::connect(selection_, &QObject::destroyed, this, [this] { selection_ = nullptr; });
    syncSelectionToCursor();
}

// Does nothing when there is no current record (recNo 0 gives row -1) or the row is already
// current. The current column is kept; without a current index it is -1, and column 0 is taken.
void DataSetModel::syncSelectionToCursor() {
    if (!selection_ || !dataSet_ || syncing_) return;
    const int row = dataSet_->recNo() - 1;
    if (row < 0 || row >= rows_) return;
    if (selection_->currentIndex().row() == row) return;
    syncing_ = true;
    const int column = std::max(0, selection_->currentIndex().column());
    selection_->setCurrentIndex(index(row, column), QItemSelectionModel::ClearAndSelect |
                                                        QItemSelectionModel::Rows);
    syncing_ = false;
}

core::Variant DataSetModel::cellValue(int row, int column) const {
    const Field* f = fieldOfColumn(column);
    if (!f || !dataSet_) return {};
    return dataSet_->valueAt(row, f->index());
}

int DataSetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int DataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant DataSetModel::data(const QModelIndex& idx, int role) const {
    if (!idx.isValid() || !dataSet_ || idx.row() >= rows_) return {};
    const Field* f = fieldOfColumn(idx.column());
    if (!f) return {};
    switch (role) {
        case Qt::DisplayRole:
            // A check column has no text, so that the box stands alone in the cell.
            if (isCheckColumn(*f)) return {};
            return qs(dataSet_->displayTextAt(idx.row(), f->index()));
        case Qt::EditRole: return qs(dataSet_->valueAt(idx.row(), f->index()).toString());
        case Qt::CheckStateRole:
            if (!isCheckColumn(*f)) return {};
            return isMarkValue(dataSet_->valueAt(idx.row(), f->index()), f->type()) ? Qt::Checked
                                                                                    : Qt::Unchecked;
        case Qt::TextAlignmentRole:
            if (f->isNumeric()) return QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
            return {};
        case Qt::ForegroundRole:
        case Qt::BackgroundRole: {
            if (!colours_) return {};
            const CellColours c = colours_(*dataSet_, *f, idx.row());
            const auto& colour = role == Qt::ForegroundRole ? c.foreground : c.background;
            // An invalid QVariant leaves the view to its own default colour.
            return colour ? QVariant(*colour) : QVariant();
        }
        default: return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    const Field* f = fieldOfColumn(section);
    return f ? QVariant(qs(f->displayLabel())) : QVariant();
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& idx) const {
    Qt::ItemFlags fl = QAbstractTableModel::flags(idx);
    const Field* f = fieldOfColumn(idx.column());
    if (f && isCheckColumn(*f) &&
        std::none_of(flagColumns_.begin(), flagColumns_.end(),
                     [&](const std::string& n) { return core::sameText(n, f->name()); }))
        fl |= Qt::ItemIsUserCheckable;
    return fl;
}

// Writes go through the dataset's current record, so the cursor is first moved to the edited row.
bool DataSetModel::setData(const QModelIndex& idx, const QVariant& value, int role) {
    if (!idx.isValid() || !dataSet_ || !dataSet_->active()) return false;
    Field* f = fieldOfColumn(idx.column());
    if (!f || f->isCalculated()) return false;
    if (idx.row() + 1 != dataSet_->recNo()) dataSet_->setRecNo(idx.row() + 1);
    // The move may have ended elsewhere; writing then would change a different record.
    if (idx.row() + 1 != dataSet_->recNo()) return false;
    if (role == Qt::CheckStateRole && isCheckColumn(*f)) {
        if (!(flags(idx) & Qt::ItemIsUserCheckable)) return false;
        SetCheckFldValue(f, value.toInt() == Qt::Checked);
        return true;
    }
    if (role != Qt::EditRole) return false;
    // An edit or insert that was already open stays open, and posting it is left to whoever began
    // it. Otherwise the cell is its own edit: posted on success, cancelled on failure, with the
    // exception passed on to the caller.
    const bool wasEditing =
        dataSet_->state() == DataSetState::Edit || dataSet_->state() == DataSetState::Insert;
    if (!wasEditing) dataSet_->edit();
    try {
        f->setValue(fromQVariant(value));
        if (!wasEditing) dataSet_->post();
    } catch (...) {
        if (!wasEditing) dataSet_->cancel();
        throw;
    }
    return true;
}

void DataSetModel::dataSetEvent(DataSet& ds, DataEvent event) {
    switch (event) {
        case DataEvent::Destroyed:
            // The pointers are dropped inside the reset, so the view lets go of its indexes before
            // it can ask for a field that is gone.
            beginResetModel();
            dataSet_ = nullptr;
            columns_.clear();
            rows_ = 0;
            endResetModel();
            selection_ = nullptr;
            return;
        case DataEvent::Opened:
        case DataEvent::Closed:
        case DataEvent::DataChanged:
            beginResetModel();
            rebuildColumns();
            rows_ = ds.active() ? ds.recordCount() : 0;
            endResetModel();
            // A reset clears the selection's current row, so it is set again from the cursor once
            // the reset has ended.
            syncSelectionToCursor();
            return;
        case DataEvent::Scrolled: syncSelectionToCursor(); return;
        case DataEvent::RecordChanged:
        case DataEvent::StateChanged: {
            const int row = ds.recNo() - 1;
            if (row >= 0 && row < rows_ && !columns_.empty())
                emit dataChanged(index(row, 0), index(row, int(columns_.size()) - 1));
            return;
        }
    }
}

}  // namespace data
