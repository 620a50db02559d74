#include "schema/core/SessionLists.h"

#include "schema/core/Routines.h"
#include "schema/core/RowDeletes.h"

#include "db/DatabaseError.h"
#include "db/Session.h"
#include "db/SqlNames.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>

namespace schema {
namespace {

// The embedded server's mark of a living session: a lock of the open file on the byte at the
// session's id in a file beside the schema file. The kernel gives it back when the file closes or
// its process ends, however it ends, and it belongs to the open file, not to the process, so the
// sessions of one process tell each other apart as those of two processes do.
class EmbeddedMarks {
public:
    explicit EmbeddedMarks(const std::filesystem::path& file)
        : fd_(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {}
    ~EmbeddedMarks() { release(); }
    EmbeddedMarks(const EmbeddedMarks&) = delete;
    EmbeddedMarks& operator=(const EmbeddedMarks&) = delete;

    void hold(std::int64_t session) {
        struct flock lock = byteOf(session);
        if (fd_ >= 0) ::fcntl(fd_, F_OFD_SETLK, &lock);
    }
    // Whether a session holds its mark; true when the file cannot tell, so that nothing is
    // emptied on a guess.
    bool isHeld(std::int64_t session) const {
        if (fd_ < 0 || session < 0) return true;
        struct flock lock = byteOf(session);
        if (::fcntl(fd_, F_OFD_GETLK, &lock) != 0) return true;
        return lock.l_type != F_UNLCK;
    }
    void release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    static struct flock byteOf(std::int64_t session) {
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = off_t(session);
        lock.l_len = 1;
        return lock;
    }
    int fd_;
};

// The sessions with rows in a list, each found through the list's index led by SESSION_ID: one
// step per session, however many rows each keeps.
std::vector<std::int64_t> listedSessions(db::Session& s, const std::string& table) {
    const db::RowSet rows =
        s.fetch("WITH RECURSIVE LISTED(ID) AS (SELECT MIN(SESSION_ID) FROM " + table +
                " UNION ALL SELECT (SELECT MIN(L.SESSION_ID) FROM " + table +
                " L WHERE L.SESSION_ID > LISTED.ID) FROM LISTED WHERE LISTED.ID IS NOT NULL) "
                "SELECT ID FROM LISTED WHERE ID IS NOT NULL");
    std::vector<std::int64_t> ids;
    for (std::size_t i = 0; i < rows.size(); ++i) ids.push_back(rows.row(i)[0].toInt64());
    return ids;
}

// Empties the lists of the sessions that hold no mark. The embedded server lets one session at
// a time write, and a session may keep a change open while a person edits: the login does not
// wait for it, and a later login empties them.
void sweepEmbedded(db::Session& s, const std::vector<std::string>& lists,
                   const EmbeddedMarks& marks, std::int64_t own) {
    std::set<std::int64_t> ended;
    for (const std::string& table : lists)
        for (std::int64_t id : listedSessions(s, table))
            if (id != own && !marks.isHeld(id)) ended.insert(id);
    if (ended.empty()) return;
    db::Connection& c = s.connection();
    auto current = c.prepare("PRAGMA busy_timeout");
    const std::int64_t wait = current->step() ? current->value(0).toInt64() : 0;
    current.reset();
    c.executeScript("PRAGMA busy_timeout = 0");
    try {
        for (const std::string& table : lists)
            for (std::int64_t id : ended)
                s.execute("DELETE FROM " + table + " WHERE SESSION_ID = :SID", {{"SID", id}});
        s.commit();
    } catch (const db::DatabaseError&) {
        s.rollback();
    }
    c.executeScript("PRAGMA busy_timeout = " + std::to_string(wait));
}

}  // namespace

std::vector<std::string> sessionListTables(db::Session& session) {
    const db::RowSet tables = session.fetch(
        "SELECT OBJECT_NAME FROM ALL_OBJECTS WHERE OBJECT_TYPE = 'TABLE' AND OBJECT_NAME LIKE "
        "'X$%' ORDER BY OBJECT_NAME");
    std::vector<std::string> lists;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const std::string name = tables.row(i)[0].toString();
        if (!db::isIdentifier(name)) continue;
        if (db::columnIndexOf(session.describe("SELECT * FROM " + name), "SESSION_ID") >= 0)
            lists.push_back(name);
    }
    return lists;
}

void openSessionLists(db::Session& session) {
    const std::vector<std::string> lists = sessionListTables(session);
    std::shared_ptr<EmbeddedMarks> marks;
    if (session.dialect() == "sqlite") {
        std::filesystem::path file =
            db::Session::schemaFile({session.server(), {}, {}, session.schema()});
        marks = std::make_shared<EmbeddedMarks>(file.replace_extension(".sessions"));
        const std::int64_t own = currentSessionId(session);
        marks->hold(own);
        sweepEmbedded(session, lists, *marks, own);
    } else {
        // A schema older than the routine keeps its lists until it is brought up to date.
        try {
            session.execute("CALL OPEN_SESSION_LISTS()");
            session.commit();
        } catch (const db::DatabaseError&) {
            session.rollback();
        }
    }
    session.onDisconnect([lists, marks](db::Session& s) {
        // Pending work of a closing session is not kept. Its list rows go with it; the lists
        // are looked at first, so that a session without lists never waits for the write lock
        // another session may hold.
        s.rollback();
        const db::Binds sid{{"SID", currentSessionId(s)}};
        bool wrote = false;
        for (const std::string& table : lists) {
            const std::string where = " FROM " + table + " WHERE SESSION_ID = :SID";
            if (s.scalar("SELECT 1" + where + " LIMIT 1", sid).isNull()) continue;
            deleteRows(s, table, "SESSION_ID = :SID", sid);
            wrote = true;
        }
        if (wrote) s.commit();
        if (marks) marks->release();
    });
}

}  // namespace schema
