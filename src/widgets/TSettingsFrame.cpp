/*
 * Builds and runs a settings panel for report output: preview, saving to a folder or placing in an
 * addressee's folder, with optional automatic printing. Two forms share one layout, a long one and
 * a short bar; the long form's check boxes hold the values and the bar's copies are written
 * together with them. The constructor builds both forms first, because the text, mode and height
 * steps after it touch widgets of both. Clicks and the matching setters mostly meet in the same
 * methods, which update the twins and colours and then report through fire. Heights are fixed by
 * hand, so a change of style, panel or delta height must end in relayout.
 */
#include "widgets/TSettingsFrame.h"

#include "widgets/ControlFunctions.h"
#include "widgets/QMVComFunctions.h"
#include "widgets/TranslatorRegistry.h"

#include "core/FileNames.h"
#include "core/MessageService.h"
#include "core/TextUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace widgets {
namespace {

constexpr int kModeGroupHeight = 120;
constexpr int kShortHeight = 30;

// The printers of the system's printing service (CUPS), asked once per frame.
PrinterChoice systemPrinters() {
    // A lpstat that cannot start, crashes or needs more than three seconds gives back the
    // untouched choice. After a normal end `available` is true even when no printer is listed, so
    // callers test the names as well.
    PrinterChoice choice;
    QProcess list;
    list.start(QStringLiteral("lpstat"), {QStringLiteral("-e")});
    if (!list.waitForFinished(3000) || list.exitStatus() != QProcess::NormalExit) return choice;
    choice.available = true;
    for (const QString& line : QString::fromLocal8Bit(list.readAllStandardOutput()).split('\n'))
        if (!line.trimmed().isEmpty()) choice.names << line.trimmed();
    QProcess fallback;
    fallback.start(QStringLiteral("lpstat"), {QStringLiteral("-d")});
    if (fallback.waitForFinished(3000)) {
        // Only the part after the first colon is used, so the wording before it does not matter:
        // "system default destination: Office" gives "Office", which is then looked up in the
        // names. An answer without a colon changes nothing.
        const QString answer = QString::fromLocal8Bit(fallback.readAllStandardOutput());
        const qsizetype colon = answer.indexOf(QLatin1Char(':'));
        if (colon >= 0) choice.defaultIndex = int(choice.names.indexOf(answer.mid(colon + 1).trimmed()));
    }
    // A default that was not found among the names comes back from indexOf as -1; the first
    // printer then takes its place. With an empty list the index is left as it is.
    if (choice.defaultIndex < 0 && !choice.names.isEmpty()) choice.defaultIndex = 0;
    return choice;
}

// One source for the whole process, created on first use. Replacing it affects later calls only; a
// frame that already exists keeps the names it loaded in its constructor.
std::function<PrinterChoice()>& printerSource() {
    static std::function<PrinterChoice()> source = systemPrinters;
    return source;
}

bool hasCharOf(const QString& text, std::string_view set) {
    // Characters from 128 up are skipped before the cast to char, since the cast would keep only
    // the low byte: U+012F would turn into 0x2F and be taken for a slash.
    for (QChar c : text)
        if (c.unicode() < 128 && set.find(char(c.unicode())) != std::string_view::npos) return true;
    return false;
}

// An empty name counts as invalid too, so callers need no separate test for it.
bool validAddressee(const QString& name) {
    return !name.isEmpty() && !hasCharOf(name, core::InvalidCharsOfEMailName);
}

// FldrEmailAddr appends the addressee directly to a path made here, without adding a separator, so
// it relies on the closing slash being part of this result.
QString fullFolder(const QString& folder) {
    return QString::fromStdString(core::GetFullPath(folder.toStdString()));
}

// Stops at one character so that the root stays "/": "/a/b//" becomes "/a/b", while "//" becomes
// "/" and not an empty path.
QString withoutTrailingSlash(QString path) {
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    return path;
}

// Labels, buttons and edit fields draw their text with different palette roles, so all three are
// set and one helper serves each kind of widget used here.
void colourText(QWidget* w, const QColor& color) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::ButtonText, color);
    p.setColor(QPalette::Text, color);
    w->setPalette(p);
}

QToolButton* toolButton(QWidget* parent, const QString& name) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setAutoRaise(true);
    return b;
}

QHBoxLayout* row(QWidget* w) {
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(2, 0, 2, 0);
    l->setSpacing(4);
    return l;
}

}  // namespace

void TSettingsFrame::setPrinterSource(std::function<PrinterChoice()> source) {
    // An empty function brings back the system's printers, so the stored source can be called
    // without a test.
    printerSource() = source ? std::move(source) : systemPrinters;
}

QString TSettingsFrame::printerNameAt(int index) {
    // A negative index is answered before the source is asked, because asking may start lpstat and
    // wait for it. An index past the end gives an empty name.
    if (index < 0) return {};
    const PrinterChoice choice = printerSource()();
    return index < choice.names.size() ? choice.names.at(index) : QString();
}

// Events carry `eventSender` when one is given, so an enclosing object can appear as their sender;
// otherwise the frame itself does.
TSettingsFrame::TSettingsFrame(QWidget* parent, QObject* eventSender)
    : QWidget(parent), QMVSourcesClient(this), sender_(eventSender ? eventSender : this) {
    setObjectName(QStringLiteral("SettingsFrame"));
    TranslatorRegistry::setCoversChildren(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildLongStyle();
    buildShortStyle();
    // Both forms sit in the same layout and setShortStyle shows one and hides the other. The
    // hidden one takes no room.
    layout->addWidget(longStyle_);
    layout->addWidget(shortBar_);
    shortBar_->hide();

    const PrinterChoice choice = printerSource()();
    printerAvailable_ = choice.available;
    printers_->addItems(choice.names);
    printerIndex_ = choice.defaultIndex;
    // Filling an empty combo box selects its first entry by itself, so the index is set explicitly
    // to keep the box and printerIndex_ equal, also when there is no default.
    printers_->setCurrentIndex(printerIndex_);
    const bool printable = printerAvailable_ && !choice.names.isEmpty();
    chkAutoPrint_->setEnabled(printable);
    flatAutoPrint_->setEnabled(printable);
    // The number of copies and the printer matter only with automatic printing; autoPrintClicked
    // enables them when it is switched on.
    copies_->setEnabled(false);
    printers_->setEnabled(false);

    // Starting from an empty set makes setModeList see a difference and build the radio buttons,
    // and it also selects the first valid mode.
    modes_ = {};
    setModeList(TModeList::all());
    UpdateSource(nullptr);
    relayout();
}

TSettingsFrame::~TSettingsFrame() = default;

// The panels are stacked without margins or spacing, so that the sum of their fixed heights in
// relayout equals longStyleHeight. A margin added here would have to be added there too.
void TSettingsFrame::buildLongStyle() {
    longStyle_ = new QWidget(this);
    longStyle_->setObjectName(QStringLiteral("pnlLongStyle"));
    auto* column = new QVBoxLayout(longStyle_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    pnl1_ = new QWidget(longStyle_);
    pnl1_->setObjectName(QStringLiteral("pnl1"));
    pnl1_->installEventFilter(this);
    auto* top = row(pnl1_);
    chkCurrent_ = new QCheckBox(pnl1_);
    chkCurrent_->setObjectName(QStringLiteral("chkUseCurrentRecord"));
    btnCollapse_ = toolButton(pnl1_, QStringLiteral("spdbtnShortStyleOn"));
    top->addStretch();
    top->addWidget(chkCurrent_);
    top->addWidget(btnCollapse_);
    column->addWidget(pnl1_);

    pnl2_ = new QWidget(longStyle_);
    pnl2_->setObjectName(QStringLiteral("pnl2"));
    auto* print = row(pnl2_);
    printBox_ = new QGroupBox(pnl2_);
    printBox_->setObjectName(QStringLiteral("GrBxAutoPrint"));
    auto* inside = row(printBox_);
    chkAutoPrint_ = new QCheckBox(printBox_);
    chkAutoPrint_->setObjectName(QStringLiteral("chkAutoPrint"));
    lblCopies_ = new QLabel(printBox_);
    copies_ = new QSpinBox(printBox_);
    copies_->setObjectName(QStringLiteral("SE_CopiesCount"));
    copies_->setRange(1, 1000);
    copies_->setValue(1);
    lblPrinter_ = new QLabel(printBox_);
    printers_ = new QComboBox(printBox_);
    printers_->setObjectName(QStringLiteral("CmBxPrinters"));
    inside->addWidget(chkAutoPrint_);
    inside->addWidget(lblCopies_);
    inside->addWidget(copies_);
    inside->addWidget(lblPrinter_);
    inside->addWidget(printers_, 1);
    print->addWidget(printBox_);
    column->addWidget(pnl2_);

    pnl3_ = new QWidget(longStyle_);
    pnl3_->setObjectName(QStringLiteral("pnl3"));
    auto* body = row(pnl3_);
    modeGroup_ = new QGroupBox(pnl3_);
    modeGroup_->setObjectName(QStringLiteral("RG_Mode"));
    modeGroup_->setMinimumWidth(153);
    // Left empty here; rebuildModeGroup fills this layout with a radio button per allowed mode and
    // needs it to exist.
    new QVBoxLayout(modeGroup_);
    bevel_ = new QFrame(pnl3_);
    bevel_->setObjectName(QStringLiteral("Bevel1"));
    bevel_->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto* bevelLayout = new QVBoxLayout(bevel_);
    bevelLayout->setContentsMargins(2, 2, 2, 2);
    pages_ = new QStackedWidget(bevel_);
    pages_->setObjectName(QStringLiteral("PageCtrlActionParam"));
    bevelLayout->addWidget(pages_);
    body->addWidget(modeGroup_);
    body->addWidget(bevel_, 1);
    column->addWidget(pnl3_);

    // The order in which the three pages are added is binding: showMode and AddControl use the
    // integer value of the mode as the page index. This page has no layout, which makes AddControl
    // place controls on it by position.
    auto* preview = new QWidget(pages_);
    preview->setObjectName(QStringLiteral("TS1"));
    pages_->addWidget(preview);

    auto* save = new QWidget(pages_);
    save->setObjectName(QStringLiteral("TS2"));
    auto* saveRows = new QVBoxLayout(save);
    chkNewFile1_ = new QCheckBox(save);
    eSave_ = new QLineEdit(save);
    eSave_->setObjectName(QStringLiteral("eFldrSavingRep"));
    btnSave_ = toolButton(save, QStringLiteral("BtnFldrSavingRep"));
    btnSave_->setText(QStringLiteral("..."));
    arrowSave_ = toolButton(save, QStringLiteral("SB_FldrSavingRep"));
    arrowSave_->setArrowType(Qt::DownArrow);
    auto* saveFolder = new QHBoxLayout;
    saveFolder->addWidget(eSave_, 1);
    saveFolder->addWidget(btnSave_);
    saveFolder->addWidget(arrowSave_);
    saveRows->addWidget(chkNewFile1_);
    saveRows->addLayout(saveFolder);
    saveRows->addStretch();
    pages_->addWidget(save);

    auto* mail = new QWidget(pages_);
    mail->setObjectName(QStringLiteral("TS3"));
    auto* mailRows = new QVBoxLayout(mail);
    chkNewFile2_ = new QCheckBox(mail);
    eSend_ = new QLineEdit(mail);
    eSend_->setObjectName(QStringLiteral("eFldrSendRep"));
    btnSend_ = toolButton(mail, QStringLiteral("BtnFldrSendRep"));
    btnSend_->setText(QStringLiteral("..."));
    arrowSend_ = toolButton(mail, QStringLiteral("SB_FldrSendRep"));
    arrowSend_->setArrowType(Qt::DownArrow);
    auto* sendFolder = new QHBoxLayout;
    sendFolder->addWidget(eSend_, 1);
    sendFolder->addWidget(btnSend_);
    sendFolder->addWidget(arrowSend_);
    chkAddress_ = new QCheckBox(mail);
    chkAddress_->setObjectName(QStringLiteral("chkAddress"));
    lblAddressee_ = new QLabel(mail);
    auto* addressLine = new QHBoxLayout;
    addressLine->addWidget(chkAddress_);
    addressLine->addWidget(lblAddressee_);
    addressLine->addStretch();
    emails_ = new QComboBox(mail);
    emails_->setObjectName(QStringLiteral("CmBxEmailList"));
    // The box must be editable before lineEdit() is used below, since a combo box that is not
    // editable has none.
    emails_->setEditable(true);
    // Typed names are not inserted by Qt. AddEmail does that from the event filter, where the name
    // is trimmed, checked and kept free of duplicates.
    emails_->setInsertPolicy(QComboBox::NoInsert);
    emails_->setMaxVisibleItems(10);
    emails_->setEnabled(false);
    emails_->lineEdit()->installEventFilter(this);
    btnEmail_ = toolButton(mail, QStringLiteral("BtnFldrEmail"));
    btnEmail_->setText(QStringLiteral("..."));
    arrowEmail_ = toolButton(mail, QStringLiteral("SB_FldrEmail"));
    arrowEmail_->setArrowType(Qt::DownArrow);
    auto* emailLine = new QHBoxLayout;
    emailLine->addWidget(emails_, 1);
    emailLine->addWidget(btnEmail_);
    emailLine->addWidget(arrowEmail_);
    mailRows->addWidget(chkNewFile2_);
    mailRows->addLayout(sendFolder);
    mailRows->addLayout(addressLine);
    mailRows->addLayout(emailLine);
    mailRows->addStretch();
    pages_->addWidget(mail);

    for (QLineEdit* edit : {eSave_, eSend_}) {
        edit->installEventFilter(this);
        // textChanged also comes when code sets the text, so acceptFolder needs no event of its
        // own.
        connect(edit, &QLineEdit::textChanged, this, [this] { fire(OnSettingsChange); });
    }

    menuSave_ = new QMenu(this);
    menuSend_ = new QMenu(this);
    menuEmail_ = new QMenu(this);
    // The captions stay empty until UpdateSource fills them; it takes the first action of each
    // menu, so each menu must own at least one. The folder is read when the item is chosen, not
    // when the menu is built.
    menuSave_->addAction(QString(), this, [this] { OpenFolder(GetSources(), FldrSavingRep(), true, true); });
    menuSend_->addAction(QString(), this, [this] { OpenFolder(GetSources(), FldrSendRep(), true, true); });
    menuEmail_->addAction(QString(), this, [this] {
        if (!FldrSendRep().isEmpty() && QFileInfo(FldrSendRep()).isDir())
            OpenFolder(GetSources(), FldrEmailAddr(), true, true);
    });

    // clicked comes from the user only and not from setChecked, so the handlers can set both twins
    // without calling themselves again.
    connect(chkAutoPrint_, &QCheckBox::clicked, this, [this](bool on) { autoPrintClicked(on); });
    connect(chkCurrent_, &QCheckBox::clicked, this, [this](bool on) { currentRecordClicked(on); });
    connect(chkNewFile1_, &QCheckBox::clicked, this, [this](bool on) { setIsNewFileName(on); });
    connect(chkNewFile2_, &QCheckBox::clicked, this, [this](bool on) { setIsNewFileName(on); });
    connect(chkAddress_, &QCheckBox::clicked, this, [this] { addressClicked(); });
    // valueChanged also follows setCopies, which therefore reports a change without calling fire;
    // setting the same number again reports nothing.
    connect(copies_, &QSpinBox::valueChanged, this, [this] { fire(OnSettingsChange); });
    // activated is sent only for a choice by the user, so setPrinterIndex must store printerIndex_
    // itself and raises no event.
    connect(printers_, &QComboBox::activated, this, [this](int index) {
        printerIndex_ = index;
        fire(OnSettingsChange);
    });
    connect(emails_, &QComboBox::editTextChanged, this, [this] {
        refreshEmailControls();
        fire(OnSettingsChange);
    });
    connect(emails_, &QComboBox::activated, this, [this](int index) {
        // AddEmail does not test the characters of a name, so an entry is tested when it is
        // picked. The name is copied first because the message needs it and the entry is removed
        // afterwards.
        const QString name = emails_->itemText(index);
        if (!validAddressee(name)) {
            rejected(119, name);
            emails_->removeItem(index);
        }
    });
    connect(btnCollapse_, &QToolButton::clicked, this, [this] { setShortStyle(true); });
    connect(btnSave_, &QToolButton::clicked, this, [this] { browseSaveFolder(); });
    connect(btnSend_, &QToolButton::clicked, this, [this] { browseSendFolder(); });
    connect(btnEmail_, &QToolButton::clicked, this, [this] { browseAddresseeFolder(); });
    connect(arrowSave_, &QToolButton::clicked, this,
            [this] { openArrowMenu(arrowSave_, menuSave_, FldrSavingRep()); });
    connect(arrowSend_, &QToolButton::clicked, this,
            [this] { openArrowMenu(arrowSend_, menuSend_, FldrSendRep()); });
    connect(arrowEmail_, &QToolButton::clicked, this, [this] { openEmailArrowMenu(); });
    // Has to come after the menus and arrow buttons exist, since it reads the actions of all three
    // menus.
    refreshEmailControls();
}

void TSettingsFrame::buildShortStyle() {
    shortBar_ = new QWidget(this);
    shortBar_->setObjectName(QStringLiteral("pnlShortStyle"));
    shortBar_->setFixedHeight(kShortHeight);
    auto* bar = row(shortBar_);
    shortMode_ = new QLabel(shortBar_);
    shortMode_->setObjectName(QStringLiteral("pnlSS1"));
    shortMode_->installEventFilter(this);
    flatAutoPrint_ = new QCheckBox(shortBar_);
    flatAutoPrint_->setObjectName(QStringLiteral("pnlSS2"));
    // The copies in the bar take no keyboard focus, so clicking one does not pull the focus away
    // from the field in use.
    flatAutoPrint_->setFocusPolicy(Qt::NoFocus);
    flatCurrent_ = new QCheckBox(shortBar_);
    flatCurrent_->setObjectName(QStringLiteral("pnlSS3"));
    flatCurrent_->setFocusPolicy(Qt::NoFocus);
    btnExpand_ = toolButton(shortBar_, QStringLiteral("spdbtnShortStyleOff"));
    bar->addWidget(shortMode_);
    bar->addWidget(flatAutoPrint_);
    bar->addWidget(flatCurrent_);
    bar->addStretch();
    bar->addWidget(btnExpand_);
    // The filter sees the mouse enter and leave these boxes and makes their text bold while hot
    // tracking is on.
    for (QCheckBox* flat : {flatAutoPrint_, flatCurrent_}) flat->installEventFilter(this);
    connect(flatAutoPrint_, &QCheckBox::clicked, this, [this](bool on) { autoPrintClicked(on); });
    connect(flatCurrent_, &QCheckBox::clicked, this, [this](bool on) { currentRecordClicked(on); });
    connect(btnExpand_, &QToolButton::clicked, this, [this] { setShortStyle(false); });
}

void TSettingsFrame::fire(const std::function<void(QObject*)>& event) {
    if (event && !syncing_) event(sender_);
}

// ---- texts -------------------------------------------------------------------------------

QString TSettingsFrame::modeName(TRepMode mode) const {
    // The captions have consecutive text ids starting at 127, so a mode with the value 2 reads
    // text 129. A new mode would need its text at the matching id.
    return GetTextOfID(GetSources(), 127 + int(mode));
}

// Runs from the constructor and whenever the texts are to be read again. The radio buttons are
// made anew to get new captions, which loses their check mark colours; showMode(false) restores
// them without reporting a mode change.
void TSettingsFrame::UpdateSource(TQMVSources* sources) {
    btnExpand_->setToolTip(GetTextOfID(sources, 126));
    btnCollapse_->setToolTip(GetTextOfID(sources, 125));
    chkAutoPrint_->setText(GetTextOfID(sources, 108));
    flatAutoPrint_->setText(GetTextOfID(sources, 108));
    lblCopies_->setText(GetTextOfID(sources, 109));
    lblPrinter_->setText(GetTextOfID(sources, 110));
    chkCurrent_->setText(GetTextOfID(sources, 111));
    flatCurrent_->setText(GetTextOfID(sources, 111));
    chkNewFile2_->setText(GetTextOfID(sources, 112));
    chkNewFile1_->setText(GetTextOfID(sources, 113));
    chkAddress_->setText(GetTextOfID(sources, 118));
    lblAddressee_->setText(QStringLiteral("  (") + GetTextOfID(sources, 119) + QStringLiteral(")  "));
    // For the addressee menu this caption is provisional: openEmailArrowMenu writes a new one each
    // time before it opens the menu.
    for (QMenu* menu : {menuSave_, menuSend_, menuEmail_})
        menu->actions().front()->setText(GetTextOfID(sources, 130));
    btnSend_->setToolTip(GetTextOfID(sources, 142));
    btnEmail_->setToolTip(GetTextOfID(sources, 143));
    btnSave_->setToolTip(GetTextOfID(sources, 144));
    GliphButton(btnCollapse_, CaptionGlyph::Minimize);
    GliphButton(btnExpand_, CaptionGlyph::Restore);
    rebuildModeGroup();
    showMode(false);
    colourChecks();
}

void TSettingsFrame::colourChecks() {
    const QColor hot = GetColorOfID(GetSources(), 99);
    // The normal colour comes from the frame's palette, because the boxes' own palettes have been
    // overwritten by colourText and would give back the highlight after unticking.
    const QColor normal = palette().color(QPalette::WindowText);
    // A ticked box gets the highlight colour if the source supplies a valid one; both twins are
    // always coloured alike since their check states are set together.
    for (QCheckBox* box : {chkAutoPrint_, flatAutoPrint_, chkCurrent_, flatCurrent_})
        colourText(box, box->isChecked() && hot.isValid() ? hot : normal);
    colourText(shortMode_, hot.isValid() ? hot : normal);
}

// ---- modes -------------------------------------------------------------------------------

QList<QRadioButton*> TSettingsFrame::modeButtons() const {
    return modeGroup_->findChildren<QRadioButton*>();
}

void TSettingsFrame::rebuildModeGroup() {
    // Deleted at once and not with deleteLater: modeButtons() searches the children of the group,
    // and buttons waiting for deletion would still be found next to the new ones.
    for (QRadioButton* b : modeButtons()) delete b;
    // The buttons follow this fixed order, whatever order the modes were added in.
    for (TRepMode mode : {TRepMode::rmdPreview, TRepMode::rmdSave, TRepMode::rmdByEmail}) {
        if (!modes_.contains(mode)) continue;
        auto* button = new QRadioButton(modeName(mode), modeGroup_);
        // showMode finds the button of the current mode through this property, so it must hold the
        // same integer as mode_.
        button->setProperty("mode", int(mode));
        button->setChecked(mode == mode_);
        modeGroup_->layout()->addWidget(button);
        connect(button, &QRadioButton::clicked, this, [this, mode] { setRepMode(mode); });
    }
}

void TSettingsFrame::setModeList(TModeList modes) {
    // The former set is kept for comparison, so that the radio buttons are rebuilt only when the
    // set of modes really differs.
    const TModeList before = modes_;
    for (TRepMode m : {TRepMode::rmdByEmail, TRepMode::rmdSave, TRepMode::rmdPreview}) {
        if (modes.contains(m))
            modes_.insert(m);
        else
            modes_.erase(m);
    }
    // At least one mode always remains. An empty list therefore leaves the preview alone.
    if (modes_.empty()) modes_.insert(TRepMode::rmdPreview);
    if (!(modes_ == before)) rebuildModeGroup();
    // The current mode stays if it is still allowed; otherwise the first allowed one in the order
    // preview, save, e-mail is taken. With save selected and a list of e-mail only, setRepMode
    // receives e-mail and reports the change.
    TRepMode next = mode_;
    if (!modes_.contains(next))
        for (TRepMode m : {TRepMode::rmdPreview, TRepMode::rmdSave, TRepMode::rmdByEmail})
            if (modes_.contains(m)) {
                next = m;
                break;
            }
    setRepMode(next);
}

void TSettingsFrame::setRepMode(TRepMode mode) {
    // A mode outside the list is added to it instead of being refused. A click on a radio button
    // never gets here, because its mode is in the set, so the clicked button is not deleted by
    // this rebuild.
    if (!modes_.contains(mode)) {
        modes_.insert(mode);
        rebuildModeGroup();
    }
    const bool changed = mode != mode_;
    // Stored before showMode, which reads mode_ for the buttons, the page and the caption in the
    // short bar.
    mode_ = mode;
    showMode(changed);
}

void TSettingsFrame::showMode(bool changed) {
    const QColor hot = GetColorOfID(GetSources(), 98);
    const QColor normal = palette().color(QPalette::WindowText);
    for (QRadioButton* b : modeButtons()) {
        const bool selected = b->property("mode").toInt() == int(mode_);
        // The radio buttons share one parent and exclude each other, so checking one unchecks the
        // former choice.
        if (selected && !b->isChecked()) b->setChecked(true);
        colourText(b, selected && hot.isValid() ? hot : normal);
    }
    if (pages_->currentIndex() != int(mode_)) {
        pages_->setCurrentIndex(int(mode_));
        // Entering the e-mail page refreshes its controls and may fill in the first addressee.
        // addressClicked fires OnSettingsChange itself, so a change to this mode reports it more
        // than once.
        if (mode_ == TRepMode::rmdByEmail) addressClicked();
    }
    shortMode_->setText(modeName(mode_));
    if (changed) {
        fire(OnChangeMode);
        fire(OnSettingsChange);
    }
}

// ---- check boxes -------------------------------------------------------------------------

bool TSettingsFrame::AutoPrint() const { return chkAutoPrint_->isChecked(); }

void TSettingsFrame::autoPrintClicked(bool on) {
    // Setters come through here as well, so setAutoPrint(true) without a usable printer ends as
    // off. The events still fire, also when the state did not change.
    if (on && !chkAutoPrint_->isEnabled()) on = false;
    chkAutoPrint_->setChecked(on);
    flatAutoPrint_->setChecked(on);
    copies_->setEnabled(on);
    // The printer list needs more than the tick: the printing service must have answered and named
    // at least one printer.
    printers_->setEnabled(on && printerAvailable_ && printers_->count() > 0);
    colourChecks();
    fire(OnAutoPrintChange);
    fire(OnSettingsChange);
}

void TSettingsFrame::setAutoPrint(bool on) { autoPrintClicked(on); }

int TSettingsFrame::Copies() const { return copies_->value(); }
void TSettingsFrame::setCopies(int copies) { copies_->setValue(copies); }

// Raises no event. With -1 the box shows no selection and PrinterName returns an empty string; an
// index past the end gives an empty name too.
void TSettingsFrame::setPrinterIndex(int index) {
    printerIndex_ = index;
    printers_->setCurrentIndex(index);
}

QString TSettingsFrame::PrinterName() const {
    return printerIndex_ >= 0 ? printers_->itemText(printerIndex_) : QString();
}

bool TSettingsFrame::PrintersExist() const { return printerAvailable_ && printers_->count() > 0; }

bool TSettingsFrame::UseCurrentRecord() const { return chkCurrent_->isChecked(); }

void TSettingsFrame::currentRecordClicked(bool on) {
    chkCurrent_->setChecked(on);
    flatCurrent_->setChecked(on);
    colourChecks();
    fire(OnCurrentRecChange);
    fire(OnSettingsChange);
}

void TSettingsFrame::setUseCurrentRecord(bool on) { currentRecordClicked(on); }
bool TSettingsFrame::CurrentRecordEnabled() const { return chkCurrent_->isEnabled(); }

void TSettingsFrame::setCurrentRecordEnabled(bool on) {
    chkCurrent_->setEnabled(on);
    flatCurrent_->setEnabled(on);
}

// isHidden tells whether this box itself was hidden. isVisible would also be false in the short
// style, where the whole long form is hidden.
bool TSettingsFrame::CurrentRecordVisible() const { return !chkCurrent_->isHidden(); }

void TSettingsFrame::setCurrentRecordVisible(bool on) {
    chkCurrent_->setVisible(on);
    flatCurrent_->setVisible(on);
}

void TSettingsFrame::setIsNewFileName(bool on) {
    newFileName_ = on;
    // The save page and the e-mail page each show this option, so both boxes are set to the same
    // state; setChecked does not emit clicked and so does not lead back here.
    chkNewFile1_->setChecked(on);
    chkNewFile2_->setChecked(on);
    fire(OnSettingsChange);
}

bool TSettingsFrame::UseCurrentAddress() const { return chkAddress_->isChecked(); }

void TSettingsFrame::setUseCurrentAddress(bool on) {
    chkAddress_->setChecked(on);
    addressClicked();
}

void TSettingsFrame::addressClicked() {
    // Ticking the box picks the first addressee only if none is selected and nothing has been
    // typed, so a typed name is never replaced.
    if (chkAddress_->isChecked() && emails_->currentIndex() < 0 && emails_->count() > 0 &&
        emails_->currentText().isEmpty())
        emails_->setCurrentIndex(0);
    refreshEmailControls();
    fire(OnSettingsChange);
}

void TSettingsFrame::refreshEmailControls() {
    const bool on = chkAddress_->isChecked();
    btnEmail_->setEnabled(on);
    arrowEmail_->setEnabled(on);
    emails_->setEnabled(on);
    arrowSave_->setVisible(!menuSave_->actions().isEmpty());
    arrowSend_->setVisible(!menuSend_->actions().isEmpty());
    arrowEmail_->setVisible(!menuEmail_->actions().isEmpty());
}

// ---- folders and addressees --------------------------------------------------------------

void TSettingsFrame::rejected(int labelId, const QString& value) {
    // Three lines result: the name of the field with a colon, the general message and the refused
    // value.
    const QString text = GetTextOfID(GetSources(), labelId) + QStringLiteral(":\n") +
                         GetTextOfID(GetSources(), 122) + QLatin1Char('\n') + value;
    core::MessageService::current()->showMessage(
        {text.toStdString(), GetTextOfID(GetSources(), 121).toStdString(), core::MessageIcon::Error});
}

// Refused text is reported and the edit field keeps its former content. Only the characters are
// checked, not whether the folder exists; accepted text is stored as a full path.
bool TSettingsFrame::acceptFolder(QLineEdit* edit, int labelId, const QString& folder) {
    if (!core::CheckCharOfPathName(folder.toStdString())) {
        rejected(labelId, folder);
        return false;
    }
    edit->setText(fullFolder(folder));
    return true;
}

QString TSettingsFrame::FldrSavingRep() const {
    // A blank field must give an empty string, since callers use emptiness as the sign that no
    // folder is set. Any other text is resolved again on each call, as the user may have typed it
    // directly.
    return eSave_->text().trimmed().isEmpty() ? QString() : fullFolder(eSave_->text().trimmed());
}

bool TSettingsFrame::setFldrSavingRep(const QString& folder) { return acceptFolder(eSave_, 114, folder); }

QString TSettingsFrame::FldrSendRep() const {
    return eSend_->text().trimmed().isEmpty() ? QString() : fullFolder(eSend_->text().trimmed());
}

bool TSettingsFrame::setFldrSendRep(const QString& folder) { return acceptFolder(eSend_, 115, folder); }

QString TSettingsFrame::FldrEmailAddr() const {
    const QString send = FldrSendRep();
    const QString name = CurrentEmail();
    // The path needs both parts. With "/out/" and "Ann" it is "/out/Ann"; if either is missing the
    // result is empty.
    if (send.isEmpty() || name.isEmpty()) return {};
    return send + name;
}

void TSettingsFrame::setFldrEmailAddr(const QString& folder) {
    const QString path = withoutTrailingSlash(folder.trimmed());
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // Splits at the last slash: "/out/mail/Ann/" loses its end slash and gives "/out/mail" and
    // "Ann", while "/Ann" has its slash at 0 and gives "/" and "Ann". A bare "Ann" has no parent
    // and is ignored.
    const QString parent = slash > 0 ? path.left(slash) : (slash == 0 ? QStringLiteral("/") : QString());
    if (parent.isEmpty()) return;
    // The addressee is set only after its folder was accepted, so a refused folder leaves both
    // fields unchanged.
    if (!setFldrSendRep(parent)) return;
    setCurrentEmail(path.mid(slash + 1));
}

QString TSettingsFrame::CurrentEmail() const { return emails_->currentText().trimmed(); }

bool TSettingsFrame::setCurrentEmail(const QString& name) {
    // An empty name is refused with a message as well, so this setter cannot be used to clear the
    // field.
    if (!validAddressee(name)) {
        rejected(119, name);
        return false;
    }
    emails_->setCurrentText(name);
    return true;
}

QStringList TSettingsFrame::EmailList() const {
    QStringList names;
    for (int i = 0; i < emails_->count(); ++i) names << emails_->itemText(i);
    return names;
}

void TSettingsFrame::setEmailList(const QStringList& names) {
    // clear() empties the edit field too, so the text is saved here and put back at the end, even
    // if the name is not in the new list. Invalid names are left out without a message.
    const QString current = emails_->currentText();
    emails_->clear();
    for (const QString& name : names)
        if (validAddressee(name)) emails_->addItem(name);
    // Adding to an empty box may select its first entry; the selection is removed before the saved
    // text returns.
    emails_->setCurrentIndex(-1);
    emails_->setCurrentText(current);
}

int TSettingsFrame::EmailIndex() const { return emails_->currentIndex(); }
void TSettingsFrame::setEmailIndex(int index) { emails_->setCurrentIndex(index); }

void TSettingsFrame::AddEmail(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return;
    // A name already in the list keeps its place and is not moved to the top.
    for (int i = 0; i < emails_->count(); ++i)
        if (core::sameText(emails_->itemText(i).toStdString(), trimmed.toStdString())) return;
    // Inserting and removing entries can change the edit text, so it is restored below. New names
    // go to the top and the oldest fall off the end; the loop is needed because setEmailList may
    // have loaded more than the limit.
    const QString text = emails_->currentText();
    emails_->insertItem(0, trimmed);
    while (emails_->count() > kMaxTypedAddressees) emails_->removeItem(emails_->count() - 1);
    emails_->setCurrentText(text);
}

void TSettingsFrame::DelEmail(const QString& name) {
    // MatchFixedString compares the whole entry without regard to case, so "ann" removes "Ann". An
    // unknown name is ignored.
    const int index = emails_->findText(name.trimmed(), Qt::MatchFixedString);
    if (index >= 0) emails_->removeItem(index);
}

void TSettingsFrame::browseSaveFolder() {
    QString folder;
    if (BrowseDirectory(this, GetTextOfID(GetSources(), 114), QStringLiteral("/"), folder))
        setFldrSavingRep(folder);
}

void TSettingsFrame::browseSendFolder() {
    QString folder = FldrSendRep().isEmpty() ? QStringLiteral("/") : FldrSendRep();
    if (BrowseDirectory(this, GetTextOfID(GetSources(), 115), QStringLiteral("/"), folder))
        setFldrSendRep(folder);
}

void TSettingsFrame::browseAddresseeFolder() {
    const QString send = FldrSendRep();
    QString folder = FldrEmailAddr();
    if (!BrowseDirectory(this, GetTextOfID(GetSources(), 119),
                         send.isEmpty() ? QStringLiteral("/") : send, folder))
        return;
    // The end slash must go before QFileInfo is used, since for "/out/Ann/" its fileName() would
    // be empty.
    const QString chosen = withoutTrailingSlash(folder);
    const QFileInfo info(chosen);
    const QString parent = withoutTrailingSlash(info.path());
    // Both sides are compared without end slashes, so "/out/mail/" equals "/out/mail". If
    // "/srv/box/Ann" is chosen while sending to "/out/mail", the user is asked, and agreeing moves
    // the sending folder to "/srv/box"; refusing changes nothing.
    if (parent != withoutTrailingSlash(send)) {
        const QString question = GetTextOfID(GetSources(), 116) + QStringLiteral("\na)  ") + send +
                                 QStringLiteral("\nb)  ") + parent + QStringLiteral(" ?");
        if (!core::AskYesNo(question.toStdString(), GetTextOfID(GetSources(), 117).toStdString()))
            return;
    }
    // Under the root this builds "//Ann". setFldrEmailAddr finds the last slash at 1 and takes "/"
    // as the parent, so the result is still right.
    setFldrEmailAddr(parent + QLatin1Char('/') + info.fileName());
    AddEmail(info.fileName());
}

void TSettingsFrame::openArrowMenu(QToolButton* arrow, QMenu* menu, const QString& folder) {
    // Without a folder the item is shown but disabled, as there would be nothing to open.
    menu->actions().front()->setEnabled(!folder.isEmpty());
    MenuOpen(arrow, menu);
}

void TSettingsFrame::openEmailArrowMenu() {
    QAction* item = menuEmail_->actions().front();
    const QString send = FldrSendRep();
    // The addressee's folder itself may be missing; only the sending folder has to exist. The
    // caption then uses text 124 instead of 123.
    const bool enabled = !send.isEmpty() && QFileInfo(send).isDir() && !CurrentEmail().isEmpty();
    item->setEnabled(enabled);
    if (enabled) {
        const QString folder = FldrEmailAddr();
        item->setText(GetTextOfID(GetSources(), QFileInfo(folder).isDir() ? 123 : 124) +
                      QLatin1Char(' ') + folder);
    } else {
        // The disabled item shows which part is lacking: with "/out/" and no addressee it reads
        // "/out/" followed by question marks. The literal is split because two question marks and
        // a slash form a trigraph, which older language standards replace by a backslash.
        item->setText((send.isEmpty() ? QStringLiteral("??" "?/") : send) +
                      (CurrentEmail().isEmpty() ? QStringLiteral("??" "?") : CurrentEmail()));
    }
    MenuOpen(arrowEmail_, menuEmail_);
}

// ---- keys --------------------------------------------------------------------------------

bool TSettingsFrame::eventFilter(QObject* watched, QEvent* event) {
    if (!btnExpand_) return false;  // still being built
    if (event->type() == QEvent::MouseButtonDblClick) {
        // Double clicks switch the style in either direction, and the event still goes on to the
        // widget because false is returned.
        if (watched == pnl1_) setShortStyle(true);
        if (watched == shortMode_) setShortStyle(false);
        return false;
    }
    if (hotTrack_ && (watched == flatAutoPrint_ || watched == flatCurrent_) &&
        (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        auto* box = static_cast<QCheckBox*>(watched);
        QFont font = box->font();
        font.setBold(event->type() == QEvent::Enter);
        box->setFont(font);
        return false;
    }
    if (event->type() == QEvent::FocusOut && (watched == eSave_ || watched == eSend_)) {
        auto* edit = static_cast<QLineEdit*>(watched);
        // Only spaces at the end are removed when the field is left, and setText is skipped if
        // nothing changed, so that the cursor is not moved needlessly.
        QString text = edit->text();
        while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
        if (text != edit->text()) edit->setText(text);
        return false;
    }
    if (watched == emails_->lineEdit() && event->type() == QEvent::FocusOut) {
        // Leaving the field also stores the name in the list. An invalid name stays in the field
        // and is not added, without a message.
        const QString name = emails_->currentText().trimmed();
        emails_->setCurrentText(name);
        if (validAddressee(name)) AddEmail(name);
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (watched == eSave_ || watched == eSend_)
        return text.size() == 1 && hasCharOf(text, core::InvalidCharsOfPathName);
    if (watched == emails_->lineEdit()) {
        // Enter stores the name and is consumed here, so it does not travel on to a parent such as
        // a dialog with a default button.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const QString name = emails_->currentText().trimmed();
            emails_->lineEdit()->selectAll();
            if (validAddressee(name)) AddEmail(name);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            // Escape forgets the name: the entry is deleted first, then selection and text are
            // cleared, because removing the current entry can make Qt select a neighbour.
            // Consuming the key keeps a surrounding dialog from closing.
            DelEmail(emails_->currentText());
            emails_->setCurrentIndex(-1);
            emails_->setCurrentText(QString());
            return true;
        }
        return text.size() == 1 && hasCharOf(text, core::InvalidCharsOfEMailName);
    }
    return false;
}

// ---- style and height --------------------------------------------------------------------

void TSettingsFrame::setShortStyle(bool on) {
    // Must be set before relayout, which reads it through neededHeight to choose the height of the
    // frame.
    shortStyle_ = on;
    shortBar_->setVisible(on);
    longStyle_->setVisible(!on);
    relayout();
}

bool TSettingsFrame::ChangeStyleButtons() const { return !btnExpand_->isHidden(); }

void TSettingsFrame::setChangeStyleButtons(bool visible) {
    btnExpand_->setVisible(visible);
    btnCollapse_->setVisible(visible);
}

void TSettingsFrame::setHotTrack(bool on) { hotTrack_ = on; }

void TSettingsFrame::setDeltaHeight(int value) {
    // The handler is asked first, even for an unchanged value, and can refuse the new height by
    // setting `resize` to false. Without a handler the change is allowed.
    if (OnCanReDeltaHeight) {
        bool resize = true;
        OnCanReDeltaHeight(sender_, value, resize);
        if (!resize) return;
    }
    if (value == deltaHeight_) return;
    deltaHeight_ = value;
    relayout();
}

int TSettingsFrame::TopPanelHeight() const { return topHeight_; }

void TSettingsFrame::setTopPanelHeight(int value) {
    // Heights below 20 are raised to 20, so a value of 5 is stored as 20.
    topHeight_ = std::max(20, value);
    relayout();
}

void TSettingsFrame::setTopPanelsVisible(bool on) {
    topPanelsVisible_ = on;
    pnl1_->setVisible(on);
    pnl2_->setVisible(on);
    relayout();
}

int TSettingsFrame::shortStyleHeight() const { return kShortHeight; }

int TSettingsFrame::longStyleHeight() const {
    const int top = topPanelsVisible_ ? topHeight_ + printHeight_ : 0;
    // Has to match the panel heights set in relayout. With the top panels hidden and a delta of 10
    // it is 0 + 120 + 10 + 70 = 200.
    return top + kModeGroupHeight + deltaHeight_ + 70;
}

int TSettingsFrame::neededHeight() const { return shortStyle_ ? shortStyleHeight() : longStyleHeight(); }

void TSettingsFrame::relayout() {
    // The panels of the long form are sized in the short style too, so they are ready when it is
    // expanded. onHeightChanged follows each call, whether or not the height differs.
    pnl1_->setFixedHeight(topPanelsVisible_ ? topHeight_ : 0);
    pnl2_->setFixedHeight(topPanelsVisible_ ? printHeight_ : 0);
    pnl3_->setFixedHeight(kModeGroupHeight + deltaHeight_ + 70);
    setFixedHeight(neededHeight());
    if (onHeightChanged) onHeightChanged();
}

void TSettingsFrame::AddControl(TRepMode mode, QWidget* control) {
    // A control without a parent is ignored: the position kept below is measured from its present
    // place in a window.
    if (!control || !control->parentWidget()) return;
    QWidget* page = pages_->widget(int(mode));
    // A page laid out in rows takes the control as its last row (above the closing stretch).
    if (auto* rows = qobject_cast<QBoxLayout*>(page->layout())) {
        control->setParent(page);
        // The save page holds two rows and a stretch, so the count is 3 and the control goes in at
        // index 2, above the stretch. At index 3 it would be pushed to the bottom edge.
        int at = rows->count();
        if (at > 0 && rows->itemAt(at - 1)->spacerItem()) --at;
        rows->insertWidget(at, control);
        // setParent hides a widget, so it has to be shown again after the move.
        control->show();
        return;
    }
    // Position and size are taken before setParent, as the mapping to the screen depends on the
    // old parent. The control then stays at the same place on the screen.
    const QPoint at = page->mapFromGlobal(control->mapToGlobal(QPoint(0, 0)));
    const QSize size = control->size();
    control->setParent(page);
    control->setGeometry(QRect(at, size));
    control->show();
}

void TSettingsFrame::AddControlInTopPanel(QWidget* control) {
    // A control already in the panel keeps its place. One without a parent goes to the top left
    // corner, since it has no position to carry over.
    if (!control || control->parentWidget() == pnl1_) return;
    const QPoint at = control->parentWidget()
                          ? pnl1_->mapFromGlobal(control->mapToGlobal(QPoint(0, 0)))
                          : QPoint(0, 0);
    const QSize size = control->size();
    control->setParent(pnl1_);
    // The control is placed by its geometry and not added to the row layout of the panel, so the
    // layout does not move it when the panel is resized.
    control->setGeometry(QRect(at, size));
    control->show();
}

}  // namespace widgets
