#pragma once

#include "framework/TDlgBaseForm.h"

#include <QTemporaryDir>

#include <memory>
#include <string>

class QAction;
class QComboBox;
class QPlainTextEdit;
class QTableView;

namespace db {
class Session;
}

namespace pickerlib {

// The journal of acts handed to clients, by year: an act's stored file opened on the desktop,
// its comment edited, the act deleted (when allowed).
class TfmJournalAct : public framework::TDlgBaseForm {
public:
    explicit TfmJournalAct(const framework::FormArgs& args);

    void setCanDelete(bool on) { canDelete_ = on; }
    // The years that have acts, latest first.
    const std::vector<int>& years() const { return years_; }
    void showYear(int year);
    // The act's stored file written under its cleaned name into the dialog's private folder and
    // opened on the desktop. Throws core::Error for an empty or too long name, a kind of file
    // that is not a document, and a file that cannot be written or opened.
    void viewAct();
    void editComment();
    void deleteAct();
    // The journal of the shown year as a workbook, shown on the desktop.
    void journalOfYear();

protected:
    void SetTexts() override;
    void FormShow() override;

private:
    void loadYears();
    void updateActions();
    std::int64_t currentActId() const;

    bool canDelete_ = false;
    std::vector<int> years_;
    int year_ = 0;
    QComboBox* yearBox_ = nullptr;
    QTableView* grid_ = nullptr;
    QPlainTextEdit* comment_ = nullptr;
    QAction* actEditComment_ = nullptr;
    QAction* actDeleteAct_ = nullptr;
    QAction* actViewAct_ = nullptr;
    QAction* actJournalOfYear_ = nullptr;
    // Where opened acts are written; removed with the dialog.
    std::unique_ptr<QTemporaryDir> files_;
};

// The comment editor of an act: true when the new comment was saved. A comment the database
// refuses is shown as an error and nothing is saved.
bool EditActComment(db::Session* session, const std::string& schema, std::int64_t actId,
                    const std::string& comment);

}  // namespace pickerlib
