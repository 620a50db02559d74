#pragma once

namespace db {
class Session;
}

namespace schema {

// The prepayment accounts of the seed, written down in schema/README.md ("Prepayment
// accounts"): services, accounts of the four types with and without a VAT invoice, payments in
// every state of attachment, client groups with their periods. Needs the clients, payments and
// users of the seed; does not commit.
void seedPrepayment(db::Session& session);

}  // namespace schema
