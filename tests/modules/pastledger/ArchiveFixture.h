#pragma once

// The archive reports' fixture: the archived month and the purses of schema/seed/ArchiveFixture.h,
// their figures written there.

#include "schema/seed/ArchiveFixture.h"

namespace archivetest {

using schema::kArchiveInsert;

inline void addArchivedMonth(db::Session& s) {
    schema::seedArchiveFixture(s);
}
inline void addPurseMonth(db::Session& s) {
    schema::seedArchivePurses(s);
}

}  // namespace archivetest
