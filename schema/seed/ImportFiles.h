#pragma once

#include "schema/schema_export.h"

#include <filesystem>

namespace db {
class Session;
}

namespace schema {

// The demo database's files to import, written into `folder` from its data: goods checks
// ("checks.XML": one that matches the network's first sale, one whose goods line has a price
// that is no number, one paid with a card nobody has), a damaged goods-check file, a batch whose
// second file is damaged ("batch-1.XML", "batch-2.XML"), a goods base file ("goods.xml") and an
// exchange packet to this installation ("<issuer><branch>_000001.dat": a sale of a known card,
// one of a card nobody has, and a card). The services of the sales used take part in the
// goods-check import (SERVICE.ZQK 1, committed).
SCHEMA_EXPORT void writeImportFiles(db::Session& session, const std::filesystem::path& folder);

}  // namespace schema
