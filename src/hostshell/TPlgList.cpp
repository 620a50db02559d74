/*
 * Loads the plug-in modules of a folder and relays start, stop and configuration calls to their
 * exported functions. LoadPlugins builds one item per matching file; the item opens its module and
 * looks up the entry points, and Start later fetches its menu data. When the list is freed, every
 * Stop runs before the first module is unloaded.
 */
#include "hostshell/TPlgList.h"

#include "core/TextUtils.h"
#include "host/ModuleLibrary.h"

#include <algorithm>

namespace hostshell {

TPlgItem::TPlgItem(const std::filesystem::path& folder, const std::string& fileName)
    : fileName_(fileName) {
    try {
        library_ = host::ModuleLibrary::open(folder, fileName, {TESS_PLG_START, TESS_PLG_STOP});
    } catch (const std::exception&) {
        return;  // not a plug-in: the item stays invalid
    }
    start_ = library_->findEntry<TPlgStart>(TESS_PLG_START);
    stop_ = library_->findEntry<TPlgStop>(TESS_PLG_STOP);
    // Optional: without it the plug-in is still valid and Config does nothing.
    config_ = library_->findEntry<TPlgConfig>(TESS_PLG_CONFIG);
}

TPlgItem::~TPlgItem() {
    start_ = nullptr;
    stop_ = nullptr;
    config_ = nullptr;
}

void TPlgItem::Start(const std::string& scheme, void* session) {
    if (!valid()) return;
    // Zeroed first, so a field the plug-in leaves alone reads as false or as an empty caption.
    TPlgInfo info{};
    start_(&info, scheme.c_str(), session);
    hasMenu_ = info.HasMenu != 0;
    sysdbaOnly_ = info.SysdbaOnly != 0;
    caption_ = info.Caption ? info.Caption : "";
}

void TPlgItem::Stop() {
    if (valid()) stop_();
}

void TPlgItem::Config() {
    if (config_) config_();
}

std::unique_ptr<TPlgList> TPlgList::LoadPlugins(const std::filesystem::path& folder) {
    auto list = std::make_unique<TPlgList>();
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (core::sameText(entry.path().extension().string(), ".plg"))
            files.push_back(entry.path().filename().string());
    // Directory order is unspecified; item indexes, and so menu tags, follow this sort.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files)
        list->items_.push_back(std::make_unique<TPlgItem>(folder, file));
    return list;
}

TPlgList::~TPlgList() {
    for (auto& item : items_) item->Stop();
    items_.clear();
}

}  // namespace hostshell
