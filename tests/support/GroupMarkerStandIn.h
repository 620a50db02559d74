#pragma once

// Pickerlib's marker by client group replaced, while this lives, by a stand-in: the user picks
// the groups that hold the clients `ids`, and the marker marks them in the window's list. The
// client kinds the window asked for are kept in order.
//
//   GroupMarkerStandIn marker({905});
//   click(window, "btnSelClientByGroup");
//   EXPECT_EQ(marker.kinds, std::vector<int>{1});

#include "framework/LibraryBinding.h"
#include "framework/RowMarks.h"

#include "data/DataSet.h"
#include "data/Field.h"

#include "core/Variant.h"

#include <cstdint>
#include <vector>

namespace db {
class Session;
}

class GroupMarkerStandIn {
public:
    explicit GroupMarkerStandIn(std::vector<std::int64_t> ids) : ids_(std::move(ids)) {
        current() = this;
        framework::Pickerlib().standIn("GetSelClientByGroup", reinterpret_cast<void*>(&mark));
    }
    ~GroupMarkerStandIn() {
        framework::Pickerlib().standIn("GetSelClientByGroup", nullptr);
        current() = nullptr;
    }
    GroupMarkerStandIn(const GroupMarkerStandIn&) = delete;
    GroupMarkerStandIn& operator=(const GroupMarkerStandIn&) = delete;

    std::vector<int> kinds;

    // The ids of the rows marked in a list.
    static std::vector<std::int64_t> marked(data::DataSet& rows) {
        std::vector<std::int64_t> ids;
        const int mark = rows.fieldByName(framework::kRCheckField).index();
        const int id = rows.fieldByName("ID").index();
        for (int r = 0; r < rows.recordCount(); ++r)
            if (rows.valueAt(r, mark).toString() == "+")
                ids.push_back(rows.valueAt(r, id).toInt64());
        return ids;
    }

private:
    static GroupMarkerStandIn*& current() {
        static GroupMarkerStandIn* marker = nullptr;
        return marker;
    }
    static bool mark(db::Session*, const char*, data::DataSet* clients, std::int32_t kind) {
        GroupMarkerStandIn* self = current();
        self->kinds.push_back(kind);
        for (std::int64_t id : self->ids_)
            if (clients->locate("ID", {core::Variant(id)}))
                framework::SetCheckFldValue(&clients->fieldByName(framework::kRCheckField), true);
        return true;
    }

    std::vector<std::int64_t> ids_;
};
