/*
 * Shows a modal message box sized to its texts. ShowMsgKind turns a kind number into an icon and
 * passes on to ShowMsgEx, which notes the active window, builds a TFrmMessage, lets setUp fill and
 * place it, and blocks in exec(). The constructor fixes fonts, margins and layout, which setUp
 * then measures with, so a change of font or margin there also changes the computed size.
 */
#include "dialogkit/TFrmMessage.h"
#include "textbank/QtText.h"

#include "textbank/ComLanguages.h"
#include "textbank/DialogkitResources.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace dialogkit {
namespace {

// The title of the application's main window: a box no window asked for bears the program's own
// caption, not the desktop name of the application (which only a program without a main window
// shows).
QString mainWindowTitle() {
    // The first main window with a title wins; other top-level widgets fail the cast and are
    // passed over.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* main = qobject_cast<QMainWindow*>(widget);
        if (main && !main->windowTitle().isEmpty()) return main->windowTitle();
    }
    return QApplication::applicationDisplayName();
}

// The size of a text drawn with word breaks and expanded tabs inside `width`.
QSize textSize(const QFont& font, const QString& text, int width) {
    // The height of 100000 leaves room for long texts, so only the width makes lines wrap.
    return QFontMetrics(font)
        .boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap | Qt::TextExpandTabs, text)
        .size();
}

// Each tab becomes eight spaces, whatever column it stands in.
QString expandTabs(QString text) {
    return text.replace('\t', QString(8, ' '));
}

}  // namespace

// The window has no parent, so whoever creates it must delete it. CustomizeWindowHint turns off
// the default title bar buttons, and no close button is asked for.
TFrmMessage::TFrmMessage()
    : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowSystemMenuHint),
      header_(new QLabel(this)),
      icon_(new QLabel(this)),
      message_(new QLabel(this)),
      ok_(new QPushButton(this)) {
    setObjectName("TFrmMessage");
    header_->setObjectName("Lab_HeaderTitle");
    header_->setWordWrap(true);
    QFont bold = header_->font();
    // Set here because setUp measures the header with this font.
    bold.setBold(true);
    header_->setFont(bold);
    icon_->setObjectName("Image1");
    icon_->setFixedSize(32, 32);
    message_->setObjectName("Lab_Message");
    message_->setWordWrap(true);
    message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    message_->setFrameShape(QFrame::Panel);
    message_->setFrameShadow(QFrame::Sunken);
    message_->setMargin(6);
    ok_->setObjectName("OkBtn");
    ok_->setText(textbank::qs(textbank::rstrDkOk));
    // Makes Enter press the button, which ends exec() through accept().
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header_);
    auto* middle = new QHBoxLayout;
    middle->addWidget(icon_, 0, Qt::AlignTop);
    middle->addWidget(message_, 1);
    middle->addSpacing(8);
    layout->addLayout(middle, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ok_);
    bottom->addStretch();
    layout->addLayout(bottom);
}

// Works in a fixed order: texts and minimum sizes first, then the title, then adjustSize(), and
// last the position, which needs the final size.
void TFrmMessage::setUp(const QString& text, const QIcon& icon, const QString& caption,
                        const QString& header, QWidget* activeForm) {
    const QRect screen = QApplication::primaryScreen()->geometry();
    // Half the primary screen is the wrapping width: 960 on a screen 1920 wide.
    const int limit = screen.width() / 2;

    const QSize headerSize = textSize(header_->font(), header, limit);
    header_->setText(expandTabs(header));
    // A hidden label takes no place in the layout, so an empty header leaves no gap.
    header_->setVisible(!header.isEmpty());
    header_->setMinimumWidth(headerSize.width());

    const QSize messageSize = textSize(message_->font(), text, limit);
    message_->setText(expandTabs(text));
    // Adds the label's margin on both sides and 4 more: with a margin of 6, a text 300 wide asks
    // for 316.
    message_->setMinimumSize(messageSize.width() + 2 * message_->margin() + 4,
                             messageSize.height() + 2 * message_->margin() + 4);

    // Without an icon the label is emptied but stays visible, so its 32 pixels remain reserved.
    icon_->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(32, 32));

    // The title is the caption given, else the active form's, else the main window's.
    if (!caption.isEmpty())
        setWindowTitle(caption);
    else if (activeForm && !activeForm->windowTitle().isEmpty())
        setWindowTitle(activeForm->windowTitle());
    else
        setWindowTitle(mainWindowTitle());

    adjustSize();
    QPoint at((screen.width() - width()) / 2, (screen.height() - height()) / 2);
    if (activeForm) {
        const QRect form = activeForm->frameGeometry();
        const QPoint over(form.left() + form.width() / 2 - width() / 2,
                          form.top() + form.height() / 2 - height() / 2);
        // The place over the form is used only when the whole box fits on the primary screen. A
        // box 300 wide over a form at 100, 800 wide, goes to 100 + 400 - 150 = 350; over a form
        // beyond the right edge it stays centred.
        if (over.x() >= 0 && over.y() >= 0 && over.x() + width() <= screen.width() &&
            over.y() + height() <= screen.height())
            at = over;
    }
    move(at);
}

// Kind 4 gives a null icon, which setUp shows as an empty picture; 2 and all numbers without a
// case give the information icon.
QIcon messageIconOfKind(int kind) {
    QStyle* style = QApplication::style();
    switch (kind) {
        case 0:
            return style->standardIcon(QStyle::SP_MessageBoxWarning);
        case 1:
            return style->standardIcon(QStyle::SP_MessageBoxCritical);
        case 3:
            return style->standardIcon(QStyle::SP_MessageBoxQuestion);
        case 4:
            return {};
        default:
            return style->standardIcon(QStyle::SP_MessageBoxInformation);
    }
}

void ShowMsgEx(const QString& text, const QIcon& icon, const QString& caption,
               const QString& header) {
    // Taken before exec() shows the box, which would then be the active window itself. It is null
    // when the application has no active window.
    QWidget* active = QApplication::activeWindow();
    auto window = std::make_unique<TFrmMessage>();
    window->setUp(text, icon, caption, header, active);
    window->exec();
}

void ShowMsgKind(const QString& text, int kind, const QString& caption, const QString& header) {
    ShowMsgEx(text, messageIconOfKind(kind), caption, header);
}

}  // namespace dialogkit
