#pragma once

#include "hostshell/PluginContract.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace host {
class ModuleLibrary;
}

namespace hostshell {

// One file "*.plg" of the plug-in folder: valid when it loaded and exports plgStart and
// plgStop. An invalid item is never called; its library (if it loaded) goes with the item.
class TPlgItem {
public:
    TPlgItem(const std::filesystem::path& folder, const std::string& fileName);
    ~TPlgItem();

    bool valid() const { return start_ && stop_; }
    const std::string& fileName() const { return fileName_; }
    // The record plgStart filled (before it: no menu, not for administrators, no caption).
    bool hasMenu() const { return hasMenu_; }
    bool sysdbaOnly() const { return sysdbaOnly_; }
    const std::string& caption() const { return caption_; }
    bool hasConfig() const { return config_ != nullptr; }

    void Start(const std::string& scheme, void* session);
    void Stop();
    void Config();

private:
    std::string fileName_;
    std::unique_ptr<host::ModuleLibrary> library_;
    TPlgStart start_ = nullptr;
    TPlgStop stop_ = nullptr;
    TPlgConfig config_ = nullptr;
    bool hasMenu_ = false;
    bool sysdbaOnly_ = false;
    std::string caption_;
};

// The plug-ins of one build of the user's configuration, in name order. Freeing the list stops
// every valid plug-in in order and then unloads them all.
class TPlgList {
public:
    // One item per file "*.plg" of `folder` (none when the folder is missing); loaded by bare
    // file name from that folder only, as modules are.
    static std::unique_ptr<TPlgList> LoadPlugins(const std::filesystem::path& folder);
    ~TPlgList();

    int Count() const { return int(items_.size()); }
    TPlgItem& Items(int index) const { return *items_.at(std::size_t(index)); }

    // The menu tag of item i and back: -2000000001 - i.
    static int tagOf(int index) { return -2000000001 - index; }
    static int indexOf(int tag) { return -tag - 2000000001; }

private:
    std::vector<std::unique_ptr<TPlgItem>> items_;
};

}  // namespace hostshell
