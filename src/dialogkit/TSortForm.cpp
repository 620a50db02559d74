/*
 * Lets the user pick the sort fields of a query and reruns the query in that order. SortDBGridRun
 * checks the dataset, runs the form and passes the text from GetOrderText to applyOrder. The form
 * reads the present order out of the FIELD macro in FillSortLists, and the buttons and double
 * clicks then move fields between the available list and the sort list. Each item carries its
 * field's name as data, separate from the label shown. The row order and the ticks of the sort
 * list, where a tick means descending, are all that GetOrderText reads.
 */
#include "dialogkit/TSortForm.h"
#include "textbank/QtText.h"

#include "framework/QueryDataSet.h"
#include "framework/RowMarks.h"

#include "core/MessageService.h"
#include "core/TextUtils.h"
#include "data/Field.h"
#include "db/Query.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/DialogkitResources.h"
#include "widgets/HelpFile.h"

#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace dialogkit {
namespace {

// The query text needs both macros for a sort to work: ORDER receives the keyword and FIELD the
// list of field names.
constexpr const char* kOrderMacro = "ORDER";
constexpr const char* kFieldMacro = "FIELD";
constexpr int kFieldRole = Qt::UserRole;

// The rows ending in true are the five keys that SortDBGridRun also looks up through sharedText,
// so a key changed here has to be changed there as well.
const KeyedText kSortTexts[] = {
    {"rstrSortForm", &textbank::rstrSorting},
    {"rstrSrtFrmLabel1", &textbank::rstrSortAvailable},
    {"rstrSrtFrmLabel2", &textbank::rstrSortByFields},
    {"rstrSrtFrmSpd1", &textbank::rstrSortAddHint},
    {"rstrSrtFrmSpd3", &textbank::rstrSortRemoveHint},
    {"rstrSrtFrmSpd4", &textbank::rstrSortAddAllHint},
    {"rstrSrtFrmSpd5", &textbank::rstrSortRemoveAllHint},
    {"rstrSrtFrmLabel3", &textbank::rstrSortAscending},
    {"rstrSrtFrmLabel4", &textbank::rstrSortDescending},
    {"rstrSrtFrmBBtn1", &textbank::rstr_to_Apply},
    {"rstrSrtFrmBBtn2", &textbank::rstr_to_Cancel},
    {"rstrMsgNDS", &textbank::rstr_msg_NotSetDataSet, true},
    {"rstrMsgDSNO", &textbank::rstr_msg_DataSetNotOpen, true},
    {"rstrmsgSortImp", &textbank::rstr_msg_SortingImpossible, true},
    {"rstrmsgSortDBG", &textbank::rstr_msg_SortDBGrid, true},
    {"rstrSort", &textbank::rstrSorting, true},
};

using textbank::qs;

// The mark of a sort item's direction, drawn over its check box.
QIcon directionIcon(const QWidget* w, bool descending) {
    return w->style()->standardIcon(descending ? QStyle::SP_ArrowDown : QStyle::SP_ArrowUp);
}

// Called from the itemChanged handler, so an unblocked setIcon would lead straight back here. Only
// the list's own signals are held; its model still reports the change, and the view repaints the
// item.
void markDirection(QListWidgetItem* item, QListWidget* list) {
    // The new icon is a change of the item too; the list must not hear it as a new tick.
    const QSignalBlocker quiet(list);
    item->setIcon(directionIcon(list, item->checkState() == Qt::Checked));
}

}  // namespace

SortFieldList::SortFieldList(QWidget* parent) : QListWidget(parent) {
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
}

// Exchanges the current item with the target instead of inserting it before the target, so the
// other rows keep their places.
void SortFieldList::swapWith(QListWidgetItem* target) {
    QListWidgetItem* dragged = currentItem();
    if (!dragged || !target || dragged == target) return;
    const int from = row(dragged), to = row(target);
    // The higher row is taken first so that the lower index stays valid, and the lower row is
    // filled first so that the higher index exists again. With A B C D, from 1 and to 3: taking D
    // and B leaves A C, inserting D at 1 gives A D C, and inserting B at 3 gives A D C B.
    QListWidgetItem* first = takeItem(std::max(from, to));
    QListWidgetItem* second = takeItem(std::min(from, to));
    insertItem(std::min(from, to), first);
    insertItem(std::max(from, to), second);
    setCurrentItem(dragged);
}

void SortFieldList::dropEvent(QDropEvent* event) {
    // Only a drop over an item counts; the items stay in this list (a copy action, so the drag
    // removes nothing when it ends).
    QListWidgetItem* target = itemAt(event->position().toPoint());
    if (!target) return event->ignore();
    swapWith(target);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

TSortForm::TSortForm(framework::QueryDataSet& dataSet, int tagMode, bool useIni, int langId)
    : dataSet_(&dataSet), tagMode_(tagMode), texts_(kSortTexts, useIni, langId) {
    widgets::setHelp(this, "Dialogkit.hlp", "3");
    setObjectName("TSortForm");
    setWindowTitle(text(textbank::rstrSorting));
    resize(470, 360);

    auto* label1 = new QLabel(text(textbank::rstrSortAvailable), this);
    label1->setObjectName("Label1");
    auto* label2 = new QLabel(text(textbank::rstrSortByFields), this);
    label2->setObjectName("Label2");
    boxDB_ = new QListWidget(this);
    boxDB_->setObjectName("boxDB");
    // Rows here follow the label, so their position carries no meaning, whereas in boxSelected_
    // the row order is the sort order.
    boxDB_->setSortingEnabled(true);
    boxSelected_ = new SortFieldList(this);
    boxSelected_->setObjectName("boxSelected");
    connect(boxDB_, &QListWidget::itemDoubleClicked, this, [this] { AddToSort(); });
    connect(boxSelected_, &QListWidget::itemDoubleClicked, this, [this] { RemFromSort(); });
    // A click on an item's check box arrives as a change of the item, which is how the arrow
    // follows the tick.
    connect(boxSelected_, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { markDirection(item, boxSelected_); });

    auto* buttons = new QVBoxLayout;
    auto tool = [&](const char* name, const textbank::NamedText& hint, QStyle::StandardPixmap icon,
                    void (TSortForm::*action)()) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setToolTip(text(hint));
        b->setIcon(style()->standardIcon(icon));
        connect(b, &QToolButton::clicked, this, action);
        buttons->addWidget(b);
    };
    buttons->addStretch();
    tool("SpeedButton1", textbank::rstrSortAddHint, QStyle::SP_ArrowRight, &TSortForm::AddToSort);
    tool("SpeedButton3", textbank::rstrSortRemoveHint, QStyle::SP_ArrowLeft,
         &TSortForm::RemFromSort);
    tool("SpeedButton4", textbank::rstrSortAddAllHint, QStyle::SP_MediaSeekForward,
         &TSortForm::AddAllToSort);
    tool("SpeedButton5", textbank::rstrSortRemoveAllHint, QStyle::SP_MediaSeekBackward,
         &TSortForm::RemAllFromSort);
    buttons->addStretch();

    auto* lists = new QGridLayout;
    lists->addWidget(label1, 0, 0);
    lists->addWidget(label2, 0, 2);
    lists->addWidget(boxDB_, 1, 0);
    lists->addLayout(buttons, 1, 1);
    lists->addWidget(boxSelected_, 1, 2);

    auto* legend = new QHBoxLayout;
    auto mark = [&](bool descending, const textbank::NamedText& caption, const char* name) {
        auto* image = new QLabel(this);
        image->setPixmap(directionIcon(this, descending).pixmap(16, 16));
        auto* label = new QLabel(text(caption), this);
        label->setObjectName(name);
        legend->addWidget(image);
        legend->addWidget(label);
    };
    mark(false, textbank::rstrSortAscending, "Label3");
    legend->addSpacing(20);
    mark(true, textbank::rstrSortDescending, "Label4");
    legend->addStretch();

    BitBtn1_ = new QPushButton(text(textbank::rstr_to_Apply), this);
    BitBtn1_->setObjectName("BitBtn1");
    BitBtn1_->setDefault(true);
    BitBtn2_ = new QPushButton(text(textbank::rstr_to_Cancel), this);
    BitBtn2_->setObjectName("BitBtn2");
    connect(BitBtn1_, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2_, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(BitBtn1_);
    bottom->addWidget(BitBtn2_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(legend);
    layout->addLayout(bottom);

    // Both lists must exist by now, because filling them starts by clearing them.
    FillSortLists();
}

data::Field* TSortForm::fieldOf(const QListWidgetItem* item) const {
    return item ? dataSet_->findField(item->data(kFieldRole).toString().toStdString()) : nullptr;
}

// A field already in the sort list is refused first, compared by object and not by label. In tag
// mode 1 the tag alone then decides; in other modes the field must also be a non-calculated one
// with a listed tag. There a hidden field still qualifies if RusCharExists accepts its label.
bool TSortForm::CanOfferForSort(const data::Field& field) const {
    for (int i = 0; i < boxSelected_->count(); ++i)
        if (fieldOf(boxSelected_->item(i)) == &field) return false;
    if (tagMode_ == 1) return FieldTagAllows(field.tag(), 2);
    const int tag = field.tag();
    return field.name() != framework::kRCheckField && !field.isCalculated() &&
           (tag == 249 || tag == 250 || tag == 252) &&
           (field.visible() || textbank::RusCharExists(field.displayLabel()));
}

void TSortForm::addAvailable(const data::Field& field) {
    auto* item = new QListWidgetItem(qs(field.displayLabel()));
    item->setData(kFieldRole, qs(field.name()));
    boxDB_->addItem(item);
}

// Builds the item completely before adding it to the list, so setting its flags, tick and arrow
// raises no itemChanged there.
void TSortForm::addSorted(const data::Field& field, bool descending) {
    auto* item = new QListWidgetItem(qs(field.displayLabel()));
    item->setData(kFieldRole, qs(field.name()));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
    item->setCheckState(descending ? Qt::Checked : Qt::Unchecked);
    markDirection(item, boxSelected_);
    boxSelected_->addItem(item);
}

// Fills the sort list first because CanOfferForSort looks into it to keep those fields out of the
// available list. Fields from the present order are not put through that test, so one that would
// not be offered still appears if the query already sorts by it.
void TSortForm::FillSortLists() {
    boxDB_->clear();
    boxSelected_->clear();
    const std::string order = core::upperCase(core::trim(dataSet_->query().macroText(kFieldMacro)));
    std::size_t start = 0;
    // Splits the macro text at the commas. "Name, Date desc" becomes "NAME, DATE DESC" and yields
    // NAME ascending, then "DATE DESC", whose last 5 characters are cut off to leave DATE
    // descending.
    while (!order.empty() && start <= order.size()) {
        const std::size_t comma = order.find(',', start);
        std::string element =
            core::trim(order.substr(start, comma == std::string::npos ? comma : comma - start));
        bool descending = false;
        if (element.size() >= 5 && element.ends_with(" DESC")) {
            element = core::trim(element.substr(0, element.size() - 5));
            descending = true;
        }
        // An element for which findField returns null gets no item, so it is also absent from the
        // text GetOrderText builds later.
        if (const data::Field* f = dataSet_->findField(element)) addSorted(*f, descending);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    for (int i = 0; i < dataSet_->fieldCount(); ++i)
        if (CanOfferForSort(dataSet_->field(i))) addAvailable(dataSet_->field(i));
}

// The field joins the end of the sort list as ascending, making it the least significant key.
void TSortForm::AddToSort() {
    QListWidgetItem* item = boxDB_->currentItem();
    if (!item) return;
    if (data::Field* f = fieldOf(item)) addSorted(*f, false);
    // Deleting a QListWidgetItem also removes it from its list, so no takeItem is needed.
    delete item;
}

// The direction is not remembered: a field removed and added again starts out ascending.
void TSortForm::RemFromSort() {
    QListWidgetItem* item = boxSelected_->currentItem();
    if (!item) return;
    if (data::Field* f = fieldOf(item)) addAvailable(*f);
    delete item;
}

void TSortForm::AddAllToSort() {
    // Row 0 is taken each time because the list shrinks with every pass. takeItem hands over
    // ownership, hence the delete. The fields arrive in the sort list in label order, after those
    // already there.
    while (boxDB_->count() > 0) {
        QListWidgetItem* item = boxDB_->takeItem(0);
        if (data::Field* f = fieldOf(item)) addSorted(*f, false);
        delete item;
    }
}

void TSortForm::RemAllFromSort() {
    while (boxSelected_->count() > 0) {
        QListWidgetItem* item = boxSelected_->takeItem(0);
        if (data::Field* f = fieldOf(item)) addAvailable(*f);
        delete item;
    }
}

// Produces the form that FillSortLists can read back: NAME unticked followed by DATE ticked gives
// "NAME,DATE DESC". An empty sort list gives an empty string, which applyOrder takes as a request
// to drop the sort.
std::string TSortForm::GetOrderText() const {
    std::string order;
    for (int i = 0; i < boxSelected_->count(); ++i) {
        const QListWidgetItem* item = boxSelected_->item(i);
        if (!order.empty()) order += ",";
        order += item->data(kFieldRole).toString().toStdString();
        if (item->checkState() == Qt::Checked) order += " DESC";
    }
    return order;
}

namespace {

// Writes `order` into the FIELD macro, with ORDER on when there is an order and both off when
// there is none, and runs the query again.
void applyOrder(framework::QueryDataSet& ds, const std::string& order, const std::string& keyword) {
    db::Query& query = ds.query();
    // The dataset is closed before the macros change and reopened after, so the rows shown come
    // from the new text.
    ds.close();
    if (order.empty()) {
        query.clearMacro(kFieldMacro);
        query.clearMacro(kOrderMacro);
    } else {
        query.setMacroIdentifier(kFieldMacro, order);
        // The keyword is empty when the query had no sort before, since clearing an order clears
        // ORDER too; the standard words are used then. Otherwise the query's own keyword is kept.
        query.setMacroKeyword(kOrderMacro, keyword.empty() ? "ORDER BY" : keyword);
    }
    ds.open();
}

}  // namespace

// Null, closed and non-query datasets are turned away with a warning, in that order, because each
// test relies on the one before. A cancelled form leaves the query untouched and does not rerun
// it.
void SortDBGridRun(data::DataSet* dataSet, const QString& caption, int tagMode, bool useIni,
                   int langId) {
    const QString boxCaption = sharedText("rstrmsgSortDBG", textbank::rstr_msg_SortDBGrid, useIni);
    auto warn = [&](const QString& message) {
        core::MessageService::current()->showMessage(
            {message.toStdString(), boxCaption.toStdString(), core::MessageIcon::Warning});
    };
    if (!dataSet) return warn(sharedText("rstrMsgNDS", textbank::rstr_msg_NotSetDataSet, useIni));
    if (!dataSet->active())
        return warn(sharedText("rstrMsgDSNO", textbank::rstr_msg_DataSetNotOpen, useIni) + " (" +
                    qs(dataSet->name()) + ".Active = False)!");
    // Only a QueryDataSet has the query and macros that the sort is written into.
    auto* query = dynamic_cast<framework::QueryDataSet*>(dataSet);
    if (!query)
        return warn(sharedText("rstrmsgSortImp", textbank::rstr_msg_SortingImpossible, useIni));

    TSortForm form(*query, tagMode, useIni, langId);
    form.setWindowTitle(sharedText("rstrSort", textbank::rstrSorting, useIni) + ": " + caption);
    if (form.exec() != QDialog::Accepted) return;

    // Both texts are copied before applyOrder runs, because it overwrites or clears them and the
    // handler below needs the old values.
    const std::string before = query->query().macroText(kFieldMacro);
    const std::string keyword = query->query().macroText(kOrderMacro);
    try {
        applyOrder(*query, form.GetOrderText(), keyword);
    } catch (...) {
        // The query is not left closed in an order it cannot run: the old order comes back.
        applyOrder(*query, before, keyword);
        // The caller still learns of the failure after the old order is back. If that second run
        // throws as well, its exception leaves instead and this line is not reached.
        throw;
    }
}

}  // namespace dialogkit
