/*
 * Puts two marked lists side by side on a new tab, the groups and their members, each over a query
 * of the host window, and joins the members to the groups as detail to master. The constructor
 * only builds and links; reading waits until follow() finds the tab shown. From then on follow()
 * decides which dataset the window treats as current, and narrow() passes the clients' filters on
 * to the lists.
 */
#include "framework/ClientGroupTab.h"

#include "framework/ListPage.h"
#include "framework/QueryDataSet.h"
#include "framework/RowMarks.h"
#include "framework/TBaseForm.h"

#include "textbank/QtText.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>

namespace framework {

ClientGroupTab::ClientGroupTab(TBaseForm& window, QTabWidget& tabs, ClientGroupTabSpec spec)
    : window_(window), tabs_(tabs) {
    auto* tab = new QWidget;
    tab->setObjectName(QString::fromUtf8(spec.tabName));
    index_ = tabs_.addTab(tab, QString());
    auto* split = new QSplitter(tab);
    (new QVBoxLayout(tab))->addWidget(split);
    QueryDataSet* groups = window_.CreateQuery(spec.groupsQuery);
    QueryDataSet* members = window_.CreateQuery(spec.membersQuery);
    // The names go in before the specs are moved into the lists, because spec.groups and
    // spec.members are spent after that.
    spec.groups.queryName = spec.groupsQuery;
    spec.members.queryName = spec.membersQuery;
    groups_ = std::make_unique<MarkedList>(window_, *groups, std::move(spec.groups));
    members_ = std::make_unique<MarkedList>(window_, *members, std::move(spec.members));
    // The key fields pair up by position: a group with ID 7 and WHO 2 shows the members with
    // ID_GROUP 7 and WHO 2.
    members->setMasterSource(groups, "ID;WHO", "ID_GROUP;WHO");
    for (MarkedList* list : {groups_.get(), members_.get()}) {
        split->addWidget(list->grid());
        list->countLabel()->hide();
    }
    groups_->grid()->setObjectName(QString::fromUtf8(spec.groupsGrid));
    members_->grid()->setObjectName(QString::fromUtf8(spec.membersGrid));
}

ClientGroupTab::~ClientGroupTab() = default;

// Compares with the index taken once at addTab, so tabs before this one must not be inserted,
// removed or moved later.
bool ClientGroupTab::isCurrent() const {
    return tabs_.currentIndex() == index_;
}

void ClientGroupTab::narrow(int clientKind, const ListPage& clients) {
    groups_->filterBy({"V.WHO = :WHO"}, {{"WHO", clientKind}});
    std::vector<std::pair<std::string, core::Variant>> binds;
    // conditions() fills binds through its argument, so it needs a statement of its own: C++
    // leaves open the order in which arguments of one call are evaluated.
    const std::vector<std::string> conditions = clients.conditions(binds);
    members_->filterBy(conditions, binds);
}

bool ClientGroupTab::follow(data::DataSet& clients, int clientKind, const ListPage& page) {
    if (!isCurrent()) {
        window_.SetMasterQuery(nullptr);
        window_.SetCurrentDataSet(&clients);
        return false;
    }
    // Without a session the lists stay closed, yet the tab still becomes the window's current one;
    // the next call tries again. Narrowing comes before opening so that the first read is already
    // filtered.
    if (!groupsQuery().active() && window_.GetSessionQuietly()) {
        narrow(clientKind, page);
        groups_->open();
        members_->open();
    }
    window_.SetMasterQuery(&groupsQuery());
    window_.SetCurrentDataSet(&membersQuery());
    return true;
}

void ClientGroupTab::filterGroups(const std::string& filter) {
    groupsQuery().setFilter(filter);
    groupsQuery().setFiltered(!filter.empty());
}

// Reads by row number, so the current group, and the members that hang on it, stay where they are.
// A closed query or a missing mark field counts as nothing marked.
bool ClientGroupTab::hasMarkedGroups() const {
    const data::DataSet& groups = groupsQuery();
    if (!groups.active()) return false;
    const data::Field* mark = groups.findField(kRCheckField);
    for (int row = 0; mark && row < groups.recordCount(); ++row)
        if (groups.valueAt(row, mark->index()).toString() == "+") return true;
    return false;
}

void ClientGroupTab::applyTexts() {
    if (const textbank::NamedText* hint = groups_->spec().hint)
        tabs_.setTabText(index_, textbank::qs(*hint));
    for (MarkedList* list : {groups_.get(), members_.get()}) {
        list->applyTitles();
        window_.ExcludeFromTranslation(list->grid());
    }
}

}  // namespace framework
