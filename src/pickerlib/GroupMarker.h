#pragma once

#include "pickerlib/TablePicker.h"

#include "framework/DialogkitInt.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QStringList>

class QPlainTextEdit;

namespace pickerlib {

// A picker of groups with a grid of the current group's members below. As a marker it offers
// "Добавить", "Заменить" (marks are cleared first) and "Отменить"; in multiple choice its list
// gets the members of every marked group, in single choice the current group.
class GroupMarker : public TablePicker {
public:
    GroupMarker(const framework::FormArgs& args, PickerSpec groups, PickerSpec members,
                std::string groupKey, std::string memberLink);

    framework::QueryDataSet& members() const { return *members_; }
    QTableView* memberGrid() const { return memberGrid_; }
    // The item of the current member (multiple choice).
    void setMemberItem(std::function<std::unique_ptr<core::TDBItem>(data::DataSet&)> item) {
        memberItem_ = std::move(item);
    }
    // Shows "Заменить" between the two buttons, which become "Добавить" and "Отменить".
    void SetMarkMode(bool on);
    void hideReplace();
    bool replacePressed() const { return replace_; }
    // A read-only memo between the two grids that shows this field of the current group.
    void showDescription(const char* field);

protected:
    void AppendList(core::TDBItemList& list) override;
    void SetTexts() override;
    void showEvent(QShowEvent* event) override;

private:
    framework::QueryDataSet* members_ = nullptr;
    QTableView* memberGrid_ = nullptr;
    QPushButton* replaceBtn_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    std::function<std::unique_ptr<core::TDBItem>(data::DataSet&)> memberItem_;
    bool markMode_ = false;
    bool replace_ = false;
    const textbank::NamedText* memberHint_ = nullptr;
};

// What a marker does after its dialog: the rows of the caller's dataset to mark, found by
// `keyFields` with the values `keyOf` gives for each chosen item; the items not found are
// listed by `missingText`.
struct MarkPlan {
    std::string keyFields;
    std::function<std::vector<core::Variant>(const core::TDBItem&)> keyOf;
    std::function<std::string(const core::TDBItem&)> missingText;
    bool partialKey = false;
    // The list of rows not found: its caption, or (when empty) a first line.
    std::string missingCaption;
    std::string missingFirstLine;
};

// The common run of a marker: the dialog's GetList; after OK ("Заменить" clears every mark of
// `target` first) each chosen item's row is marked in `target`, with its controls off; the
// items not found are shown in Dialogkit's list window. The dialog's result.
bool runMarker(GroupMarker& dialog, data::DataSet& target, const MarkPlan& plan);
// Marks the rows of `target` found by the keys; returns the texts of the keys not found (each
// once).
void markFound(data::DataSet& target, const std::vector<core::TDBItem*>& items,
               const MarkPlan& plan, QStringList& missing);
void showMissing(const QStringList& missing, const MarkPlan& plan);
// A marker whose dialog collects numbers (cards or tags of the marked clients) rather than
// rows: after OK the numbers are marked in `target` by `plan`, with the wait window up while
// more than 100 are marked; `target` then stands on its first marked row.
bool runCollectingMarker(GroupMarker& dialog, data::DataSet& target, const MarkPlan& plan);

// The progress of collecting the members of a long list of marked clients: more than 50 clients
// show it, each client advances it with its caption, and Cancel there is a user break.
class CollectionProgress {
public:
    void begin(int count);
    void step(const std::string& caption);
    void end();

private:
    framework::InterfacePtr<framework::IProgress_001> progress_;
};

// The current row's "[ID] NAME".
std::string textIdCaption(data::DataSet& ds);

}  // namespace pickerlib
