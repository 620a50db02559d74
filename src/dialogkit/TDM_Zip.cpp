/*
 * Packs a list of files into a zip archive, then reads the finished archive back to learn the
 * number and names of its entries. PackFiles stores the archive name and base folder first,
 * because the two readers it calls after the packing work from those members. A failed packing
 * becomes core::Error, while an archive that cannot be read afterwards gives -1 or an empty list.
 */
#include "dialogkit/TDM_Zip.h"

#include "core/Error.h"
#include "core/MessageService.h"
#include "core/TextUtils.h"
#include "textbank/ComLanguages.h"
#include "textbank/DialogkitResources.h"
#include "zip/ZipPacker.h"

#include <QCoreApplication>
#include <QThread>

#include <filesystem>

namespace dialogkit {

namespace tb = textbank;
namespace fs = std::filesystem;

bool TDM_Zip::PackFiles(const std::string& BaseDir, const std::vector<std::string>& Files,
                        const std::string& ArchiveName) {
    archiveName_ = ArchiveName;
    baseDir_ = BaseDir;
    std::vector<fs::path> files(Files.begin(), Files.end());
    try {
        zipfile::packFiles(BaseDir, files, ArchiveName);
    } catch (const zipfile::ZipError& e) {
        const auto& what = e.stage() == zipfile::ZipStage::Test
                               ? tb::rstr_msg_ErrorWhileTestOpenArchive
                               : tb::rstr_msg_ErrorWhileCreateOutArchFile;
        throw core::Error(core::ErrorCategory::File,
                          tb::text(what) + " \"" + ArchiveName + "\"\n" + e.text(),
                          "TDM_Zip.PackFiles");
    }
    fileCount_ = GetPackedFileCount();
    packedFiles_ = GetPackedFiles();
    return true;
}

// The warning box of a vanished archive; from the sender's worker it is shown on the
// user-interface thread, which the worker waits for.
void TDM_Zip::warnMissing(const textbank::NamedText& what) {
    const std::string text =
        tb::format(tb::rstr_fmtmsg_FileNotExistOrDeleted, {archiveName_}) + "\n" + tb::text(what);
    const std::string caption = tb::text(tb::rstr_msg_ConversionToRemoteArchive);
    // The closure holds both texts by reference and relies on the blocking call to keep this frame
    // alive until the box is closed. On the user-interface thread itself a blocking call would
    // deadlock, hence the direct show there.
    auto show = [&] { core::ShowMessageBoxEx(text, caption, 0); };
    if (!qApp || QThread::currentThread() == qApp->thread())
        show();
    else
        QMetaObject::invokeMethod(qApp, show, Qt::BlockingQueuedConnection);
}

int TDM_Zip::GetPackedFileCount() {
    std::error_code ec;
    // The error_code form does not throw; a path that cannot be checked counts as missing.
    if (fs::exists(archiveName_, ec)) {
        try {
            return int(zipfile::listEntries(archiveName_).size());
        } catch (const zipfile::ZipError&) {
            return -1;
        }
    }
    warnMissing(tb::rstr_msg_NoDefineCountPackedFiles);
    return -1;
}

std::string TDM_Zip::GetPackedFiles() {
    std::error_code ec;
    if (!fs::exists(archiveName_, ec)) {
        warnMissing(tb::rstr_msg_NoDefinePackedFiles);
        return {};
    }
    std::vector<std::string> names;
    try {
        // On a POSIX system the base /out and the entry a/b.txt give /out/a/b.txt.
        for (const auto& entry : zipfile::listEntries(archiveName_))
            if (!entry.isFolder) names.push_back((fs::path(baseDir_) / entry.name).string());
    } catch (const zipfile::ZipError&) {
        return {};
    }
    return core::ListToCommaText(names);
}

}  // namespace dialogkit
