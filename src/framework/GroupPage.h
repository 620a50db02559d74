#pragma once

#include "framework/MarkedList.h"
#include "framework/framework_export.h"

#include "core/Variant.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace core {
class TDBItem;
class TDBItemList;
}  // namespace core
namespace data {
class DataSet;
}

namespace framework {

class QueryDataSet;
class TMainBaseForm;

// What the group dialog gives: the trimmed name, the description and (when the groups have
// one) the e-mail address.
struct GroupFields {
    std::string name;
    std::string description;
    std::string email;
};

// A page of named groups of a window's rows (cards, tags ...): the marked groups with the
// description of the current one, the members of the current group, and the upkeep of both by
// the service's rights 1 to 5 (add, change, delete a group; add members; remove one or all
// members). The module gives the routines; each action runs as one operation of the window,
// so it commits its own work and a refused call is undone and shown.
struct GroupPageSpec {
    ListSpec groups;      // a marked list of the groups (view alias V)
    const char* idField;  // the group's id (the members' too, unless memberGroupField)
    const char* nameField;
    const char* descriptionField;
    const char* emailField = nullptr;        // null: the groups have no e-mail address
    ListSpec members;                        // the members of every group
    const char* memberGroupField = nullptr;  // their group's id; null: idField
    const char* memberNameField;             // named in the removal question
    // Captions of the dialog and questions (%s: the group's name; the member's name first).
    const textbank::NamedText* addCaption;
    const textbank::NamedText* changeCaption;
    const textbank::NamedText* deleteQuestion;
    const textbank::NamedText* removeQuestion;
    const textbank::NamedText* removeAllQuestion;
    // The routines; `add` returns the new group's id, `pick` fills the members chosen to add
    // and says whether any was.
    std::function<core::Variant(const GroupFields&)> add;
    std::function<void(const core::Variant& id, const GroupFields&)> change;
    std::function<void(const core::Variant& id)> remove;
    std::function<bool(const core::Variant& id, core::TDBItemList& chosen)> pick;
    std::function<void(const core::Variant& id, const core::TDBItem& chosen)> addMember;
    std::function<void(const core::Variant& id, data::DataSet& member)> removeMember;
    std::function<void(const core::Variant& id)> removeAll;
};

class FRAMEWORK_EXPORT GroupPage {
public:
    // The lists' queries are the window's (CreateQuery); the page's widget is `page`'s content.
    GroupPage(TMainBaseForm& window, QueryDataSet& groups, QueryDataSet& members, QWidget* page,
              GroupPageSpec spec);
    ~GroupPage();
    GroupPage(const GroupPage&) = delete;
    GroupPage& operator=(const GroupPage&) = delete;

    MarkedList& groups() { return *groups_; }
    MarkedList& members() { return *members_; }
    const GroupPageSpec& spec() const { return spec_; }
    // Right 1 to 5, as the window's access procedures set them.
    void setRight(int right, bool on);
    void open();
    void applyTexts();
    // Narrows the members shown and reported (the window's own filters), values bound.
    void narrowMembers(const std::vector<std::string>& conditions,
                       const std::vector<std::pair<std::string, core::Variant>>& binds);
    bool hasMarkedGroups() const;
    // Enables the buttons by the rights and the lists' rows.
    void updateButtons();
    // Runs after an action read the lists again (the window's top panel).
    std::function<void()> onChanged;

private:
    void addGroup();
    void changeGroup();
    void deleteGroup();
    void addMembers();
    void removeMember();
    void removeAll();
    // The dialog filled with `fields`; false after Cancel.
    bool edit(const textbank::NamedText& caption, GroupFields& fields);
    // Reads the groups again on the group `id` (or the row of the same number), then the members.
    void showGroup(const core::Variant& id);
    core::Variant currentId() const;
    std::string currentText(const char* field) const;

    TMainBaseForm& window_;
    GroupPageSpec spec_;
    std::unique_ptr<MarkedList> groups_;
    std::unique_ptr<MarkedList> members_;
    QPlainTextEdit* description_;
    std::vector<std::pair<QPushButton*, const textbank::NamedText*>> buttons_;
    std::array<bool, 5> rights_ = {true, true, true, true, true};
};

}  // namespace framework
