#pragma once

// What the routines of the card-holder groups (staff cards, operator cards) check: a group's
// name and that an id is a group of the holders' kind (CARD_GROUP.HOLDER_KIND).

#include "schema/core/Routines.h"

#include "core/TextUtils.h"

#include <string>

namespace schema::packages {

// The parameter's name, trimmed: not empty, at most 40 characters; refused otherwise.
inline std::string holderGroupName(db::CallContext& c, std::string_view param) {
    const std::string name = core::trim(textOf(c, param));
    if (name.empty()) raiseApplicationError(c.session(), 20301, "The card group needs a name");
    if (core::characterCount(name) > 40)
        raiseApplicationError(c.session(), 20302,
                              "The card group's name is longer than 40 characters");
    return name;
}

// The parameter's id when it is a group of the holders' kind; refused otherwise.
inline std::int64_t holderGroup(db::CallContext& c, std::string_view param, int kind) {
    const std::int64_t id = requireInt(c, param);
    if (c.session()
            .scalar("SELECT COUNT(*) FROM CARD_GROUP WHERE ID = :ID AND HOLDER_KIND = :K",
                    {{"ID", id}, {"K", kind}})
            .toInt64() == 0)
        raiseApplicationError(c.session(), 20303, "No card group " + std::to_string(id));
    return id;
}

}  // namespace schema::packages
