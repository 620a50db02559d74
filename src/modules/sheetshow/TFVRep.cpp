/*
 * Lets the user browse folders and gather files into a second list, from which the ticked ones are
 * viewed. SetFolder sets the current folder and refills the left side; fillFiles lists the files
 * that pass the mask and are not yet collected. The file list holds bare names and the collected
 * list full paths, so moving a file adds or strips the folder. The collected list outlives a
 * change of folder and serves as the record of what was chosen, with no separate model behind it.
 * SetTexts fills the captions and the filter box, whose order must match the masks.
 */
#include "TFVRep.h"
#include "textbank/QtText.h"

#include "framework/UiAction.h"

#include "core/MessageService.h"
#include "framework/DialogkitInt.h"
#include "framework/TIService.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/SheetshowResources.h"
#include "widgets/HelpFile.h"
#include "widgets/MaximisedBelowMain.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QStorageInfo>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace sheetshow {

namespace {

using textbank::qs;

// The file masks of the filter box, in its order.
const QStringList kMasks[] = {{"*.xls", "*.xlsx"}, {"*.qrp"}, {"*"}};

}  // namespace

// Builds the controls and connects them; most captions and hints are left to SetTexts, and the
// folder to a later SetFolder call.
TFVRep::TFVRep() {
    widgets::setHelp(this, "Sheetshow.hlp", "SheetshowForm");
    // Closing the window deletes it and so runs the destructor, which means the form has to be
    // created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    new widgets::MaximisedBelowMain(this, 5);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);

    auto* layout = new QVBoxLayout(this);
    Label21 = new QLabel(this);
    Label21->setObjectName("Label21");
    // Without this the label would not paint the green Window colour of its palette.
    Label21->setAutoFillBackground(true);
    QPalette green = Label21->palette();
    green.setColor(QPalette::Window, QColor(0, 128, 0));
    green.setColor(QPalette::WindowText, Qt::white);
    Label21->setPalette(green);
    layout->addWidget(Label21);

    auto* columns = new QHBoxLayout;
    layout->addLayout(columns, 1);

    auto* left = new QVBoxLayout;
    auto* driveLabel = new QLabel(this);
    // The three plain labels have no members; SetTexts finds them by object name, so these names
    // must stay the same in both places.
    driveLabel->setObjectName("DriveLabel");
    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setObjectName("DriveComboBox1");
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady()) DriveComboBox1->addItem(volume.rootPath());
    DirectoryListBox1 = new QListWidget(this);
    DirectoryListBox1->setObjectName("DirectoryListBox1");
    auto* filterLabel = new QLabel(this);
    filterLabel->setObjectName("FilterLabel");
    FilterComboBox1 = new QComboBox(this);
    FilterComboBox1->setObjectName("FilterComboBox1");
    auto* filesLabel = new QLabel(this);
    filesLabel->setObjectName("FilesLabel");
    FileListBox1 = new QListWidget(this);
    FileListBox1->setObjectName("FileListBox1");
    auto* split = new QSplitter(Qt::Vertical, this);
    // A widget created with the splitter as its parent becomes one of its panes, so top and bottom
    // need no addWidget call.
    auto* top = new QWidget(split);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(driveLabel);
    topLayout->addWidget(DriveComboBox1);
    topLayout->addWidget(DirectoryListBox1);
    auto* bottom = new QWidget(split);
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->addWidget(filterLabel);
    bottomLayout->addWidget(FilterComboBox1);
    bottomLayout->addWidget(filesLabel);
    bottomLayout->addWidget(FileListBox1);
    left->addWidget(split);
    columns->addLayout(left, 1);

    auto* middle = new QVBoxLayout;
    // Buttons enter the column in the order of the calls, and the stretches before and after them
    // keep the group centred.
    auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        middle->addWidget(b);
        return b;
    };
    middle->addStretch();
    BitBtn2 = button("BitBtn2", ">>");
    BitBtn3 = button("BitBtn3", ">");
    BitBtn5 = button("BitBtn5", "<");
    BitBtn6 = button("BitBtn6", "<<");
    middle->addStretch();
    columns->addLayout(middle);

    auto* right = new QVBoxLayout;
    auto* tools = new QHBoxLayout;
    auto tool = [&](const char* name) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        tools->addWidget(b);
        return b;
    };
    CheckAllBtn = tool("CheckAllBtn");
    UnCheckAllBtn = tool("UnCheckAllBtn");
    InvertBtn = tool("InvertBtn");
    tools->addStretch();
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName("CheckListBox1");
    right->addLayout(tools);
    right->addWidget(CheckListBox1);
    columns->addLayout(right, 2);

    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn4 = new QPushButton(this);
    BitBtn4->setObjectName("BitBtn4");
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn4);
    layout->addLayout(buttons);

    // The entry may be "..": from "/srv/xls/" it gives "/srv/xls/..", which SetFolder reduces to
    // "/srv".
    connect(DirectoryListBox1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        SetFolder(QDir(qs(currentFolder_)).absoluteFilePath(item->text()).toStdString());
    });
    // The activated signal comes only from a choice by the user, and also when the same drive is
    // picked again, which leads back to its root.
    connect(DriveComboBox1, &QComboBox::activated, this,
            [this](int i) { SetFolder(DriveComboBox1->itemText(i).toStdString()); });
    connect(FilterComboBox1, &QComboBox::currentIndexChanged, this, [this] { fillFiles(); });
    // The item is null when the list becomes empty, and the tooltip is then cleared.
    connect(FileListBox1, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        FileListBox1->setToolTip(item ? qs(currentFolder_) + item->text() : QString());
    });
    connect(FileListBox1, &QListWidget::itemDoubleClicked, this, [this] { MoveChosen(); });
    connect(CheckListBox1, &QListWidget::itemDoubleClicked, this, [this] { TakeBackChosen(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { MoveChosen(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { MoveAll(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { TakeBackChosen(); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { TakeBackAll(); });
    // Applies a rule to every collected row: change receives whether the row is ticked and returns
    // whether it should be. The handlers below each hold a copy of this lambda, which outlives the
    // constructor because it captures only the form pointer.
    auto ticks = [this](auto change) {
        for (int i = 0; i < CheckListBox1->count(); ++i) {
            QListWidgetItem* item = CheckListBox1->item(i);
            item->setCheckState(change(item->checkState() == Qt::Checked) ? Qt::Checked : Qt::Unchecked);
        }
    };
    connect(CheckAllBtn, &QToolButton::clicked, this, [ticks] { ticks([](bool) { return true; }); });
    connect(UnCheckAllBtn, &QToolButton::clicked, this, [ticks] { ticks([](bool) { return false; }); });
    connect(InvertBtn, &QToolButton::clicked, this, [ticks] { ticks([](bool on) { return !on; }); });
    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { framework::runAction("TFVRep.View", nullptr, [this] { View(); }); });
    connect(BitBtn4, &QPushButton::clicked, this, &QWidget::close);
    resize(900, 560);
}

// Tells the service first and the host second that the window is gone; either may be absent.
// ServiceID is still alive here, as members are destroyed after the body has run.
TFVRep::~TFVRep() {
    if (Service) Service->FormDestroyed();
    if (Callback && Callback->ExecServiceCmd)
        Callback->ExecServiceCmd(Callback->Context, nullptr, ServiceID.c_str(), TESS_CMD_WINDOW_GONE);
}

void TFVRep::SetTexts() {
    TComBaseForm::SetTexts();
    findChild<QLabel*>("DriveLabel")->setText(qs(textbank::rstrShtDrive));
    DriveComboBox1->setToolTip(qs(textbank::rstrShtDriveHint));
    DirectoryListBox1->setToolTip(qs(textbank::rstrShtFolderHint));
    findChild<QLabel*>("FilterLabel")->setText(qs(textbank::rstrShtFileType));
    FilterComboBox1->setToolTip(qs(textbank::rstrShtFileTypeHint));
    findChild<QLabel*>("FilesLabel")->setText(qs(textbank::rstrShtFiles));
    BitBtn2->setToolTip(qs(textbank::rstrShtMoveAll));
    BitBtn3->setToolTip(qs(textbank::rstrShtMoveOne));
    BitBtn5->setToolTip(qs(textbank::rstrShtBackOne));
    BitBtn6->setToolTip(qs(textbank::rstrShtBackAll));
    CheckAllBtn->setText(qs(textbank::rstrShtTickAll));
    UnCheckAllBtn->setText(qs(textbank::rstrShtUntickAll));
    InvertBtn->setText(qs(textbank::rstrShtInvert));
    BitBtn1->setText(qs(textbank::rstrView));
    BitBtn1->setToolTip(qs(textbank::rstrShtViewHint));
    BitBtn4->setText(qs(textbank::rstr_to_Close));
    BitBtn4->setToolTip(qs(textbank::rstrShtExitHint));
    // The index is -1 while the box is still empty, and the first entry is chosen then. A later
    // call, such as one after a change of language, keeps the user's filter.
    int index = std::max(FilterComboBox1->currentIndex(), 0);
    // Clearing and refilling change the current index, and each change would run fillFiles; with
    // signals blocked the file list stays as it is.
    FilterComboBox1->blockSignals(true);
    FilterComboBox1->clear();
    FilterComboBox1->addItems({"MS Excel (*.xls)", qs(textbank::rstrReports) + " (*.qrp)",
                               qs(textbank::rstrAll) + " (*.*)"});
    FilterComboBox1->setCurrentIndex(index);
    FilterComboBox1->blockSignals(false);
}

// Makes the path absolute and clean before it is stored or shown: "/srv/a/../xls" gives the label
// "/srv/xls" and the folder "/srv/xls/". The label has to be set without the added slash, because
// takeBack compares folders with it.
void TFVRep::SetFolder(const std::string& folder) {
    QDir dir(qs(folder));
    QString path = QDir::cleanPath(dir.absolutePath());
    currentFolder_ = path.toStdString();
    // The root is already "/" and gets no second slash.
    if (currentFolder_.empty() || currentFolder_.back() != '/') currentFolder_ += '/';
    Label21->setText(path);
    DirectoryListBox1->clear();
    QDir shown(path);
    // NoDot drops "." but keeps ".." as the way up, which the next line removes at the root.
    QStringList subfolders = shown.entryList(QDir::Dirs | QDir::NoDot, QDir::Name);
    if (shown.isRoot()) subfolders.removeAll("..");
    DirectoryListBox1->addItems(subfolders);
    fillFiles();
}

void TFVRep::fillFiles() {
    FileListBox1->clear();
    // No folder has been set yet, and an empty path would list the working directory.
    if (currentFolder_.empty()) return;
    // The filter box gives -1 before SetTexts has filled it, and this makes it 0, the Excel masks.
    // The upper bound is the last index of kMasks and must grow with it.
    int filter = std::clamp(FilterComboBox1->currentIndex(), 0, 2);
    // Masks ignore case by default in QDir, so "A.XLS" passes "*.xls".
    QStringList names = QDir(qs(currentFolder_)).entryList(kMasks[filter], QDir::Files, QDir::Name);
    // Files already collected from this folder are not offered again.
    for (const QString& name : names) {
        QString full = qs(currentFolder_) + name;
        if (CheckListBox1->findItems(full, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
            FileListBox1->addItem(name);
    }
}

// Adds a full path once; a path already in the list is left alone and keeps its tick.
void TFVRep::addToCollected(const std::string& fullName) {
    QString full = qs(fullName);
    if (!CheckListBox1->findItems(full, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty()) return;
    // Passing the list to the constructor appends the item and makes the list its owner.
    auto* item = new QListWidgetItem(full, CheckListBox1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Setting a state is also what makes the check box appear. New files start unticked, so
    // collecting a file does not yet select it for viewing.
    item->setCheckState(Qt::Unchecked);
}

void TFVRep::MoveChosen() {
    int row = FileListBox1->currentRow();
    if (row < 0) return;
    addToCollected(currentFolder_ + FileListBox1->item(row)->text().toStdString());
    // takeItem gives up ownership of the item, so it has to be deleted here.
    delete FileListBox1->takeItem(row);
    // Keeps a row selected so that the button can be pressed repeatedly: taking row 1 of 5 selects
    // the file that moved up into row 1, and taking row 4 selects row 3.
    if (FileListBox1->count()) FileListBox1->setCurrentRow(std::min(row, FileListBox1->count() - 1));
}

void TFVRep::MoveAll() {
    // Goes from the last row up, so a, b, c are appended as c, b, a. The rows are removed only
    // afterwards, in one clear.
    for (int row = FileListBox1->count() - 1; row >= 0; --row)
        addToCollected(currentFolder_ + FileListBox1->item(row)->text().toStdString());
    FileListBox1->clear();
}

// Removes a collected file and offers it again on the left only if its folder is the one shown.
// For another folder nothing is added, as fillFiles will list the file when that folder is opened.
void TFVRep::takeBack(int row) {
    QString full = CheckListBox1->item(row)->text();
    QFileInfo info(full);
    QString folder = info.absolutePath();
    // absolutePath has no trailing slash, so it is compared with the label and not with
    // currentFolder_: "/srv/xls/a.xls" gives "/srv/xls".
    if (folder == Label21->text() &&
        FileListBox1->findItems(info.fileName(), Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
        FileListBox1->addItem(info.fileName());
    delete CheckListBox1->takeItem(row);
}

void TFVRep::TakeBackChosen() {
    int row = CheckListBox1->currentRow();
    if (row < 0) return;
    takeBack(row);
    if (CheckListBox1->count()) CheckListBox1->setCurrentRow(std::min(row, CheckListBox1->count() - 1));
}

void TFVRep::TakeBackAll() {
    // Each call removes its own row, and going downwards leaves the rows still to come at their
    // old indexes.
    for (int row = CheckListBox1->count() - 1; row >= 0; --row) takeBack(row);
    CheckListBox1->clear();
}

// Collects the ticked paths to learn whether there are any and how many; the list box itself is
// what goes on to the viewer. No ticks gives a message and nothing is viewed, and the closing
// message appears only for two files or more.
void TFVRep::View() {
    std::vector<std::string> ticked;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked) ticked.push_back(CheckListBox1->item(i)->text().toStdString());
    auto& messages = *core::MessageService::current();
    if (ticked.empty()) {
        messages.showMessage({textbank::text(textbank::rstr_NoSelectedForViewReports),
                              textbank::text(textbank::rstr_ErrorOfViewing), core::MessageIcon::Information});
        return;
    }
    framework::RepViewListBox(CheckListBox1, static_cast<int>(ticked.size()));
    if (ticked.size() > 1)
        messages.showMessage({textbank::text(textbank::rstr_ViewSelectRepFinished),
                              textbank::text(textbank::rstr_ViewingReports), core::MessageIcon::Information});
}

}  // namespace sheetshow
