#pragma once

namespace db {
class Session;
}

namespace schema {

// The contents of the additional access rights for the seeded staff, clients and services:
// staff-to-client links (default ones too) over firms of every firm type, a private person and
// a client not in work; report roles with members and with reports of two services, among them
// the guarded report. Needs the seeded staff users; does not commit.
void seedAccessRights(db::Session& session);

}  // namespace schema
