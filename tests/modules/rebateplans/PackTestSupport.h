#pragma once

// The package tests' fixture: the module's fixture seeded over the stand-in schema, and
// REBATEPLANS_PACK ready to call.
#include "StandInFixture.h"

#include "schema/seed/RebateplansFixture.h"

#include "db/Package.h"
#include "db/Session.h"

#include <cstdint>
#include <string>

namespace rebateplanstest {

class PackTest : public schematest::StandInTest {
protected:
    PackTest() { startFrom("rebateplans", &schema::seedRebateplansFixture); }
    void SetUp() override {
        StandInTest::SetUp();
        if (HasFatalFailure()) return;
        db::setShemaComponent(pack, schematest::kSchema);
    }
    std::int64_t count(const std::string& sql, const db::Binds& binds = {}) {
        return session_.scalar(sql, binds).toInt64();
    }
    db::Package pack{&session_, nullptr, "opRebateplans", "XXX.REBATEPLANS_PACK"};
};

}  // namespace rebateplanstest
