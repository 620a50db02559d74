#include "framework/TDlgBaseForm.h"

#include <QAction>
#include <QEvent>
#include <QEventLoop>
#include <QFrame>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace framework {

TDlgBaseForm::TDlgBaseForm(const FormArgs& args) : TBaseForm(args) {
    setWindowFlag(Qt::Dialog);
    // The button bar places its buttons itself: they are centred or anchored by rule.
    panel1_ = addButtonBar(clientLayout_);
    panel1_->installEventFilter(this);
    auto* bevel = new QFrame(panel1_);
    bevel->setObjectName("BaseBevelDlg");
    bevel->setFrameShape(QFrame::HLine);
    bevel->setGeometry(0, 0, 10000, 2);
    okBtn_ = new QPushButton(QStringLiteral("Применить"), panel1_);
    okBtn_->setObjectName("OkBtn");
    okBtn_->setGeometry(8, 8, 100, 30);
    okBtn_->setDefault(true);
    cancelBtn_ = new QPushButton(QStringLiteral("Отменить"), panel1_);
    cancelBtn_->setObjectName("CancelBtn");
    cancelBtn_->setGeometry(116, 8, 100, 30);
    QObject::connect(okBtn_, &QPushButton::clicked, this, [this] {
        runAction("TDlgBaseForm.OkBtnClick",
                  [this] { finish(kind_ == 1 ? kResultCancel : kResultOk); });
    });
    QObject::connect(cancelBtn_, &QPushButton::clicked, this, [this] {
        runAction("TDlgBaseForm.CancelBtnClick", [this] { finish(kResultCancel); });
    });
}

void TDlgBaseForm::FormCreate() {
    TBaseForm::FormCreate();
    HideNavigation();
    buttonsGap_ = GetButtonsGap();
}

void TDlgBaseForm::HideNavigation() {
    for (QAction* action : {N1(), pFirst(), pLast(), pNext(), pPrev(), pRefresh()}) action->setVisible(false);
}

void TDlgBaseForm::showEvent(QShowEvent* event) {
    TBaseForm::showEvent(event);
    if (!keepButtons_) CenterButtons();
}

void TDlgBaseForm::CenterButtons() {
    int w = width();
    // Halves round to the even neighbour, as the rest of the system rounds.
    int left = int(std::nearbyint(w / 2.0 - buttonsGap_ / 2.0));
    int right = int(std::nearbyint(w / 2.0 + buttonsGap_ / 2.0));
    if (left - okBtn_->width() > 0 && right + cancelBtn_->width() < w) {
        okBtn_->move(left - okBtn_->width(), okBtn_->y());
        cancelBtn_->move(right, cancelBtn_->y());
    }
}

void TDlgBaseForm::SetDlgKind(std::uint8_t kind) {
    kind_ = kind;
    if (kind != 1) return;
    keepButtons_ = true;
    cancelBtn_->hide();
    placeSingleButton();
    okBtn_->show();
}

void TDlgBaseForm::placeSingleButton() {
    int p = panel1_->width();
    int b = okBtn_->width();
    okAnchoredRight_ = b * 2.5 < p;
    int left = okAnchoredRight_ ? p - b - 10 : int(std::nearbyint((p - b) / 2.0));
    okBtn_->move(left, okBtn_->y());
}

bool TDlgBaseForm::eventFilter(QObject* watched, QEvent* event) {
    // The single button follows the bar: a button anchored to the right keeps its distance to
    // the bar's right edge, and the bar gets its real width only when the dialog is laid out.
    if (watched == panel1_ && event->type() == QEvent::Resize && kind_ == 1) placeSingleButton();
    return TBaseForm::eventFilter(watched, event);
}

void TDlgBaseForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        finish(kResultCancel);
        return;
    }
    TBaseForm::keyPressEvent(event);
}

void TDlgBaseForm::finish(int result) {
    modalResult_ = result;
    close();
}

int TDlgBaseForm::ShowModal() {
    modalResult_ = kResultNone;
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose, false);
    show();
    QEventLoop loop;
    QPointer<TDlgBaseForm> self(this);
    auto connection = QObject::connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    // The loop ends when the dialog is hidden by a button, Escape or the close box.
    class HideWatcher : public QObject {
    public:
        explicit HideWatcher(QEventLoop& l) : loop_(l) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Hide) loop_.quit();
            return false;
        }
        QEventLoop& loop_;
    } watcher(loop);
    installEventFilter(&watcher);
    loop.exec();
    if (self) {
        removeEventFilter(&watcher);
        QObject::disconnect(connection);
    }
    return modalResult_;
}

}  // namespace framework
