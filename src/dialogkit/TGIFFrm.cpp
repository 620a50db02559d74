/*
 * Provides the wait windows: a plain one with a turning picture and a text, and a progress window
 * with a cancel key and reference counting. The picture is moved by a timer, so it turns only
 * while events are processed; code that blocks must repaint the window or process events itself.
 * SetText measures the text and widens the window, and the progress window builds its own texts on
 * top of that.
 */
#include "dialogkit/TGIFFrm.h"
#include "dialogkit/Texts.h"

#include "core/MessageService.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/DialogkitResources.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dialogkit {
namespace {

// The turning picture of the wait windows: eight dots, one of them dark, moving round.
class Spinner : public QWidget {
public:
    explicit Spinner(QWidget* parent) : QWidget(parent) {}
    // The phase runs from 0 to 7 and back to 0. update() only queues a paint, which the event loop
    // carries out later.
    void step() {
        phase_ = (phase_ + 1) % 8;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF centre(width() / 2.0, height() / 2.0);
        // The 8 pixels keep the dots, 4 in radius, inside the widget: at 75 by 60 the circle has
        // radius 22, so the dots reach 26 of the 30 available.
        const double radius = std::min(width(), height()) / 2.0 - 8;
        for (int i = 0; i < 8; ++i) {
            // Steps of 45 degrees; as y grows downwards, rising numbers go clockwise from the
            // right.
            const double angle = i * 3.14159265358979 / 4;
            const QPointF at = centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
            p.setBrush(i == phase_ ? QColor(0, 70, 140) : QColor(170, 190, 215));
            p.setPen(Qt::NoPen);
            p.drawEllipse(at, 4, 4);
        }
    }

private:
    int phase_ = 0;
};

}  // namespace

// label_ takes panel2_ as its parent, so panel2_ must stay declared before it in the class.
TGIFFrm::TGIFFrm(QWidget* parent, bool stayOnTop)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint |
                          (stayOnTop ? Qt::WindowStaysOnTopHint : Qt::WindowFlags())),
      animation_(new Spinner(this)),
      panel2_(new QWidget(this)),
      label_(new QLabel(panel2_)),
      timer_(new QTimer(this)) {
    setObjectName("TGIFFrm");
    setWindowOpacity(220.0 / 255.0);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    animation_->setFixedSize(kAnimationWidth, 60);
    layout->addWidget(animation_, 0, Qt::AlignTop | Qt::AlignLeft);
    layout->addWidget(panel2_, 1);
    auto* inner = new QVBoxLayout(panel2_);
    inner->addWidget(label_);
    label_->setObjectName("Label1");
    label_->setText(qs(textbank::rstrDkWaitText));
    resize(300, 77);
    timer_->setInterval(100);
    // The cast holds because animation_ is created as a Spinner above. The timer is idle until
    // startAnimation().
    connect(timer_, &QTimer::timeout, this, [this] { static_cast<Spinner*>(animation_)->step(); });
}

// Beeps for derived windows too, and also when the window was never shown.
TGIFFrm::~TGIFFrm() {
    core::beep();
}

void TGIFFrm::startAnimation() {
    timer_->start();
}

void TGIFFrm::SetText(const QString& text) {
    // An unchanged text also skips the centring below, so the window stays where it is.
    if (text == label_->text()) return;
    int widest = 0;
    const QFontMetrics metrics(label_->font());
    // The pair \r\n comes first in the pattern, so it counts as one break and not two.
    for (const QString& line : text.split(QRegularExpression("\r\n|\n|\r")))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    label_->setText(text);
    label_->setMinimumWidth(widest + 2);
    // With a widest line of 250 and inner margins of 9, this gives 250 + 75 + 10 + 2 + 18 = 355,
    // so a window 300 wide grows to 355. A shorter text later does not shrink it.
    const int needed = widest + kAnimationWidth + 10 + 2 * layout()->contentsMargins().left() +
                       panel2_->layout()->contentsMargins().left() * 2;
    if (needed >= width()) resize(needed, height());
    if (QScreen* screen = QApplication::primaryScreen())
        move((screen->availableGeometry().width() - width()) / 2, y());
    update();
}

TGIFFrm* ShowWaitWindow(const QString& text, int top, bool processMessages) {
    auto* window = new TGIFFrm();
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    if (top == -1)
        window->move((screen.width() - window->width()) / 2,
                     (screen.height() - window->height()) / 2);
    else
        window->move(window->x(), top);
    window->SetText(text);
    window->startAnimation();
    window->show();
    // Draws at once, as the caller may start long work without returning to the event loop.
    window->repaint();
    if (processMessages) QCoreApplication::processEvents();
    return window;
}

// The reference count starts at 0, so the creator must call AddRef() before any Release().
TfrmGifProgress::TfrmGifProgress(bool hooked) : timeLeft_(new QLabel(panel())) {
    setObjectName("TfrmGifProgress");
    resize(399, 77);
    label()->setAlignment(Qt::AlignCenter);
    label()->setWordWrap(true);
    timeLeft_->setObjectName("LabelTimeLeft");
    QFont small = timeLeft_->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    timeLeft_->setFont(small);
    panel()->layout()->addWidget(timeLeft_);
    panel()->layout()->setAlignment(timeLeft_, Qt::AlignRight | Qt::AlignBottom);
    if (const QRect screen = QApplication::primaryScreen()->availableGeometry(); screen.isValid())
        move((screen.width() - width()) / 2, (screen.height() - height()) / 2);
    if (hooked) {
        hooked_ = QApplication::activeWindow();
        // Lets eventFilter() see when the window active at creation is activated again.
        if (hooked_) hooked_->installEventFilter(this);
    }
}

TfrmGifProgress::~TfrmGifProgress() {
    // The QPointer is null if that window was destroyed first.
    if (hooked_) hooked_->removeEventFilter(this);
}

int TfrmGifProgress::AddRef() {
    return ++refCount_;
}

int TfrmGifProgress::Release() {
    // The count is copied to a local because no member may be touched after the delete. The object
    // must therefore come from new.
    const int left = --refCount_;
    if (left <= 0) delete this;
    return left;
}

// A match takes a reference that the caller must release; a null or unknown id gives null and
// takes none.
void* TfrmGifProgress::queryInterface(const char* iid) {
    if (iid && std::strcmp(iid, IGifProgress::IID) == 0) {
        AddRef();
        // IGifProgress is the second base, so the cast is needed to hand out the address of that
        // part and not of the dialog.
        return static_cast<IGifProgress*>(this);
    }
    return nullptr;
}

bool TfrmGifProgress::Cancelled() {
    // Lets a waiting Esc reach keyPressEvent() and the picture turn, so a long loop has to call
    // this regularly.
    QCoreApplication::processEvents();
    return cancelled_;
}

void TfrmGifProgress::SetText(const char* text) {
    // Kept without the Esc hint, so keyPressEvent() can put the abort text after it instead.
    lastText_ = QString::fromUtf8(text ? text : "");
    TGIFFrm::SetText(lastText_ + "\r\n(" + qs(textbank::rstr_msg_EscForCancel) + ")");
}

void TfrmGifProgress::SetTimeLeft(int seconds) {
    // The Russian form of the text itself, as the window always showed it.
    const std::string_view russian = textbank::rstr_TimeLeft.russian;
    // The length is passed along because a string_view need not end in a zero byte.
    timeLeft_->setText(QString::fromUtf8(russian.data(), qsizetype(russian.size()))
                           .replace("%d", QString::number(seconds)));
}

void TfrmGifProgress::ClearTimeLeft() {
    timeLeft_->clear();
}

// The base handler is not called: QDialog would close the window on Esc, whereas here it stays
// until its last release.
void TfrmGifProgress::keyPressEvent(QKeyEvent* event) {
    cancelled_ = event->key() == Qt::Key_Escape;
    if (cancelled_) TGIFFrm::SetText(lastText_ + "\r\n" + qs(textbank::rstr_msg_ExecutionIsAbort));
    event->accept();
}

bool TfrmGifProgress::eventFilter(QObject* watched, QEvent* event) {
    // Brings the progress window back in front of the hooked one. The event itself still goes on
    // to the base filter.
    if (watched == hooked_ && event->type() == QEvent::WindowActivate && isVisible()) raise();
    return TGIFFrm::eventFilter(watched, event);
}

}  // namespace dialogkit
