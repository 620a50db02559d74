/*
 * Drives a tabbed window where the current tab decides which list is reported and which list above
 * it takes the marks. The entries of tabs_ run parallel to the pages of the tab widget, and
 * tabChanged hands the matching data sets to the base window. For a report, GetReportSource copies
 * the chosen rows into a fresh table, each with the group that brought it. setSubjects must come
 * before that, since its fields shape the table.
 */
#include "HolderWindow.h"

#include "framework/ModuleContext.h"
#include "framework/QueryDataSet.h"

#include "textbank/ComLanguages.h"
#include "textbank/QtText.h"

#include "data/DataSetFunctions.h"
#include "data/Field.h"

#include <QTabWidget>
#include <QTableView>

#include <set>

namespace cardholders {

HolderWindow::HolderWindow(const framework::FormArgs& args, QSize designedSize,
                           framework::ListSpec holders, const textbank::NamedText* firstTab,
                           const textbank::NamedText* none)
    : ReportWindow(args, designedSize, std::move(holders)), none_(none) {
    // Entry 0 stands for the list page. Later tabs push one entry and add one page each, so an
    // index in tabs_ is also the page's index in the widget.
    tabs_.push_back({firstTab, OraQuery1(), nullptr});
    listTabs()->setObjectName("PageControl1");
    QObject::connect(listTabs(), &QTabWidget::currentChanged, this, [this](int tab) {
        runAction(objectName().toStdString() + ".PageControl1Change",
                  [this, tab] { tabChanged(tab); });
    });
}

HolderWindow::~HolderWindow() = default;

std::string HolderWindow::moduleFolder() const {
    return module() ? module()->folder() : std::string();
}

QWidget* HolderWindow::addTab(const textbank::NamedText* caption, data::DataSet* current,
                              framework::QueryDataSet* master) {
    auto* page = new QWidget;
    tabs_.push_back({caption, current, master});
    listTabs()->addTab(page, QString());
    return page;
}

void HolderWindow::addGroupTab(const textbank::NamedText* caption, framework::GroupPageSpec spec) {
    framework::QueryDataSet* groupList = CreateQuery("oqGroup");
    framework::QueryDataSet* members = CreateQuery("oqGroupItem");
    QWidget* page = addTab(caption, members, groupList);
    // addTab has just pushed this tab, so its index is the size less one: a third tab makes the
    // size 3 and the index 2.
    groupTab_ = int(tabs_.size()) - 1;
    groups_ =
        std::make_unique<framework::GroupPage>(*this, *groupList, *members, page, std::move(spec));
    groups_->onChanged = [this] { UpdateTopPanel(); };
}

// groupTab_ stays -1 in a window without groups. Callers rely on this: once it returns true they
// use groups_ without a null check.
bool HolderWindow::onGroupTab() const {
    return groupTab_ >= 0 && tab_ == groupTab_;
}

void HolderWindow::setSubjects(std::vector<SubjectField> fields, bool unique) {
    subjectFields_ = std::move(fields);
    uniqueSubjects_ = unique;
}

void HolderWindow::FillFuncAccessList() {
    // Rights 1 to 5 keep the groups, in the order of the service's rights; no button of the
    // list page takes one.
    for (int right = 1; right <= 5; ++right)
        AddAccessProc([this, right](bool on) {
            // groups_ is looked up when the right arrives, not when the handler is registered, so
            // the groups' tab may be added in between or not exist.
            if (groups_) groups_->setRight(right, on);
        });
}

void HolderWindow::AfterCreateForm() {
    ReportWindow::AfterCreateForm();
    if (!GetSessionQuietly()) return;
    if (groups_) groups_->open();
    tabChanged(0);
}

void HolderWindow::SetTexts() {
    ReportWindow::SetTexts();
    for (std::size_t t = 0; t < tabs_.size(); ++t)
        listTabs()->setTabText(int(t), textbank::qs(*tabs_[t].caption));
    if (groups_) groups_->applyTexts();
}

void HolderWindow::FormShow() {
    ReportWindow::FormShow();
    tabChanged(tab_);
}

void HolderWindow::tabChanged(int tab) {
    // Qt reports index -1 when no page is current; that and an index without an entry leave the
    // last tab in force.
    if (tab < 0 || tab >= int(tabs_.size())) return;
    // Set before the calls below, because HasMarkedRecords reads it through onGroupTab.
    tab_ = tab;
    // The master list above the reported one takes the marks on the groups' tab.
    SetMasterQuery(tab == groupTab_ ? tabs_[std::size_t(tab)].master : nullptr);
    SetCurrentDataSet(tabs_[std::size_t(tab)].current);
    if (groups_) groups_->updateButtons();
    UpdateTopPanel();
}

bool HolderWindow::HasMarkedRecords() {
    return onGroupTab() ? groups_->hasMarkedGroups() : ReportWindow::HasMarkedRecords();
}

std::string HolderWindow::GetEmptyCaption() {
    return "< " + textbank::text(*none_) + " >";
}

void HolderWindow::addSubject(data::DataSet& row, const core::Variant& group,
                              const std::string& name) {
    // The first subject field is the key. A card in groups 5 and 7 is listed once, under whichever
    // group is walked first; rows with a null key are added each time.
    if (uniqueSubjects_ && !subjectFields_.empty()) {
        const core::Variant key = row.fieldByName(subjectFields_.front().name).value();
        if (!key.isNull() && subjects_->locate(subjectFields_.front().name, {key})) return;
    }
    // Every subject is a marked row of the table: the report takes them all.
    std::vector<core::Variant> values(subjectFields_.size() + 3);
    // The order must match the fields GetReportSource declares. With two subject fields there are
    // five values: the mark at 0, the fields at 1 and 2, the group's number at 3 and its name at
    // 4.
    values[0] = std::string("+");
    for (std::size_t i = 0; i < subjectFields_.size(); ++i)
        values[i + 1] = row.fieldByName(subjectFields_[i].name).value();
    values[subjectFields_.size() + 1] = group.isNull() ? 0.0 : group.toDouble();
    values[subjectFields_.size() + 2] = name;
    subjects_->appendRecord(values);
}

data::DataSet* HolderWindow::GetReportSource(data::DataSet* dataSet, bool allRecords) {
    // The window owns this table, so the pointer returned below is good until the next call
    // replaces it.
    subjects_ = std::make_unique<data::MemTable>();
    subjects_->setName("DS_TempReport");
    subjects_->addFieldDef({"RCHECK", data::FieldType::String, 1});
    for (const SubjectField& f : subjectFields_) subjects_->addFieldDef({f.name, f.type, f.size});
    subjects_->addFieldDef({"ID_GROUP", data::FieldType::Float});
    subjects_->addFieldDef({"GROUP_NAME", data::FieldType::String, 255});
    subjects_->open();
    const bool byGroups = onGroupTab();
    const framework::GroupPageSpec* spec = byGroups ? &groups_->spec() : nullptr;
    data::DataSet* master = byGroups ? &groups_->groups().query() : nullptr;
    auto group = [&]() -> core::Variant {
        return master ? master->fieldByName(spec->idField).value() : core::Variant();
    };
    auto groupName = [&]() -> std::string {
        return master ? master->fieldByName(spec->nameField).asString() : std::string();
    };
    if (byGroups && allRecords) {
        // The members of every group the run takes, each group's as its list shows them.
        data::DataSet& members = groups_->members().query();
        data::CursorKeeper keepGroup(*master);
        // Members are read afresh after each move of the group cursor, which relies on their list
        // following the current group.
        for (master->first(); !master->eof(); master->next()) {
            data::CursorKeeper keepMember(members);
            for (members.first(); !members.eof(); members.next())
                addSubject(members, group(), groupName());
        }
    } else if (dataSet && dataSet->active() && !dataSet->isEmpty()) {
        if (allRecords) {
            data::CursorKeeper keep(*dataSet);
            for (dataSet->first(); !dataSet->eof(); dataSet->next())
                addSubject(*dataSet, group(), groupName());
        } else {
            // On the groups' tab a single member still carries the group under the master's
            // cursor.
            addSubject(*dataSet, group(), groupName());
        }
    }
    subjects_->first();
    return subjects_.get();
}

}  // namespace cardholders
