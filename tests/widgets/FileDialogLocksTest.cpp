// A file dialog shown on the folder of the embedded database (where a person may well look for
// the files to import) leaves the session's locks on the database's files in place. A lock of
// SQLite is a POSIX lock of the process: any descriptor of the file closed elsewhere in the
// process drops it, and another program's reader may then remove the session's write-ahead log.
#include "StandInFixture.h"
#include "WidgetTestSupport.h"

#include "widgets/FileDialogService.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// The locks this process holds on the files of `folder`, as the kernel lists them.
int locksOnFilesOf(const std::filesystem::path& folder) {
    std::set<unsigned long> inodes;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        struct stat st {};
        if (::stat(entry.path().c_str(), &st) == 0) inodes.insert(st.st_ino);
    }
    std::ifstream locks("/proc/locks");
    int held = 0;
    for (std::string line; std::getline(locks, line);) {
        // "1: POSIX  ADVISORY  READ 1234 fd:01:5678 128 128"
        std::istringstream fields(line);
        std::string number, kind, mode, access, pid, device;
        fields >> number >> kind >> mode >> access >> pid >> device;
        if (kind == "->") continue;  // a waiter
        if (pid != std::to_string(::getpid())) continue;
        const std::size_t colon = device.rfind(':');
        if (colon != std::string::npos && inodes.count(std::stoul(device.substr(colon + 1))))
            ++held;
    }
    return held;
}

class FileDialogLocks : public schematest::StandInTest {};

TEST_F(FileDialogLocks, ListingTheDatabasesFolderKeepsTheSessionsLocks) {
    session_.scalar("SELECT COUNT(*) FROM SYSUSER");
    const std::filesystem::path checks = server_ / "CHECKS.XML";
    std::ofstream(checks) << "<CHECKS/>";
    const int before = locksOnFilesOf(server_);
    ASSERT_GT(before, 0) << "the session holds its database's locks";

    widgets::FileDialogService::setInstance(nullptr);
    int whileShown = -1;
    widgets::test::whenShown<QFileDialog>([&](QFileDialog& dialog) {
        // Every file listed with its icon and type, as a person sees the folder.
        auto* model = dialog.findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        const QModelIndex root = model->index(QString::fromStdString(server_.string()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount(root) >= 3; }, 10000));
        for (int r = 0; r < model->rowCount(root); ++r) {
            model->fileIcon(model->index(r, 0, root));
            model->type(model->index(r, 0, root));
        }
        QTest::qWait(200);
        whileShown = locksOnFilesOf(server_);
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        QTest::keyClicks(name, "CHECKS.XML");
        QTest::keyClick(name, Qt::Key_Return);
    });
    const QStringList chosen = widgets::FileDialogService::instance().openFiles(
        nullptr, QString::fromStdString(server_.string()));
    EXPECT_EQ(chosen, QStringList{QString::fromStdString(checks.string())});
    EXPECT_EQ(whileShown, before);
    EXPECT_EQ(locksOnFilesOf(server_), before);
}

}  // namespace
