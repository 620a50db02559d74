/*
 * Builds a frameless window that stays on top, with a picture, a status line and three columns of
 * product data side by side. The constructor does nearly all the work: it reads the version files,
 * fills the columns, loads the picture, centres the window and finally notes the time.
 * closeSplash() measures from that moment and blocks the calling thread for whatever is left of
 * the minimum.
 */
#include "hostshell/TWaitScr.h"

#include "hostshell/TVerList.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

#include <thread>

namespace hostshell {
namespace {

// The width is fixed and both scroll bars are off, so the height of the panel around it decides
// how many lines can be seen.
QPlainTextEdit* productMemo(QWidget* parent, int width) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setFixedWidth(width);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setStyleSheet("color: grey; background: transparent;");
    return memo;
}

// CR LF pairs must be replaced before single CRs, or each pair would turn into two line breaks.
// trimmed() removes the line end after the last entry.
QString lines(const std::string& text) {
    return QString::fromStdString(text).replace("\r\n", "\n").replace('\r', '\n').trimmed();
}

}  // namespace

// Three products give 66 - 9 = 57 pixels. The height peaks at 121 for 11 products and falls again
// after that; negative results become 0.
int TWaitScr::productPanelHeight(int products) {
    const int height = 22 * products - products * products;
    return height > 0 ? height : 0;
}

TWaitScr::TWaitScr(const std::filesystem::path& programFolder,
                   std::chrono::milliseconds minimumShown)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      minimumShown_(minimumShown) {
    // Read before any child widget exists, so an error here leaves nothing half built.
    const TVerList versions(programFolder / "Data");
    setWindowOpacity(235.0 / 255.0);
    setStyleSheet("TWaitScr { border: 1px solid black; }");

    Image1 = new QLabel(this);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumSize(400, 200);
    Image1->setText("Tessaron");
    QFont font = Image1->font();
    font.setPointSize(28);
    font.setBold(true);
    Image1->setFont(font);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    statusText_ = new QLabel(StatusBar1);
    statusText_->setMinimumWidth(320);
    StatusBar1->addWidget(statusText_);

    pProductList = new QWidget(this);
    mProduct = productMemo(pProductList, 297);
    mVersion = productMemo(pProductList, 144);
    mDate = productMemo(pProductList, 144);
    auto* products = new QHBoxLayout(pProductList);
    products->setContentsMargins(0, 0, 0, 0);
    products->setSpacing(0);
    products->addWidget(mProduct);
    products->addWidget(mVersion);
    products->addWidget(mDate);
    mProduct->setPlainText(lines(versions.GetNamesText()));
    mVersion->setPlainText(lines(versions.GetVersionsText()));
    mDate->setPlainText(lines(versions.GetDatesText()));
    pProductList->setFixedHeight(productPanelHeight(versions.count()));

    const auto picture = programFolder / "Data" / "WaitPic.jpg";
    QPixmap pixmap;
    // Without a loadable picture the label keeps its text and minimum size.
    if (pixmap.load(QString::fromStdString(picture.string()))) {
        Image1->setPixmap(pixmap);
        Image1->setFixedSize(pixmap.size());
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(Image1, 1);
    layout->addWidget(StatusBar1);
    layout->addWidget(pProductList);
    adjustSize();
    if (auto* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    shownAt_ = std::chrono::steady_clock::now();
}

void TWaitScr::SetSplashText(const QString& text) {
    statusText_->setText(text);
    // repaint() draws at once instead of waiting for the event loop, so the text appears while the
    // caller is still busy.
    StatusBar1->repaint();
}

void TWaitScr::closeSplash() {
    const auto shown = std::chrono::steady_clock::now() - shownAt_;
    // With a minimum of 2300 ms and 800 ms gone, this sleeps 1500 ms.
    if (shown < minimumShown_) std::this_thread::sleep_for(minimumShown_ - shown);
    close();
}

}  // namespace hostshell
