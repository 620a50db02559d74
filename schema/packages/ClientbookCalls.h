#pragma once

// What the client reports' routines of one client over a period share: the client, its kind
// and the period (PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND) as parameters and as binds (:C,
// :W, :S, :E).

#include "schema/core/Routines.h"

#include <vector>

namespace schema::packages {

inline std::vector<db::ParamDef> clientPeriodParams() {
    return {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATEOFSTART", kDate),
            in("PDATEOFEND", kDate)};
}

inline db::Binds clientPeriodBinds(db::CallContext& c) {
    return {{"C", requireInt(c, "PID_CLIENT")},
            {"W", requireInt(c, "PWHO")},
            {"S", c.in("PDATEOFSTART")},
            {"E", c.in("PDATEOFEND")}};
}

}  // namespace schema::packages
