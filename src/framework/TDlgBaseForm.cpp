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
    Panel1 = addButtonBar(clientLayout_);
    Panel1->installEventFilter(this);
    auto* bevel = new QFrame(Panel1);
    bevel->setObjectName("BaseBevelDlg");
    bevel->setFrameShape(QFrame::HLine);
    bevel->setGeometry(0, 0, 10000, 2);
    OkBtn = new QPushButton(QStringLiteral("Применить"), Panel1);
    OkBtn->setObjectName("OkBtn");
    OkBtn->setGeometry(8, 8, 100, 30);
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Отменить"), Panel1);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setGeometry(116, 8, 100, 30);
    QObject::connect(OkBtn, &QPushButton::clicked, this, [this] {
        runAction("TDlgBaseForm.OkBtnClick",
                  [this] { finish(FKind == 1 ? kResultCancel : kResultOk); });
    });
    QObject::connect(CancelBtn, &QPushButton::clicked, this, [this] {
        runAction("TDlgBaseForm.CancelBtnClick", [this] { finish(kResultCancel); });
    });
}

void TDlgBaseForm::FormCreate() {
    TBaseForm::FormCreate();
    HideNavigation();
    FButtonsGap = GetButtonsGap();
}

void TDlgBaseForm::HideNavigation() {
    for (QAction* action : {N1(), pFirst(), pLast(), pNext(), pPrev(), pRefresh()}) action->setVisible(false);
}

void TDlgBaseForm::showEvent(QShowEvent* event) {
    TBaseForm::showEvent(event);
    if (!FKeepButtons) CenterButtons();
}

void TDlgBaseForm::CenterButtons() {
    int w = width();
    // Halves round to the even neighbour, as the rest of the system rounds.
    int left = int(std::nearbyint(w / 2.0 - FButtonsGap / 2.0));
    int right = int(std::nearbyint(w / 2.0 + FButtonsGap / 2.0));
    if (left - OkBtn->width() > 0 && right + CancelBtn->width() < w) {
        OkBtn->move(left - OkBtn->width(), OkBtn->y());
        CancelBtn->move(right, CancelBtn->y());
    }
}

void TDlgBaseForm::SetDlgKind(std::uint8_t kind) {
    FKind = kind;
    if (kind != 1) return;
    FKeepButtons = true;
    CancelBtn->hide();
    placeSingleButton();
    OkBtn->show();
}

void TDlgBaseForm::placeSingleButton() {
    int p = Panel1->width();
    int b = OkBtn->width();
    okAnchoredRight_ = b * 2.5 < p;
    int left = okAnchoredRight_ ? p - b - 10 : int(std::nearbyint((p - b) / 2.0));
    OkBtn->move(left, OkBtn->y());
}

bool TDlgBaseForm::eventFilter(QObject* watched, QEvent* event) {
    // The single button follows the bar: a button anchored to the right keeps its distance to
    // the bar's right edge, and the bar gets its real width only when the dialog is laid out.
    if (watched == Panel1 && event->type() == QEvent::Resize && FKind == 1) placeSingleButton();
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
