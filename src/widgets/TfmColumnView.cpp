/*
 * Builds a list of checkable lines above two fixed-height strips, one holding three small tool
 * buttons and one holding the confirm and cancel buttons. The caller fills the list through
 * addColumn and reads the choice back by line index with isTicked. The tool buttons all lead into
 * tickAll, which changes the check states in place. The list items are the only store of the
 * choice, so cancelling closes the dialog without putting earlier ticks back.
 */
#include "widgets/TfmColumnView.h"
#include "textbank/QtText.h"

#include "textbank/ComLanguages.h"
#include "textbank/GridResources.h"

#include "core/MessageService.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace widgets {
namespace {

using textbank::qs;

QFrame* panel(QWidget* parent, int height) {
    auto* p = new QFrame(parent);
    p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    p->setFixedHeight(height);
    return p;
}

}  // namespace

TfmColumnView::TfmColumnView(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fmColumnView"));
    setWindowTitle(qs(textbank::rstr_cap_ColumnView));
    resize(232, 249);
    setMinimumWidth(235);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("chlboxColumns"));
    list_->setFrameShape(QFrame::NoFrame);
    layout->addWidget(list_);

    QFrame* action = panel(this, 29);
    action->setObjectName(QStringLiteral("paAction"));
    // Places a 25 pixel button by hand; the x values 2, 27 and 52 set the three edge to edge. The
    // click handler copies how because it runs long after this constructor's locals are gone.
    const auto tool = [&](const char* name, QStyle::StandardPixmap icon,
                          const textbank::NamedText& hint, int x, int how) {
        auto* b = new QToolButton(action);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(qs(hint));
        b->setGeometry(x, 2, 25, 25);
        QObject::connect(b, &QToolButton::clicked, this, [this, how] { tickAll(how); });
        return b;
    };
    all_ = tool("bbtnAll", QStyle::SP_DialogApplyButton, textbank::rstr_hnt_ColumnViewAll, 2, 1);
    clear_ =
        tool("bbtnClear", QStyle::SP_DialogDiscardButton, textbank::rstr_hnt_ColumnViewNone, 27, 0);
    invert_ =
        tool("bbtnInvers", QStyle::SP_BrowserReload, textbank::rstr_hnt_ColumnViewInvert, 52, -1);
    layout->addWidget(action);

    QFrame* confirm = panel(this, 41);
    confirm->setObjectName(QStringLiteral("paConfirm"));
    auto* buttons = new QHBoxLayout(confirm);
    ok_ = new QPushButton(qs(textbank::rstr_btn_ColumnViewApply), confirm);
    ok_->setObjectName(QStringLiteral("bbtnOK"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(qs(textbank::rstr_btn_ColumnViewCancel), confirm);
    cancel_->setObjectName(QStringLiteral("bbtnCancel"));
    for (QPushButton* b : {ok_, cancel_}) {
        b->setFixedSize(86, 25);
        buttons->addWidget(b);
    }
    QObject::connect(ok_, &QPushButton::clicked, this, &TfmColumnView::accept);
    QObject::connect(cancel_, &QPushButton::clicked, this, &TfmColumnView::reject);
    layout->addWidget(confirm);
}

void TfmColumnView::addColumn(const QString& caption, bool visible, bool enabled) {
    auto* item = new QListWidgetItem(caption, list_);
    Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
    // Without this flag the user cannot toggle the line, though setTicked still can.
    if (enabled) flags |= Qt::ItemIsEnabled;
    item->setFlags(flags);
    item->setCheckState(visible ? Qt::Checked : Qt::Unchecked);
    // widest_ only grows, so the order of captions does not matter. A widest caption of 200 pixels
    // asks for 225 and the minimum of 235 wins; one of 300 gives 325.
    widest_ = std::max(widest_, fontMetrics().horizontalAdvance(caption));
    resize(std::max(minimumWidth(), widest_ + 25), height());
}

// The line must be an index from 0 to the line count less one, as the item is used without a null
// check.
bool TfmColumnView::isTicked(int line) const {
    return list_->item(line)->checkState() == Qt::Checked;
}

void TfmColumnView::setTicked(int line, bool on) {
    list_->item(line)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void TfmColumnView::tickAll(int how) {
    for (int i = 0; i < list_->count(); ++i) {
        if (!(list_->item(i)->flags() & Qt::ItemIsEnabled)) continue;
        // Any negative how flips the line's present state; otherwise 1 ticks and other values
        // untick.
        setTicked(i, how < 0 ? !isTicked(i) : how == 1);
    }
}

void TfmColumnView::accept() {
    // Disabled lines count as well, so one ticked line that the user cannot change is enough to
    // confirm. If the loop finds none, the base accept is not reached and the dialog stays open.
    for (int i = 0; i < list_->count(); ++i)
        if (isTicked(i)) return QDialog::accept();
    core::showMessage(textbank::text(textbank::rstr_msg_ColumnViewNoneVisible), {},
                      core::MessageKind::Error);
}

}  // namespace widgets
