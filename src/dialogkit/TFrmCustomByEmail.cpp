/*
 * Shows a folder tree of prepared reports and turns the chosen folders or files into mail tasks
 * for a background sender. A tree node's depth decides its kind, and nodeChosen uses that kind to
 * set the recipient, the file list and the send button. Edits go through signals into the caller's
 * recipient record, which sendReports reads again before it builds the tasks. A folder watcher
 * rebuilds the tree when folders come or go, and the sender calls back through the event loop so
 * that the file list is shown afresh.
 */
#include "dialogkit/TFrmCustomByEmail.h"

#include "dialogkit/TMailSender.h"
#include "dialogkit/Texts.h"
#include "dialogkit/TfrmGifProgressEx.h"

#include "core/MessageService.h"
#include "core/TextUtils.h"
#include "textbank/ComResources.h"
#include "textbank/DialogkitResources.h"
#include "textbank/TextFormat.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileSystemModel>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace dialogkit {

namespace tb = textbank;

namespace {

// Tree items show only the last part of a folder's name, so the full path travels with each item
// under this role.
constexpr int kPathRole = Qt::UserRole;
// The mail page's list and directFiles share this filter, so hidden and system files that a folder
// sends are also shown when that folder is opened.
constexpr QDir::Filters kFiles = QDir::Files | QDir::Hidden | QDir::System;

// Takes the files lying directly in the folder, by name and with the folder's path in front. Files
// in subfolders are not reached, so callers go down a level themselves.
QStringList directFiles(const QString& folder) {
    QStringList out;
    const QDir dir(folder);
    for (const auto& name : dir.entryList(kFiles, QDir::Name)) out << dir.filePath(name);
    return out;
}

// Gives one level of folders. NoDotAndDotDot matters here: with "." in the result, the loops and
// the recursion built on this function would not end.
QStringList subFolders(const QString& folder) {
    QStringList out;
    const QDir dir(folder);
    for (const auto& name :
         dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        out << dir.filePath(name);
    return out;
}

QWidget* labelledBar(QWidget* parent, const QString& caption, QLineEdit* edit) {
    auto* bar = new QWidget(parent);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption, bar);
    label->setMinimumWidth(60);
    layout->addWidget(label);
    layout->addWidget(edit, 1);
    return bar;
}

// The folder's files with the catalogue's column captions: name and time of change (Qt's size
// and type texts are not the user's language).
class ReportFilesModel : public QFileSystemModel {
public:
    using QFileSystemModel::QFileSystemModel;
    // Sections 0 and 3 are the two columns that fileTable leaves visible; the rest falls through
    // to Qt.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            if (section == 0) return qs(tb::rstrDkFileName);
            if (section == 3) return qs(tb::rstrDkFileChanged);
        }
        return QFileSystemModel::headerData(section, orientation, role);
    }
};

QTableView* fileTable(QWidget* parent, QFileSystemModel* model) {
    auto* view = new QTableView(parent);
    model->setReadOnly(true);
    // The model must be set before the column calls below, because the header has no columns to
    // size or hide until then. It also creates the selection model that the constructor connects
    // to.
    view->setModel(model);
    view->setShowGrid(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSortingEnabled(true);
    view->sortByColumn(0, Qt::AscendingOrder);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->setColumnWidth(0, 300);
    view->setColumnHidden(1, true);
    view->setColumnHidden(2, true);
    return view;
}

}  // namespace

// The three mail records are kept as references, so they must outlive the dialog. The root is
// cleaned first, because it is the start of each path compared, watched and stored in the tree.
TFrmCustomByEmail::TFrmCustomByEmail(const QString& root, bool singleAddress,
                                     framework::TSMTPConnectInfo& smtp,
                                     framework::TEMailMessageComInfo& com,
                                     framework::TEMailMessageToInfo& to, bool packFlag,
                                     bool deleteFlag, QWidget* parent)
    : QDialog(parent),
      root_(QDir::cleanPath(root)),
      singleAddress_(singleAddress),
      smtp_(smtp),
      com_(com),
      to_(to),
      path_(new QLabel(this)),
      tree_(new QTreeWidget(this)),
      pages_(new QStackedWidget(this)),
      addrTo_(new QLineEdit(this)),
      addrCopy_(new QLineEdit(this)),
      subject_(new QLineEdit(this)),
      listModel_(new ReportFilesModel(this)),
      body_(new QPlainTextEdit(this)),
      otherModel_(new ReportFilesModel(this)),
      pack_(new QCheckBox(qs(tb::rstrDkToPack), this)),
      delete_(new QCheckBox(qs(tb::rstrDkRecyClear), this)),
      send_(new QPushButton(qs(tb::rstrDkSendNow), this)),
      exit_(new QPushButton(qs(tb::rstrDkExit), this)),
      actSelAll_(new QAction(style()->standardIcon(QStyle::SP_DialogApplyButton),
                             qs(tb::rstrDkSelAll), this)),
      actUnSelAll_(new QAction(style()->standardIcon(QStyle::SP_DialogResetButton),
                               qs(tb::rstrDkUnSelAll), this)),
      actInvert_(new QAction(style()->standardIcon(QStyle::SP_BrowserReload),
                             qs(tb::rstrDkInvertSel), this)),
      watcher_(new QFileSystemWatcher(this)) {
    setWindowTitle(qs(tb::rstrDkMailDlgCaption));
    setFixedSize(757, 480);

    auto* pathBar = new QHBoxLayout;
    pathBar->addWidget(new QLabel(qs(tb::rstrDkMailPath), this));
    path_->setText(QDir::toNativeSeparators(root_));
    path_->setAlignment(Qt::AlignCenter);
    pathBar->addWidget(path_, 1);

    tree_->setHeaderHidden(true);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setContextMenuPolicy(Qt::NoContextMenu);
    // In single-address mode the root has no expander, so the date folders stay open below it.
    tree_->setRootIsDecorated(!singleAddress);

    list_ = fileTable(this, listModel_);
    other_ = fileTable(this, otherModel_);
    // eventFilter receives the keys of these three widgets before they do; without these calls its
    // rules have no effect.
    list_->installEventFilter(this);
    addrTo_->installEventFilter(this);
    addrCopy_->installEventFilter(this);
    body_->setFixedHeight(50);
    body_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* tools = new QToolBar(this);
    tools->addAction(actSelAll_);
    tools->addAction(actUnSelAll_);
    tools->addAction(actInvert_);

    auto* mailPage = new QWidget(this);
    auto* mailLayout = new QVBoxLayout(mailPage);
    mailLayout->setContentsMargins(0, 0, 0, 0);
    recipientBar_ = labelledBar(mailPage, qs(tb::rstrDkMailTo), addrTo_);
    mailLayout->addWidget(recipientBar_);
    mailLayout->addWidget(labelledBar(mailPage, qs(tb::rstrDkMailCopy), addrCopy_));
    mailLayout->addWidget(labelledBar(mailPage, qs(tb::rstrDkMailSubject), subject_));
    mailLayout->addWidget(tools);
    mailLayout->addWidget(list_, 1);
    mailLayout->addWidget(body_);
    pages_->addWidget(mailPage);
    pages_->addWidget(other_);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(tree_);
    splitter->addWidget(pages_);
    splitter->setSizes({220, 537});

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(pack_);
    bottom->addWidget(delete_);
    bottom->addStretch();
    send_->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    exit_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    bottom->addWidget(send_);
    bottom->addWidget(exit_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pathBar);
    layout->addWidget(splitter, 1);
    layout->addLayout(bottom);

    // The caller's recipient record follows every edit.
    addrTo_->setText(QString::fromStdString(core::trim(to_.to)));
    // The fields are filled before their signals are connected, so trimming a value for display
    // does not write it back to the caller.
    addrCopy_->setText(QString::fromStdString(core::trim(to_.copyTo)));
    subject_->setText(QString::fromStdString(to_.subject));
    QStringList lines;
    for (const auto& l : core::CommaTextToList(to_.text)) lines << QString::fromStdString(l);
    body_->setPlainText(lines.join('\n'));
    // From here on, text set by code reaches the record too. The first fillTree call therefore
    // already replaces the recipient with the one that belongs to the root: empty for all
    // addresses, the root's folder name for a single address.
    connect(addrTo_, &QLineEdit::textChanged, this,
            [this](const QString& t) { to_.to = core::trim(t.toStdString()); });
    connect(addrCopy_, &QLineEdit::textChanged, this,
            [this](const QString& t) { to_.copyTo = core::trim(t.toStdString()); });
    connect(subject_, &QLineEdit::textChanged, this,
            [this](const QString& t) { to_.subject = t.toStdString(); });
    // Each line of the box becomes one item of the comma text. An emptied box still gives one
    // empty item, since split returns one part for an empty text; sendReports therefore looks into
    // the items.
    connect(body_, &QPlainTextEdit::textChanged, this, [this] {
        std::vector<std::string> items;
        for (const auto& l : body_->toPlainText().split('\n')) items.push_back(l.toStdString());
        to_.text = core::ListToCommaText(items);
    });
    pack_->setChecked(packFlag);
    delete_->setChecked(deleteFlag);

    // Clearing the tree can report a null current item, which must not reach nodeChosen.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
        if (node) nodeChosen(node);
    });
    connect(actSelAll_, &QAction::triggered, this, [this] {
        list_->selectAll();
        list_->setFocus();
    });
    connect(actUnSelAll_, &QAction::triggered, this, [this] {
        list_->clearSelection();
        list_->setFocus();
    });
    // Toggles every loaded row in one step. The range runs to the model's last column, hidden ones
    // included, because selectedRows counts a row only when all its columns are selected. With no
    // rows there is no last index to build, hence the check.
    connect(actInvert_, &QAction::triggered, this, [this] {
        const QModelIndex parent = list_->rootIndex();
        const int rows = listModel_->rowCount(parent);
        if (rows > 0) {
            const QItemSelection all(
                listModel_->index(0, 0, parent),
                listModel_->index(rows - 1, listModel_->columnCount(parent) - 1, parent));
            list_->selectionModel()->select(all, QItemSelectionModel::Toggle);
        }
        list_->setFocus();
    });
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { updateSendAction(); });
    // The file model reads folders in the background, so rows can change after showFolder has
    // returned; the button is judged again once loading is done.
    connect(listModel_, &QFileSystemModel::directoryLoaded, this, [this] { updateSendAction(); });
    connect(send_, &QPushButton::clicked, this, [this] { sendReports(); });
    connect(exit_, &QPushButton::clicked, this, &QDialog::reject);
    // This signal also comes when plain files change. Comparing the folder lists keeps such a
    // change from rebuilding the tree, which would move the choice back to the root.
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
        // Folders came or went below the root: the tree starts again from the root.
        QStringList before = watcher_->directories();
        // Both lists are sorted because the watcher's order need not match the order in which the
        // folders are walked.
        before.sort();
        QStringList now{root_};
        for (int i = 0; i < now.size(); ++i) now += subFolders(now[i]);
        now.sort();
        if (before != now) fillTree();
    });

    // Must come after the widgets, models and connections exist, since it ends in nodeChosen,
    // which uses them.
    fillTree();
    // Centres the window in the area left free by task bars. On a free area of 1920 by 1040
    // starting at 0,0 the centres are 959,519 and 378,239, so the window goes to 581,280.
    if (const auto* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TFrmCustomByEmail::~TFrmCustomByEmail() = default;

// Rebuilds everything from the root and chooses it. Item pointers taken before this call are dead
// afterwards, because clear deletes the items.
void TFrmCustomByEmail::fillTree() {
    tree_->clear();
    kind_ = Other;  // the root is taken up as a new kind
    auto* top = new QTreeWidgetItem(tree_, {QDir(root_).dirName()});
    top->setData(0, kPathRole, root_);
    addChildren(top, root_, 0);
    tree_->expandItem(top);
    watchFolders();
    // A changed current item already runs nodeChosen through the signal. The direct call after it
    // covers the case where the root is current already and no signal comes.
    tree_->setCurrentItem(top);
    nodeChosen(top);
}

// Fills the tree depth first, with the level counted from the root. A single-address root is
// itself an address, so its levels are shifted by one: level 0 is Address, 1 is Date and 2 is
// Other. Otherwise an Other folder first appears at level 3.
void TFrmCustomByEmail::addChildren(QTreeWidgetItem* parent, const QString& folder, int level) {
    const int kind = singleAddress_ ? level + 1 : level;
    // The order follows the Kind values, which serve as the index.
    static constexpr QStyle::StandardPixmap icons[] = {QStyle::SP_DriveNetIcon,
                                                       QStyle::SP_DirHomeIcon,
                                                       QStyle::SP_DirOpenIcon, QStyle::SP_DirIcon};
    parent->setIcon(0, style()->standardIcon(icons[std::min(kind, 3)]));
    // A folder below a date is shown but not opened.
    if (kind >= Other) return;
    for (const auto& sub : subFolders(folder)) {
        auto* node = new QTreeWidgetItem(parent, {QDir(sub).dirName()});
        node->setData(0, kPathRole, sub);
        addChildren(node, sub, level + 1);
    }
}

// Watches the whole depth below the root, even folders that the tree does not show. The
// directoryChanged handler walks the same way; if one of the two went less deep, the lists would
// differ on each signal.
void TFrmCustomByEmail::watchFolders() {
    // removePaths complains about an empty list, which is what the first call would pass.
    if (!watcher_->directories().isEmpty()) watcher_->removePaths(watcher_->directories());
    QStringList all{root_};
    // The list grows while it is walked, so each folder found is searched in its turn: the root
    // adds its addresses, each address adds its dates, and the loop ends when nothing new is
    // added.
    for (int i = 0; i < all.size(); ++i) all += subFolders(all[i]);
    watcher_->addPaths(all);
}

// Counts the steps up to the root and applies the same shift as addChildren; the two must stay
// alike, or icons and behaviour would disagree.
int TFrmCustomByEmail::kindOf(const QTreeWidgetItem* node) const {
    int level = 0;
    for (auto* p = node->parent(); p; p = p->parent()) ++level;
    const int kind = singleAddress_ ? level + 1 : level;
    return std::min(kind, int(Other));
}

QString TFrmCustomByEmail::folderOf(const QTreeWidgetItem* node) const {
    return node->data(0, kPathRole).toString();
}

// A text that differs passes through textChanged into the caller's record, so choosing a folder
// changes the stored recipient as well.
void TFrmCustomByEmail::setRecipient(const QString& text) {
    if (addrTo_->text() != text) addrTo_->setText(text);
}

// Sets kind_ first, then the recipient, the page and the button, which all depend on it. For an
// Other folder the recipient stays as it was.
void TFrmCustomByEmail::nodeChosen(QTreeWidgetItem* node) {
    const int k = kindOf(node);
    kind_ = Kind(k);
    switch (k) {
        case AllAddresses:
            setRecipient({});
            break;
        case Address:
            setRecipient(node->text(0));
            break;
        // A date folder is named by its date, so the address comes from the folder above it.
        case Date:
            if (node->parent()) setRecipient(node->parent()->text(0));
            break;
        default:
            break;
    }
    // With all addresses in view, each chosen folder brings its own recipient in BuildTasks, so
    // the single field has no use.
    recipientBar_->setVisible(k != AllAddresses);
    if (k == Other) {
        pages_->setCurrentIndex(1);
        otherModel_->setRootPath(folderOf(node));
        other_->setRootIndex(otherModel_->index(folderOf(node)));
        // An empty listFolder_ makes refreshFiles return at once while the read-only page is
        // shown.
        listFolder_.clear();
    } else {
        pages_->setCurrentIndex(0);
        showFolder(folderOf(node), k);
    }
    updateSendAction();
}

// The root of all addresses lists only folders, an address lists its date folders and its own
// files, and a date lists only files. These are the rows that BuildTasks and GatherFiles expect
// for each kind.
void TFrmCustomByEmail::showFolder(const QString& folder, int kind) {
    const QDir::Filters dirs = QDir::Dirs | QDir::NoDotAndDotDot;
    listModel_->setFilter(kind == AllAddresses ? dirs : kind == Address ? (dirs | kFiles) : kFiles);
    listFolder_ = folder;
    listModel_->setRootPath(folder);
    list_->setRootIndex(listModel_->index(folder));
    // A new root index does not drop the selection, and rows of the folder left behind must not
    // count as chosen for this one.
    list_->clearSelection();
}

void TFrmCustomByEmail::refreshFiles() {
    if (listFolder_.isEmpty()) return;
    // The model follows the folder by itself; the view drops what went.
    list_->setRootIndex(listModel_->index(listFolder_));
    updateSendAction();
}

// Both tests are needed: the mail page's list can keep its selection while an Other folder is
// shown on the second page.
void TFrmCustomByEmail::updateSendAction() {
    send_->setEnabled(kind_ != Other && list_->selectionModel()->hasSelection());
}

// Returning true swallows the event. In the list this stops typed search, Tab and Ctrl+A alike, so
// selecting everything goes through the tool bar; in the two address fields it stops a typed
// blank.
bool TFrmCustomByEmail::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (watched == list_ && (type == QEvent::KeyPress || type == QEvent::KeyRelease ||
                             type == QEvent::ShortcutOverride)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Only the arrows move in the list; no key edits or jumps in it.
        return key != Qt::Key_Up && key != Qt::Key_Down;
    }
    if ((watched == addrTo_ || watched == addrCopy_) && type == QEvent::KeyPress)
        return static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
    return QDialog::eventFilter(watched, event);
}

// Resolves the selection of an address or date folder to file paths. Files picked singly come
// first, followed by the contents of picked folders: with folder d1 holding x in row 0 and file a
// in row 1, the result is a, then d1/x. All addresses give nothing here, because BuildTasks must
// keep those files apart by recipient.
std::vector<std::string> TFrmCustomByEmail::GatherFiles() const {
    if (kind_ == AllAddresses || kind_ == Other) return {};
    QStringList files;
    QStringList folderFiles;
    QModelIndexList rows = list_->selectionModel()->selectedRows(0);
    // The selection model returns rows in the order of its ranges, so sorting makes the result
    // follow the list on screen.
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const auto& row : rows) {
        const QString path = listModel_->filePath(row);
        if (listModel_->isDir(row))
            folderFiles += directFiles(path);
        else
            files << path;
    }
    files += folderFiles;
    std::vector<std::string> out;
    for (const auto& f : files) out.push_back(f.toStdString());
    return out;
}

// For all addresses, makes one task per selected folder, with the folder's name as recipient; for
// an address or a date, one task for the recipient field with all gathered files. Selecting two
// address folders of which one is empty gives one task.
framework::TMailTasks TFrmCustomByEmail::BuildTasks() {
    framework::TMailTasks tasks;
    if (kind_ == AllAddresses) {
        QModelIndexList rows = list_->selectionModel()->selectedRows(0);
        std::sort(rows.begin(), rows.end(),
                  [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
        for (const auto& row : rows) {
            if (!listModel_->isDir(row)) continue;
            // An address folder sends its own files and those of its date folders.
            const QString folder = listModel_->filePath(row);
            QStringList files = directFiles(folder);
            // Goes down exactly one level, so files in folders below a date are left out, just as
            // the tree does not let them be sent.
            for (const auto& date : subFolders(folder)) files += directFiles(date);
            if (files.isEmpty()) continue;
            std::vector<std::string> names;
            for (const auto& f : files) names.push_back(f.toStdString());
            tasks.emplace_back(QDir(folder).dirName().trimmed().toStdString(),
                               framework::TStringObject(core::ListToCommaText(names)));
        }
    } else if (kind_ != Other) {
        const auto files = GatherFiles();
        // Without files there is no task, so a selected but empty date folder yields an empty task
        // list.
        if (!files.empty())
            tasks.emplace_back(core::trim(addrTo_->text().toStdString()),
                               framework::TStringObject(core::ListToCommaText(files)));
    }
    return tasks;
}

void TFrmCustomByEmail::sendReports() {
    if (kind_ == Other) return;
    // A letter without a subject or a text goes only when the person says so.
    const bool noSubject = core::trim(to_.subject).empty();
    // The text counts as missing only if every item is blank; one line with a visible character is
    // enough.
    bool noBody = true;
    for (const auto& line : core::CommaTextToList(to_.text))
        if (!core::trim(line).empty()) noBody = false;
    if (noSubject || noBody) {
        const tb::NamedText& missing = noSubject && noBody ? tb::rstrDkMailNoSubjectNoBody
                                       : noSubject         ? tb::rstrDkMailNoSubject
                                                           : tb::rstrDkMailNoBody;
        if (!core::AskYesNo(tb::format(tb::rstr_fmtcnf_DkMailEmpty, {tb::text(missing)}),
                            tb::text(tb::rstrConfirmation)))
            return;
    }
    const std::string archive = (root_ + "/Reports.zip").toStdString();
    auto* sender = TMailSender::CreateWithFlags(BuildTasks(), smtp_, com_, to_, archive,
                                                pack_->isChecked(), delete_->isChecked());
    // This guarded pointer turns null when the dialog is destroyed, whereas a captured "this"
    // would be left dangling.
    QPointer<TFrmCustomByEmail> self(this);
    // The dialog may be closed while the sender still runs: then there is nothing to refresh.
    sender->setNotifyTarget([self] {
        // Queues the refresh for the thread of the application object instead of running it inside
        // the sender's call. The pointer is tested there as well, on the thread where the dialog
        // lives, so it cannot be destroyed between the test and the refresh.
        QMetaObject::invokeMethod(
            qApp,
            [self] {
                if (self) self->refreshFiles();
            },
            Qt::QueuedConnection);
    });
    showMailSender(sender);
}

}  // namespace dialogkit
