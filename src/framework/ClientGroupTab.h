#pragma once

#include "framework/MarkedList.h"
#include "framework/framework_export.h"

#include <memory>
#include <string>

class QTabWidget;

namespace data {
class DataSet;
}

namespace framework {

class ListPage;
class QueryDataSet;
class TBaseForm;

// What a client-group tab lists: the groups (a marked list over the client groups, with ID, WHO
// and NAME) and their members (with ID_GROUP and WHO), each query named as the stored marks key
// it; the tab's object name and the groups' grid's and the members' grid's.
struct ClientGroupTabSpec {
    const char* tabName;
    const char* groupsQuery;
    const char* membersQuery;
    ListSpec groups;
    ListSpec members;
    const char* groupsGrid = "DBGrid_Group";
    const char* membersGrid = "DBGrid_GroupItems";
};

// The client-group tab of a report window over clients: the marked groups of the kind of client
// the list shows, beside the members of the current group, read whole (a marked group reports
// every member). On the tab the members are the window's current dataset with the groups as
// their master; elsewhere the clients' list is, without a master.
//
//   groups_ = std::make_unique<framework::ClientGroupTab>(*this, *listTabs(), spec);
//   page().onFiltered = [this] { groups_->narrow(clientKind(), page()); };
//   FMasterDetail = groups_->follow(*OraQuery1(), clientKind(), page());  // the tab changed
class FRAMEWORK_EXPORT ClientGroupTab {
public:
    // Adds the tab, the groups and the members side by side, after the tabs of `tabs`.
    ClientGroupTab(TBaseForm& window, QTabWidget& tabs, ClientGroupTabSpec spec);
    ~ClientGroupTab();
    ClientGroupTab(const ClientGroupTab&) = delete;
    ClientGroupTab& operator=(const ClientGroupTab&) = delete;

    MarkedList& groups() { return *groups_; }
    MarkedList& members() { return *members_; }
    QueryDataSet& groupsQuery() const { return groups_->query(); }
    QueryDataSet& membersQuery() const { return members_->query(); }
    // The tab is the one shown.
    bool isCurrent() const;
    // The groups of the client kind (WHO) and their members under the client page's filters,
    // read again when open.
    void narrow(int clientKind, const ListPage& clients);
    // Makes the window's current dataset follow the tab shown: on it the members with the groups
    // as their master (both opened, narrowed, the first time), else `clients` alone. True on it.
    bool follow(data::DataSet& clients, int clientKind, const ListPage& page);
    // The window's mark filter on the groups ("RCHECK='+'" ...); empty: every group.
    void filterGroups(const std::string& filter);
    bool hasMarkedGroups() const;
    // Titles the tab (the groups' hint) and the lists' columns, and keeps the window's
    // translation pass off them.
    void applyTexts();

private:
    TBaseForm& window_;
    QTabWidget& tabs_;
    int index_;
    std::unique_ptr<MarkedList> groups_;
    std::unique_ptr<MarkedList> members_;
};

}  // namespace framework
