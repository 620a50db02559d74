#pragma once

#include "framework/DialogkitInt.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QFileSystemModel;
class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace dialogkit {

// The send-files dialog: prepared reports lie below the root folder in one folder per address
// and, below it, one per date. The person picks an address, a date or single files, edits the
// recipient, copy, subject and text (written straight into the caller's recipient record) and
// sends: the choice becomes tasks of the background mail sender, which runs with its own log
// window while the dialog stays open and refreshes its file list after every letter. Folders
// deeper than a date are shown read-only and cannot be sent from.
class TFrmCustomByEmail : public QDialog {
public:
    // Kinds of the folder tree's nodes, by level.
    enum Kind { AllAddresses = 0, Address = 1, Date = 2, Other = 3 };

    // singleAddress: the root is itself one address's folder.
    TFrmCustomByEmail(const QString& root, bool singleAddress, framework::TSMTPConnectInfo& smtp,
                      framework::TEMailMessageComInfo& com, framework::TEMailMessageToInfo& to,
                      bool packFlag, bool deleteFlag, QWidget* parent = nullptr);
    ~TFrmCustomByEmail() override;

    Kind currentKind() const { return kind_; }
    // The tasks that a press of send makes now: the address and the comma text of its files.
    framework::TMailTasks BuildTasks();
    // Re-reads the file list (after a letter went, so sent files disappear).
    void refreshFiles();

    QTreeWidget* folderTree() const { return tree_; }
    QTableView* fileList() const { return list_; }
    QTableView* otherFolderView() const { return other_; }
    QLineEdit* recipientEdit() const { return addrTo_; }
    QLineEdit* copyEdit() const { return addrCopy_; }
    QLineEdit* subjectEdit() const { return subject_; }
    QPlainTextEdit* bodyEdit() const { return body_; }
    QCheckBox* packBox() const { return pack_; }
    QCheckBox* deleteBox() const { return delete_; }
    QPushButton* sendButton() const { return send_; }
    QPushButton* exitButton() const { return exit_; }
    QWidget* recipientBar() const { return recipientBar_; }
    QAction* selectAllAction() const { return actSelAll_; }
    QAction* unselectAllAction() const { return actUnSelAll_; }
    QAction* invertAction() const { return actInvert_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillTree();
    void addChildren(QTreeWidgetItem* parent, const QString& folder, int level);
    int kindOf(const QTreeWidgetItem* node) const;
    void nodeChosen(QTreeWidgetItem* node);
    void showFolder(const QString& folder, int kind);
    void setRecipient(const QString& text);
    void updateSendAction();
    void sendReports();
    void watchFolders();
    std::vector<std::string> GatherFiles() const;
    QString folderOf(const QTreeWidgetItem* node) const;

    QString root_;
    bool singleAddress_;
    framework::TSMTPConnectInfo& smtp_;
    framework::TEMailMessageComInfo& com_;
    framework::TEMailMessageToInfo& to_;
    Kind kind_ = Other;
    QString listFolder_;

    QLabel* path_;
    QTreeWidget* tree_;
    QStackedWidget* pages_;
    QWidget* recipientBar_;
    QLineEdit* addrTo_;
    QLineEdit* addrCopy_;
    QLineEdit* subject_;
    QTableView* list_;
    QFileSystemModel* listModel_;
    QPlainTextEdit* body_;
    QTableView* other_;
    QFileSystemModel* otherModel_;
    QCheckBox* pack_;
    QCheckBox* delete_;
    QPushButton* send_;
    QPushButton* exit_;
    QAction* actSelAll_;
    QAction* actUnSelAll_;
    QAction* actInvert_;
    QFileSystemWatcher* watcher_;
};

}  // namespace dialogkit
