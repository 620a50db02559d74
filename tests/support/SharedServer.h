#pragma once

// A seeded server made once and copied by the tests of every program (TestServer.h).

#include <filesystem>
#include <functional>
#include <string>

namespace testserver {

// A server that `make` fills once, on a fresh server it is given, for the tests of every program
// to copy (copyServer): a folder in `folder` on the embedded server, kept for later runs; a
// database of the cluster on PostgreSQL, kept while the cluster runs. `key` names what `make`
// makes: another key makes it anew (and drops the folders of other keys). Whoever asks while it
// is being made waits for it. A copy of it on PostgreSQL finds the cluster's memberships in the
// server's group roles as they were when it was made: roles outlive a test's database.
// `make` starts from a copy of `start.server` (the schema `start.schema` of a shared server)
// when it is given.
struct SharedStart {
    std::string server;
    std::string schema;
};
std::string sharedServer(const std::filesystem::path& folder, const std::string& key,
                         const std::function<void(const std::string& server)>& make,
                         const SharedStart& start = {});

}  // namespace testserver
