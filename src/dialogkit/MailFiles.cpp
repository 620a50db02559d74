/*
 * Reads the sending settings, words the log lines, tells final reply codes from the rest and
 * clears away the files of letters that have gone out. `SendFolderLock` keeps a second sender off
 * a folder while one works on it. For an accepted letter the order is `recordSentLetter`, then
 * `moveToTrash`, then `forgetSentLetter`; a record left by a broken run comes back through
 * `pendingSentLetters`. Clean-up failures are returned or passed over, whereas a record that
 * cannot be written throws, because the files must not move without it.
 */
#include "dialogkit/MailFiles.h"

#include "dialogkit/TDM_Zip.h"
#include "framework/DialogkitInt.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/DialogkitResources.h"
#include "textbank/TextFormat.h"

#include "core/Error.h"
#include "core/TextUtils.h"
#include "ini/LocalFolders.h"
#include "settings/LocalSettings.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace dialogkit {

namespace fs = std::filesystem;

MailSendSettings MailSendSettings::fromLocalSettings() {
    auto s = settings::LocalSettings::forCurrentProgram();
    MailSendSettings m;
    m.attemptsPerLetter = s.GetSendErrorCount();
    // 0 would make no attempt at all while the log says "unlimited": it means one try.
    if (m.attemptsPerLetter == 0) m.attemptsPerLetter = 1;
    // A pause of 0 or less is raised to 1 second. A negative attempt count, by contrast, passes
    // through unchanged and means no limit.
    m.pauseBetweenAttempts = std::max(1, s.GetSendErrorTimeOut());
    m.lettersPerSession = s.GetLettersCount();
    m.sessionInterval = s.GetSessionInterval();
    m.pack = s.GetToPack();
    m.recyClear = s.GetRecyClear();
    return m;
}

std::string letterLogLines(const framework::TEMailMessageToInfo& to, bool packed,
                           const std::string& archiveName, const TDM_Zip& zip,
                           int attemptsPerLetter) {
    namespace tb = textbank;
    const std::string items = tb::text(tb::rstr_msg_Items);
    std::string h = tb::text(tb::rstr_Address) + ": \t<" + to.to + ">\n";
    if (!to.copyTo.empty()) h += tb::text(tb::rstr_Copies) + ": \t<" + to.copyTo + ">\n";
    // The count comes from the split list but the names are shown as the raw comma text, so both
    // describe what was asked for, not what was found on disk.
    h += tb::text(tb::rstr_msg_AttachedFiles) + " " +
         std::to_string(core::CommaTextToList(to.attachments).size()) + " " + items + ": " +
         to.attachments;
    if (packed)
        h += "\n" + tb::text(tb::rstr_msg_FilesInArchive) + " \"" +
             fs::path(archiveName).filename().string() + "\": " + std::to_string(zip.fileCount()) +
             " " + items + ": " + zip.packedFiles();
    // Pads to three digits: 3 is logged as "003". The longest int takes 11 characters and the end
    // mark, so 16 bytes hold every value. The number is used only above 0; otherwise the "not
    // limited" text takes its place.
    char limit[16];
    std::snprintf(limit, sizeof limit, "%.3d", attemptsPerLetter);
    return h + "\n" +
           tb::format(tb::rstr_msg_MaxTryToSend,
                      {attemptsPerLetter > 0 ? std::string(limit) : tb::text(tb::rstr_notLimit)});
}

// 421 counts as final although it belongs to the temporary 4xx replies; 450 and 554 do not, and
// neither do 0 or negative codes.
bool isFinalRefusal(int replyCode) {
    return replyCode == 421 || (replyCode >= 550 && replyCode <= 553);
}

std::vector<std::string> moveToTrash(const std::vector<std::string>& files) {
    // Without the user's data folder Qt would put the trash below the current folder.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // When the data folder is missing and cannot be made, nothing is moved and every file that
    // still exists is returned as failed.
    const bool trashReady = !dataHome.isEmpty() && QDir().mkpath(dataHome);
    std::vector<std::string> failed;
    for (const auto& f : files) {
        std::error_code ec;
        // The error-code overload turns a failed lookup into false, so a missing file or a folder
        // is skipped without a throw and without being listed as failed.
        if (!fs::is_regular_file(f, ec)) continue;
        QFile file(QString::fromStdString(f));
        if (!trashReady || !file.moveToTrash()) failed.push_back(f);
    }
    return failed;
}

void removeEmptyFolders(const std::vector<std::string>& entries, const std::string& stopFolder) {
    fs::path stop = fs::path(stopFolder).lexically_normal();
    if (!stop.has_filename()) stop = stop.parent_path();  // "/send/" is "/send"
    // A set, so that a folder shared by many files is tried once.
    std::set<fs::path> folders;
    for (const auto& entry : entries)
        for (const auto& f : core::CommaTextToList(entry))
            folders.insert(fs::path(f).parent_path().lexically_normal());
    // Compares path text without resolving links. With "/send" as the stop, "/send/a" gives "a"
    // and is inside, "/send" gives "." and "/other" gives "../other", both outside; an empty
    // result means that the paths cannot be related.
    const auto inside = [&](const fs::path& folder) {
        const auto rel = folder.lexically_relative(stop);
        return !rel.empty() && *rel.begin() != ".." && rel != ".";
    };
    for (fs::path folder : folders) {
        // For "/send/a/b/x.txt" this removes "/send/a/b", then "/send/a", and ends at "/send". A
        // folder that still has content ends the climb, since its parents cannot be empty either.
        while (inside(folder)) {
            std::error_code ec;
            if (!fs::remove(folder, ec)) break;  // only an empty folder goes
            folder = folder.parent_path();
        }
    }
}

SendFolderLock::~SendFolderLock() {
    unlock();
}

bool SendFolderLock::tryLock(const std::string& folder) {
    // A repeated call must not open the folder again: a second descriptor has a lock of its own
    // and would be refused by the one already held here.
    if (fd_ >= 0) return true;
    // O_CLOEXEC keeps a program started by this process from inheriting the descriptor and holding
    // the lock after the sender has let go.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // Stored only once the lock is taken, so `fd_` >= 0 means "held" and `unlock` does nothing
    // after a refused or failed attempt.
    fd_ = fd;
    return true;
}

void SendFolderLock::unlock() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing lets the lock go
    fd_ = -1;
}

namespace {

fs::path sentLettersFolder() {
    return ini::LocalFolders::current().user / "MailSent";
}

}  // namespace

std::string recordSentLetter(const std::string& files) {
    static std::atomic<unsigned> counter{0};
    const fs::path folder = sentLettersFolder();
    // Errors in preparing the folder are not looked at here; a folder that cannot be used shows
    // when the record fails to open below.
    std::error_code ec;
    fs::create_directories(folder, ec);
    fs::permissions(folder, fs::perms::owner_all, ec);
    // Process id, time and counter together keep names apart between processes and between letters
    // recorded in the same clock tick.
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    const fs::path record = folder / (std::to_string(::getpid()) + "-" + std::to_string(now) + "-" +
                                      std::to_string(++counter) + ".txt");
    // Written beside and renamed into place once on disk: a record is whole or absent.
    QSaveFile out(QString::fromStdString(record.string()));
    if (!out.open(QIODevice::WriteOnly) || out.write(files.data(), qint64(files.size())) < 0 ||
        !out.commit())
        throw core::Error(core::ErrorCategory::File,
                          out.errorString().toStdString() + ": " + record.string(),
                          "recordSentLetter");
    return record.string();
}

// Forgetting a record that is already gone is no error, and a failed removal is not reported.
void forgetSentLetter(const std::string& record) {
    std::error_code ec;
    fs::remove(record, ec);
}

std::vector<SentLetterRecord> pendingSentLetters() {
    std::vector<SentLetterRecord> out;
    std::error_code ec;
    // If the folder does not exist yet, `ec` is set and the loop has nothing to visit, so the
    // result is empty.
    for (const auto& entry : fs::directory_iterator(sentLettersFolder(), ec)) {
        if (!entry.is_regular_file(ec) || entry.path().extension() != ".txt") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        out.push_back({entry.path().string(), {std::istreambuf_iterator<char>(in), {}}});
    }
    // Directory order is unspecified, so sorting makes the result repeatable. It compares text,
    // not age: "1000-..." comes before "999-...".
    std::sort(out.begin(), out.end(),
              [](const auto& a, const auto& b) { return a.record < b.record; });
    return out;
}

}  // namespace dialogkit
