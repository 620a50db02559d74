#pragma once

// The session's id lists that some general reports read instead of parameters
// (TEMPORARY_TABLES_PACK): the services, points of sale, currencies and cards chosen on a
// parameter page. Each filler clears its list and fills it in one transaction scope: a failure
// on the way leaves the previous list whole.

#include <string>

namespace core {
class TDBItemList;
}
namespace db {
class Package;
class Session;
}  // namespace db

namespace summarybook {

class TemporaryLists {
public:
    // What a choice of all becomes.
    enum class AllCase { EveryService, EveryPos, Empty };

    TemporaryLists(db::Session& session, db::Package& temporaryTables, std::string schema);

    // The one-id list of the package variable `list`: key element `element` of every chosen
    // item, or what a choice of all becomes. With `third`, each entry gets 0 as third value.
    void fillIds(const char* list, const core::TDBItemList& chosen, int element, AllCase all,
                 bool third = false);
    // The pair list of `list`: key elements 0 and 2 of every chosen item (issuer and point of
    // sale), or every point of sale for a choice of all, or none.
    void fillPairs(const char* list, const core::TDBItemList& chosen, AllCase all);
    // Every service, whatever was chosen.
    void fillEveryService(const char* list);

private:
    db::Session& session_;
    db::Package& temp_;
    std::string schema_;
};

}  // namespace summarybook
