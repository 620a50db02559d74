/*
 * Runs a page with groups on the left and the members of the current group on the right. The page
 * knows no statements of its own: each command takes the current group's key, asks the person
 * through a dialog or a question, hands the writing to a callback of the spec and then reloads
 * through showGroup. Button states follow from the rights and from which lists have rows, and are
 * worked out again after commands, scrolling and opening. The owner builds the page, applies the
 * texts, sets the rights and opens it.
 */
#include "framework/GroupPage.h"

#include "framework/FormCommands.h"
#include "framework/QueryDataSet.h"
#include "framework/TDlgBaseForm.h"
#include "framework/TMainBaseForm.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/QtText.h"

#include "core/MessageService.h"
#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "core/TextUtils.h"
#include "data/DataSetFunctions.h"
#include "data/Field.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace framework {

namespace {

using textbank::qs;

// The name caption must end in exactly one character that is not part of the name, here the colon:
// FormCloseQuery cuts off the last character to build its message, so "Name:" becomes "Name".
constexpr auto rstrGroupName = textbank::appText("rstrGroupName", "Название:", "Name:");
constexpr auto rstrGroupDescription =
    textbank::appText("rstrGroupDescription", "Описание:", "Description:");
constexpr auto rstrGroupEMail = textbank::appText("rstrGroupEMail", "Эл. адрес:", "E-mail:");
constexpr textbank::NamedText rstr_fmt_MustFillFieldName{
    "rstr_fmt_MustFillFieldName", textbank::TextKind::Application, "s",
    "Необходимо заполнить поле \"%s\"", "The field \"%s\" must be filled in"};
constexpr auto rstrAddGroupBtn =
    textbank::appText("rstrAddGroupBtn", "Добавить группу", "Add a group");
constexpr auto rstrChangeGroupBtn =
    textbank::appText("rstrChangeGroupBtn", "Изменить группу", "Change the group");
constexpr auto rstrDeleteGroupBtn =
    textbank::appText("rstrDeleteGroupBtn", "Удалить группу", "Delete the group");
constexpr auto rstrAddMembersBtn =
    textbank::appText("rstrAddMembersBtn", "Добавить в группу", "Add to the group");
constexpr auto rstrRemoveMemberBtn =
    textbank::appText("rstrRemoveMemberBtn", "Удалить из группы", "Remove from the group");
constexpr auto rstrRemoveAllBtn =
    textbank::appText("rstrRemoveAllBtn", "Удалить все из группы", "Remove all from the group");

constexpr int kNameLength = 40;
constexpr int kDescriptionLength = 100;

// The group dialog: a name (40 characters, required), a description (100) and, when the groups
// have one, an e-mail address. It writes nothing: the page calls the routine after OK.
class TGroupDialog : public TDlgBaseForm {
public:
    // The e-mail field and its label exist together or not at all. Without them both pointers are
    // null, and fill, fields and SetTexts test for that.
    TGroupDialog(const FormArgs& args, bool withEmail)
        : TDlgBaseForm(args),
          edName_(new QLineEdit(this)),
          mDesc_(new QPlainTextEdit(this)),
          edEMail_(withEmail ? new QLineEdit(this) : nullptr),
          nameLabel_(new QLabel(this)),
          descLabel_(new QLabel(this)),
          mailLabel_(withEmail ? new QLabel(this) : nullptr) {
        setObjectName("TGroupDialog");
        resize(420, 220);
        edName_->setObjectName("edName");
        edName_->setMaxLength(kNameLength);
        mDesc_->setObjectName("mDesc");
        mDesc_->setMaximumHeight(80);
        auto* form = new QFormLayout;
        form->addRow(nameLabel_, edName_);
        form->addRow(descLabel_, mDesc_);
        if (edEMail_) {
            edEMail_->setObjectName("edEMail");
            form->addRow(mailLabel_, edEMail_);
        }
        clientLayout()->addLayout(form);
        // What a person types keeps its own text.
        for (QWidget* w : {static_cast<QWidget*>(edName_), static_cast<QWidget*>(mDesc_)})
            ExcludeFromTranslation(w);
        if (edEMail_) ExcludeFromTranslation(edEMail_);
        // QPlainTextEdit has no length limit of its own, so the text is cut after each change.
        // Setting the shortened text emits textChanged again; that nested call finds 100
        // characters, does nothing, and the recursion ends.
        QObject::connect(mDesc_, &QPlainTextEdit::textChanged, this, [this] {
            const QString text = mDesc_->toPlainText();
            if (text.size() > kDescriptionLength)
                mDesc_->setPlainText(text.left(kDescriptionLength));
        });
    }

    void fill(const GroupFields& f) {
        edName_->setText(qs(f.name));
        mDesc_->setPlainText(qs(f.description));
        if (edEMail_) edEMail_->setText(qs(f.email));
    }
    // Name and e-mail lose their surrounding blanks, so a name of blanks alone counts as empty in
    // FormCloseQuery. The description is returned as typed.
    GroupFields fields() const {
        return {core::trim(edName_->text().toStdString()), mDesc_->toPlainText().toStdString(),
                edEMail_ ? core::trim(edEMail_->text().toStdString()) : std::string()};
    }

protected:
    void SetTexts() override {
        TDlgBaseForm::SetTexts();
        nameLabel_->setText(qs(rstrGroupName));
        descLabel_->setText(qs(rstrGroupDescription));
        if (mailLabel_) mailLabel_->setText(qs(rstrGroupEMail));
    }
    void FormShow() override {
        TDlgBaseForm::FormShow();
        edName_->setFocus();
    }
    // The base class may refuse first. After that only OK with an empty name keeps the dialog
    // open; closing it with another result needs no name, so a person can always cancel an empty
    // form.
    bool FormCloseQuery() override {
        if (!TDlgBaseForm::FormCloseQuery()) return false;
        if (modalResult() != kResultOk || !fields().name.empty()) return true;
        // The label's caption without its colon names the field.
        QString label = nameLabel_->text();
        label.chop(1);
        ShowMsg(textbank::format(rstr_fmt_MustFillFieldName, {label.toStdString()}), {},
                core::MessageKind::Confirmation);
        edName_->setFocus();
        return false;
    }

private:
    QLineEdit* edName_;
    QPlainTextEdit* mDesc_;
    QLineEdit* edEMail_;
    QLabel* nameLabel_;
    QLabel* descLabel_;
    QLabel* mailLabel_;
};

}  // namespace

// The spec is moved into spec_ first, and the lists are built from that stored copy; the parameter
// must not be read after the initialiser list.
GroupPage::GroupPage(TMainBaseForm& window, QueryDataSet& groups, QueryDataSet& members,
                     QWidget* page, GroupPageSpec spec)
    : window_(window), spec_(std::move(spec)) {
    groups_ = std::make_unique<MarkedList>(window, groups, spec_.groups);
    groups_->countLabel()->hide();
    groups_->grid()->setObjectName("GroupGrid");
    members_ = std::make_unique<MarkedList>(window, members, spec_.members);
    members_->countLabel()->hide();
    members_->grid()->setObjectName("MemberGrid");
    // Ties the members to the current group's key. When the members call the key by another name,
    // memberGroupField gives it; a null there means both sides use idField.
    members.setMasterSource(&groups, spec_.idField,
                            spec_.memberGroupField ? spec_.memberGroupField : spec_.idField);
    description_ = new QPlainTextEdit(page);
    description_->setObjectName("GroupDescription");
    description_->setReadOnly(true);
    description_->setMaximumHeight(60);

    auto* row = new QHBoxLayout(page);
    // Makes one row of buttons and records each with its caption in buttons_, where applyTexts and
    // updateButtons find it. Only the caption's address is kept, so captions must be objects that
    // outlive the page, as the constants used here do.
    auto buttonRow = [&](std::initializer_list<
                         std::tuple<const char*, const textbank::NamedText*, std::function<void()>>>
                             list) {
        auto* line = new QHBoxLayout;
        for (const auto& [name, caption, run] : list) {
            auto* b = new QPushButton(page);
            b->setObjectName(name);
            buttons_.emplace_back(b, caption);
            // A copy by name: a structured binding is not captured by clang 14.
            QObject::connect(b, &QPushButton::clicked, &window_, [this, b, run = run] {
                window_.runAction((window_.objectName() + "." + b->objectName()).toStdString(),
                                  run);
                // The command may have added the first row or removed the last one, so the states
                // are worked out again even when no scroll was reported.
                updateButtons();
            });
            line->addWidget(b);
        }
        line->addStretch(1);
        return line;
    };
    // The mark commands capture this pointer by value, since they run long after the constructor's
    // locals are gone.
    QTableView* groupGrid = groups_->grid();
    auto* left = new QVBoxLayout;
    left->addLayout(
        buttonRow({{"AddGroupBtn", &rstrAddGroupBtn, [this] { addGroup(); }},
                   {"ChangeGroupBtn", &rstrChangeGroupBtn, [this] { changeGroup(); }},
                   {"DeleteGroupBtn", &rstrDeleteGroupBtn, [this] { deleteGroup(); }}}));
    left->addLayout(buttonRow({{"MarkAllGroupsBtn", &textbank::rstrMarkAll,
                                [this, groupGrid] { window_.CheckAllInGrid(groupGrid); }},
                               {"UnmarkAllGroupsBtn", &textbank::rstrUnmarkAll,
                                [this, groupGrid] { window_.UnCheckAllInGrid(groupGrid); }},
                               {"InvertGroupsBtn", &textbank::rstrInvertMarks,
                                [this, groupGrid] { window_.InvertChecksInGrid(groupGrid); }}}));
    left->addWidget(groupGrid, 1);
    left->addWidget(description_);
    row->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(
        buttonRow({{"AddMembersBtn", &rstrAddMembersBtn, [this] { addMembers(); }},
                   {"RemoveMemberBtn", &rstrRemoveMemberBtn, [this] { removeMember(); }},
                   {"RemoveAllBtn", &rstrRemoveAllBtn, [this] { removeAll(); }}}));
    right->addWidget(members_->grid(), 1);
    row->addLayout(right, 1);

    // The dataset has a single afterScroll handler, so the one already set is kept and called
    // first; assigning without it would silence whatever was attached before.
    auto scrolled = groups.events().afterScroll;
    groups.events().afterScroll = [this, scrolled](data::DataSet& ds) {
        if (scrolled) scrolled(ds);
        // An empty or closed list clears the description, so that the text of a group that is gone
        // does not stay on the page.
        description_->setPlainText(hasRows(ds) ? qs(currentText(spec_.descriptionField))
                                               : QString());
        updateButtons();
    };
}

GroupPage::~GroupPage() = default;

// Rights are numbered from 1: 1 add, 2 change, 3 delete a group, 4 add members, 5 remove them.
// Number 1 is thus kept in rights_[0]; a number out of range changes no right.
void GroupPage::setRight(int right, bool on) {
    if (right >= 1 && right <= int(rights_.size())) rights_[std::size_t(right - 1)] = on;
    updateButtons();
}

// The groups open first, so that the members have a current group to follow.
void GroupPage::open() {
    groups_->open();
    members_->open();
    updateButtons();
}

void GroupPage::applyTexts() {
    groups_->applyTitles();
    members_->applyTitles();
    for (auto [button, caption] : buttons_) {
        button->setText(qs(*caption));
        window_.ExcludeFromTranslation(button);
    }
}

void GroupPage::narrowMembers(const std::vector<std::string>& conditions,
                              const std::vector<std::pair<std::string, core::Variant>>& binds) {
    members_->filterBy(conditions, binds);
}

// Reads the rows by index, so the current row stays where it is and no scroll handler runs. A
// closed list, or one without the RCHECK field, has no marked groups; a marked row holds "+".
bool GroupPage::hasMarkedGroups() const {
    const data::DataSet& q = groups_->query();
    if (!q.active()) return false;
    const data::Field* mark = q.findField("RCHECK");
    for (int row = 0; mark && row < q.recordCount(); ++row)
        if (q.valueAt(row, mark->index()).toString() == "+") return true;
    return false;
}

void GroupPage::updateButtons() {
    const bool groupRows = hasRows(groups_->query());
    const bool memberRows = hasRows(members_->query());
    // Buttons are matched by object name, so these names must stay equal to those given in the
    // constructor. With all rights on and a group without members, adding members is enabled while
    // both removal buttons, which share rights_[4], are disabled.
    const std::pair<const char*, bool> states[] = {
        {"AddGroupBtn", rights_[0]},
        {"ChangeGroupBtn", groupRows && rights_[1]},
        {"DeleteGroupBtn", groupRows && rights_[2]},
        {"AddMembersBtn", groupRows && rights_[3]},
        {"RemoveMemberBtn", groupRows && memberRows && rights_[4]},
        {"RemoveAllBtn", groupRows && memberRows && rights_[4]},
        {"MarkAllGroupsBtn", groupRows},
        {"UnmarkAllGroupsBtn", groupRows},
        {"InvertGroupsBtn", groupRows}};
    for (auto [name, on] : states)
        for (auto [button, caption] : buttons_)
            if (button->objectName() == QLatin1String(name)) button->setEnabled(on);
}

// A null value means there is no current group, and the commands that need one return on it
// without asking or writing anything.
core::Variant GroupPage::currentId() const {
    const data::DataSet& q = groups_->query();
    return hasRows(q) ? q.fieldByName(spec_.idField).value() : core::Variant();
}

// Gives an empty string for a null `field`, an unknown field, a list without rows or a null value.
// Callers can therefore pass optional names of the spec, such as emailField, without testing them.
std::string GroupPage::currentText(const char* field) const {
    const data::DataSet& q = groups_->query();
    const data::Field* f = field ? q.findField(field) : nullptr;
    return f && hasRows(q) && !f->value().isNull() ? f->asString() : std::string();
}

// `fields` fills the dialog and is overwritten only after OK, so a cancelled dialog leaves the
// caller's values as they were. The e-mail row appears only when the spec names an e-mail field.
bool GroupPage::edit(const textbank::NamedText& caption, GroupFields& fields) {
    std::unique_ptr<TGroupDialog> dialog(TDlgBaseForm::CreateDlg<TGroupDialog>(
        &window_, window_.GetSession(), window_.GetShema(), false, 0, spec_.emailField != nullptr));
    dialog->setWindowTitle(qs(caption));
    dialog->fill(fields);
    if (dialog->ShowModal() != TDlgBaseForm::kResultOk) return false;
    fields = dialog->fields();
    return true;
}

// Reloads both lists and puts the current row on the group `id`. With a null or vanished id the
// old row number decides: of five groups, deleting the third leaves row 3 of four current, while
// deleting the fifth makes 5 exceed 4 and selects the last row.
void GroupPage::showGroup(const core::Variant& id) {
    data::DataSet& q = groups_->query();
    // Read before the refresh, which may move the current row; 0 stands for a list that is not
    // open.
    const int row = q.active() ? q.recNo() : 0;
    {
        // The inner block ends the hold on the group grid before the members are reloaded, so the
        // grid follows only the final position and not the steps between.
        data::ControlsDisabled quiet(q);
        q.refresh();
        if (id.isNull() || !q.locate(spec_.idField, {id})) {
            // The row of the same number, or the last one when that row is gone.
            if (row > 0 && row <= q.recordCount())
                q.setRecNo(row);
            else
                q.last();
        }
    }
    // Refreshed explicitly because the group may be the same as before while its members have
    // changed.
    members_->query().refresh();
    if (onChanged) onChanged();
    // Set here as well as on scrolling, so that an edited description appears even if the current
    // row has not moved.
    description_->setPlainText(qs(currentText(spec_.descriptionField)));
}

void GroupPage::addGroup() {
    GroupFields fields;
    if (!edit(*spec_.addCaption, fields)) return;
    // The add callback returns the new group's key, by which showGroup finds the row wherever the
    // sort order has put it.
    showGroup(spec_.add(fields));
}

void GroupPage::changeGroup() {
    // The key is taken before the dialog opens, so the change goes to the group whose values were
    // shown even if the current row moves meanwhile.
    const core::Variant id = currentId();
    if (id.isNull()) return;
    GroupFields fields{currentText(spec_.nameField), currentText(spec_.descriptionField),
                       currentText(spec_.emailField)};
    if (!edit(*spec_.changeCaption, fields)) return;
    spec_.change(id, fields);
    showGroup(id);
}

void GroupPage::deleteGroup() {
    const core::Variant id = currentId();
    if (id.isNull()) return;
    if (!core::AskYesNo(textbank::format(*spec_.deleteQuestion, {currentText(spec_.nameField)}),
                        textbank::text(textbank::rstrConfirmation)))
        return;
    spec_.remove(id);
    // The key no longer exists, so a null one is passed and showGroup falls back on the row
    // number.
    showGroup({});
}

void GroupPage::addMembers() {
    const core::Variant id = currentId();
    if (id.isNull()) return;
    core::TDBItemList chosen;
    // A refused choice and an empty one both end here, without writing or reloading.
    if (!spec_.pick(id, chosen) || chosen.Count() == 0) return;
    // One call for each chosen item. An exception leaves the loop and skips the reload, and
    // runAction deals with it.
    for (const auto& item : chosen.items()) spec_.addMember(id, *item);
    showGroup(id);
}

void GroupPage::removeMember() {
    const core::Variant id = currentId();
    data::DataSet& member = members_->query();
    if (id.isNull() || !hasRows(member)) return;
    if (!core::AskYesNo(textbank::format(*spec_.removeQuestion,
                                         {member.fieldByName(spec_.memberNameField).asString(),
                                          currentText(spec_.nameField)}),
                        textbank::text(textbank::rstrConfirmation)))
        return;
    // The callback gets the dataset itself and reads the member from its current row, so it must
    // run before showGroup refreshes the list.
    spec_.removeMember(id, member);
    showGroup(id);
}

void GroupPage::removeAll() {
    const core::Variant id = currentId();
    // With no member row shown there is nothing to confirm, so the question is not asked. After
    // consent the callback receives the group's key alone, not the member rows.
    if (id.isNull() || !hasRows(members_->query())) return;
    if (!core::AskYesNo(textbank::format(*spec_.removeAllQuestion, {currentText(spec_.nameField)}),
                        textbank::text(textbank::rstrConfirmation)))
        return;
    spec_.removeAll(id);
    showGroup(id);
}

}  // namespace framework
