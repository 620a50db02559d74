#pragma once

#include "framework/TDlgBaseForm.h"

#include <memory>
#include <string>

class QLineEdit;
class QTableView;

namespace data {
class MemTable;
}

namespace tuneup {

// The Kazakh invoice's dispatch methods (`TfrmKZKHSendMode`): the list by name, added, renamed
// and deleted through PARAM_PACK in the dialog's own unit of work, stored when it closes.
class TfrmKZKHSendMode : public framework::TDlgBaseForm {
public:
    explicit TfrmKZKHSendMode(const framework::FormArgs& args);
    ~TfrmKZKHSendMode() override;

    // Fills the list and stands on the method `id`.
    void start(std::int64_t id);
    std::int64_t currentId() const;

protected:
    bool FormCloseQuery() override;

private:
    void refill(std::int64_t standOn);
    void updateButtons();

    std::unique_ptr<data::MemTable> rows_;
    QTableView* grid_ = nullptr;
    QWidget* update_ = nullptr;
    QWidget* delete_ = nullptr;
    std::int64_t startId_ = 0;
};

// The one-field dialog of a method's name (`TfrmKZKHSendModeWizard`): OK only with a name.
class TfrmKZKHSendModeWizard : public framework::TDlgBaseForm {
public:
    explicit TfrmKZKHSendModeWizard(const framework::FormArgs& args);
    QLineEdit* name() const { return name_; }

protected:
    bool FormCloseQuery() override;

private:
    QLineEdit* name_;
};

// The method chosen in the list that starts on `id`; 0 when cancelled. Whatever the dialog
// added, renamed or deleted is stored when it closes.
std::int64_t SelectSendMode(QWidget* owner, db::Session* session, const std::string& schema,
                            std::int64_t id);
// A new method's id, 0 when cancelled; EditSendMode renames one. Neither stores its change.
std::int64_t AddSendMode(QWidget* owner, db::Session* session, const std::string& schema);
void EditSendMode(QWidget* owner, db::Session* session, const std::string& schema, std::int64_t id,
                  const std::string& name);

}  // namespace tuneup
