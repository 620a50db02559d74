// The marking grid's columns: their pictures, moving a column by dragging its title, fitting a
// width by a double click on a title border, and the key that adds a column for every field.
#include "widgets/TPlusDBGrid.h"

#include "widgets/TVirtualKeys.h"

#include "textbank/ComLanguages.h"
#include "textbank/GridResources.h"

#include "core/MessageService.h"
#include "data/DataSetModel.h"
#include "data/Field.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace widgets {
namespace {

// A picture larger than width by height is refused with the error box `message`.
bool pictureFits(const QPixmap& image, int width, int height, const textbank::NamedText& message) {
    if (image.width() <= width && image.height() <= height) return true;
    core::showMessage(textbank::text(message), {}, core::MessageKind::Error);
    return false;
}

const QString kPictureRoom = QStringLiteral("    ");

}  // namespace

bool TTitleGrid::setImage(const QPixmap& image) {
    if (!pictureFits(image, 10, 16, textbank::rstr_msg_EditorImageTooLarge)) return false;
    image_ = image;
    return true;
}

bool TPlusDBColumn::setImage(const QPixmap& image) {
    if (!pictureFits(image, 16, 16, textbank::rstr_msg_ColumnImageTooLarge)) return false;
    image_ = image;
    return true;
}

QString TPlusDBGridCustom::titleCaption(int column) const {
    if (!model_) return {};
    QString caption = model_->headerData(column, Qt::Horizontal).toString();
    const auto own = columns_.find(column);
    const bool picture = own != columns_.end() && !own->second.Image().isNull();
    // A picture takes the room of four blanks at the left of the caption.
    if (picture && !caption.startsWith(kPictureRoom)) caption.prepend(kPictureRoom);
    if (!picture && caption.startsWith(kPictureRoom)) caption.remove(0, kPictureRoom.size());
    return caption;
}

bool TPlusDBGridCustom::isFixedColumn(int column) const {
    return horizontalHeader()->visualIndex(column) < fixedCols();
}

// ---- dragging a title ----------------------------------------------------------------------

void TPlusDBGridCustom::dragPrepare(int column) {
    dragColumn_ = column >= 0 && !isFixedColumn(column) ? column : -1;
}

int TPlusDBGridCustom::dragTarget(QPoint pos) const {
    QHeaderView* titles = horizontalHeader();
    if (dragColumn_ < 0 || !titles->viewport()->rect().contains(pos)) return -1;
    const int column = titles->logicalIndexAt(pos);
    return column >= 0 && column != dragColumn_ && !isFixedColumn(column) ? column : -1;
}

void TPlusDBGridCustom::dragMoved(QPoint pos) {
    if (dragColumn_ < 0) return;
    QWidget* titles = horizontalHeader()->viewport();
    if (!dragPicture_) {
        // The picture: an arrow pointing down to where the column goes.
        QPixmap arrow(11, 8);
        arrow.fill(Qt::transparent);
        QPainter p(&arrow);
        p.setPen(Qt::NoPen);
        p.setBrush(palette().color(QPalette::WindowText));
        const QPoint tip[3] = {{0, 0}, {10, 0}, {5, 7}};
        p.drawPolygon(tip, 3);
        p.end();
        dragPicture_ = new QLabel(this);
        dragPicture_->setObjectName(QStringLiteral("MoveColumnPicture"));
        dragPicture_->setPixmap(arrow);
        dragPicture_->adjustSize();
        dragLabel_ = new QLabel(this);
        dragLabel_->setObjectName(QStringLiteral("MoveColumnLabel"));
        dragLabel_->setAutoFillBackground(true);
    }
    if (dragTarget(pos) < 0) {
        dragPicture_->hide();
        dragLabel_->hide();
        titles->setCursor(Qt::ArrowCursor);
        return;
    }
    const QPoint at = titles->mapTo(this, QPoint(pos.x(), 0));
    const int top = at.y() + horizontalHeader()->height();
    dragLabel_->setText(QLatin1Char(' ') + titleCaption(dragColumn_).trimmed() + QLatin1Char(' '));
    QPalette face = dragLabel_->palette();
    face.setColor(QPalette::Window, palette().color(QPalette::Button));
    dragLabel_->setPalette(face);
    dragLabel_->adjustSize();
    dragPicture_->move(at.x() - 7, top);
    dragLabel_->move(at.x() + 6, top + 1);
    dragPicture_->show();
    dragLabel_->show();
    dragPicture_->raise();
    dragLabel_->raise();
    titles->setCursor(Qt::BlankCursor);
}

bool TPlusDBGridCustom::dragReleased(QPoint pos) {
    const int target = dragTarget(pos);
    QHeaderView* titles = horizontalHeader();
    if (target >= 0)
        titles->moveSection(titles->visualIndex(dragColumn_), titles->visualIndex(target));
    dragColumn_ = -1;
    delete dragPicture_;
    delete dragLabel_;
    dragPicture_ = nullptr;
    dragLabel_ = nullptr;
    titles->viewport()->setCursor(Qt::ArrowCursor);
    return target >= 0;
}

// ---- fitting a width -----------------------------------------------------------------------

void TPlusDBGridCustom::fitColumnWidth(int column, bool shrink) {
    if (!isActive() || !model_ || column < 0 || column >= model_->columnCount() ||
        isFixedColumn(column))
        return;
    try {
        const QFontMetrics metrics(font());
        int widest = 0;
        const int rows = model_->rowCount();
        const int first = std::max(rowAt(0), 0);
        const int below = rowAt(viewport()->height() - 1);
        const int last = below < 0 ? rows - 1 : below;
        for (int row = first; row <= last && row < rows; ++row)
            widest = std::max(
                widest, metrics.horizontalAdvance(model_->index(row, column).data().toString()));
        int width = metrics.horizontalAdvance(QLatin1Char('W')) + widest;
        if (!shrink) width = std::max(width, columnWidth(column));
        setColumnWidth(column, width);
    } catch (const std::exception&) {
        // A value that cannot be shown leaves the width as it is.
    }
}

// ---- adding every field --------------------------------------------------------------------

void TPlusDBGridCustom::pViewAllFld(int key, Qt::KeyboardModifiers shift) {
    const TShortCut& shortCut = columnActions_.ViewFldShortCut;
    if (!columnActions_.ViewFldEnable || key != int(shortCut.key()) ||
        (shift & kShiftKeys) != (shortCut.keyboardModifiers() & kShiftKeys))
        return;
    bool can = true;
    if (columnActions_.OnViewAllFld) columnActions_.OnViewAllFld(this, can);
    if (!can || !dataSet_ || !model_) return;
    std::vector<std::string> added;
    for (int i = 0; i < dataSet_->fieldCount(); ++i) {
        data::Field& field = dataSet_->field(i);
        if (model_->columnOfField(field.name()) >= 0) continue;
        bool view = true;
        if (columnActions_.OnViewEachFld) columnActions_.OnViewEachFld(this, &field, view);
        if (!view) continue;
        field.setVisible(true);
        added.push_back(field.name());
    }
    if (added.empty()) return;
    // A model made anew shows the fields visible now; the columns shown before keep their order,
    // widths and hidden state.
    const std::vector<ColumnLayout> layout = columnLayout();
    setDataSet(dataSet_);
    setColumnLayout(layout);
    // The new columns go after the others, in field order.
    QHeaderView* titles = horizontalHeader();
    for (const std::string& name : added) {
        const int column = model_->columnOfField(name);
        if (column >= 0) titles->moveSection(titles->visualIndex(column), titles->count() - 1);
    }
}

// ---- the layout kept while the columns are made anew ---------------------------------------

std::vector<TPlusDBGridCustom::ColumnLayout> TPlusDBGridCustom::columnLayout() const {
    QHeaderView* titles = horizontalHeader();
    std::vector<ColumnLayout> layout;
    for (int visual = 0; visual < titles->count(); ++visual) {
        const int column = titles->logicalIndex(visual);
        if (const data::Field* field = model_->fieldOfColumn(column))
            layout.push_back(
                {field->name(), titles->sectionSize(column), titles->isSectionHidden(column)});
    }
    return layout;
}

void TPlusDBGridCustom::setColumnLayout(const std::vector<ColumnLayout>& layout) {
    QHeaderView* titles = horizontalHeader();
    int visual = 0;
    for (const ColumnLayout& kept : layout) {
        const int column = model_->columnOfField(kept.field);
        if (column < 0) continue;
        titles->moveSection(titles->visualIndex(column), visual++);
        // A hidden column's width reads as 0: it takes its default width when shown again.
        if (!kept.hidden) titles->resizeSection(column, kept.width);
        titles->setSectionHidden(column, kept.hidden);
    }
}

}  // namespace widgets
