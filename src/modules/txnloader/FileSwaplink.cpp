// The exchange library on packet files: a packet is chosen with the file dialog, read whole and
// only then written into the database through CHANGE_PACK; an outgoing packet is made through
// CHANGE_OUT_PACK and written beside its target before it is renamed into place.
#include "ExchangePacket.h"
#include "Swaplink.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TextUtils.h"
#include "data/DataSet.h"
#include "db/Package.h"
#include "db/RowSet.h"
#include "db/Session.h"
#include "widgets/FileDialogService.h"

#include <QString>

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace txnloader {
namespace {

// The package is created under the qualified name XXX.<name>, for example XXX.CHANGE_PACK, and is
// given the schema in a second step before it is handed out, so a caller does not get one without
// its schema set.
std::unique_ptr<db::Package> packageOf(db::Session* session, const std::string& schema,
                                       const char* name) {
    auto package =
        std::make_unique<db::Package>(session, nullptr, name, std::string("XXX.") + name);
    db::setShemaComponent(*package, schema);
    return package;
}

// An empty folder stays empty, so a name appended to it is a relative path and not one in the
// root; "out" becomes "out/" and "out/" stays as it is.
std::string folderWithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// Closing and opening makes the list read again under the parameters it already has. A null list,
// or one that is not open, is left alone.
void reopen(data::DataSet* list) {
    if (list && list->active()) {
        list->close();
        list->open();
    }
}

// A packet must be addressed to this installation's issuer and branch.
void requireAddressedTo(const Packet& packet, int issuer, int branch) {
    // Both numbers must match: a packet for the right issuer but another branch is refused as
    // well.
    if (packet.toIssuer != issuer || packet.toBranch != branch)
        throw core::Error(
            core::ErrorCategory::Input,
            core::Format("Файл обмена №%d адресован эмитенту %.4d, филиалу %.2d, а не "
                         "эмитенту %.4d, филиалу %.2d",
                         {packet.fileId, packet.toIssuer, packet.toBranch, issuer, branch},
                         core::FormatSettings::ruRU()));
}

// The setters only store what Execute checks against, so folder, mask, issuer and branch have to
// be set before it. The file number stays 0 until a packet has passed every check.
class FileSelect : public ISelFile {
public:
    void SetFolder(const std::string& folder) override { folder_ = folder; }
    // The kind is dropped: Execute applies the same issuer and branch check whatever is passed
    // here.
    void SetKind(int) override {}
    void SetMask(const std::string& mask) override { mask_ = mask; }
    void SetEmitent(int issuer) override { issuer_ = issuer; }
    void SetFilial(int branch) override { branch_ = branch; }

    bool Execute(std::string& fileName) override {
        // Only the first of the chosen files is used. When the dialog returns none, fileName and
        // the file number keep their earlier values.
        const QStringList chosen = widgets::FileDialogService::instance().openFiles(
            nullptr, QString::fromStdString(folder_));
        if (chosen.isEmpty()) return false;
        fileName = chosen.front().toStdString();
        // "*.dat": the file's extension must be the mask's.
        const std::string extension = std::filesystem::path(fileName).extension().string();
        // For "*.dat" the wanted extension is ".dat". A mask without an extension, such as "*" or
        // an empty one, turns this check off.
        const std::string wanted = std::filesystem::path(mask_).extension().string();
        if (!wanted.empty() && !core::sameText(extension, wanted))
            throw core::Error(core::ErrorCategory::Input,
                              "Файл " + fileName + " не является файлом обмена (" + mask_ + ")");
        // The packet is parsed to its end although only its header is used here, so a damaged file
        // is refused at the choice and not first at the load.
        const Packet packet = readPacketFile(fileName);
        requireAddressedTo(packet, issuer_, branch_);
        fileId_ = packet.fileId;
        return true;
    }
    std::int64_t GetFileID() const override { return fileId_; }

private:
    std::string folder_, mask_;
    int issuer_ = 0, branch_ = 0;
    std::int64_t fileId_ = 0;
};

// About this many bytes of records go to the database in one call.
constexpr std::size_t kBatchBytes = 64 * 1024;

// Load makes one pass: BEGIN_FILE_IN for the file, then for each item LOAD_ITEM, the record
// batches and END_ITEM. The packages belong to the loader, while the two data sets are borrowed
// from the window and may be null.
class FileLoader : public IBlkLoader {
public:
    FileLoader(db::Session* session, const std::string& schema)
        : pack_(packageOf(session, schema, "CHANGE_PACK")),
          paramPack_(packageOf(session, schema, "PARAM_PACK")) {}

    void SetRepeatAllowed(bool allowed) override { repeat_ = allowed; }
    void SetProgress(QWidget*) override {}
    void SetQueries(data::DataSet* items, data::DataSet* history) override {
        items_ = items;
        history_ = history;
    }

    void Load(const std::string& fileName) override {
        const Packet packet = readPacketFile(fileName);
        // The file is read again here: what was chosen may have been replaced since.
        const db::Params own = paramPack_->execProc("GET_MY_SERVER");
        // The addressee is compared with the issuer and branch the database reports, not with
        // those given to the file chooser. This comes before the first CHANGE_PACK call, so a
        // misaddressed packet is refused before loading begins.
        requireAddressedTo(packet, int(own.byName("PEMITENT").value.toInt64()),
                           int(own.byName("PFILIAL").value.toInt64()));
        // Only the last part of the path is passed as the name: "/in/a.dat" goes as "a.dat". The
        // repeat permission travels as 1 or 0.
        pack_->execProc("BEGIN_FILE_IN",
                        {packet.fileId, std::filesystem::path(fileName).filename().string(),
                         packet.sent, std::int64_t(packet.server), std::int64_t(repeat_ ? 1 : 0)});
        for (const PacketItem& item : packet.items) {
            // The returned id ties the batches and the closing END_ITEM to this item, so this call
            // has to come first.
            const core::Variant id = pack_->execFunc(
                "LOAD_ITEM", {packet.fileId, item.typeName, std::int64_t(item.records.size())});
            // The records go in batches of lines "<occurrence><TAB><record>" (a record holds
            // no line break), each batch one call.
            std::int64_t accepted = 0;
            // The keys are views into the strings of item.records, which stay unchanged for as
            // long as the map lives. The map is made anew for each item, so the counting starts
            // again there, but it runs on across the batches of one item.
            std::unordered_map<std::string_view, std::int64_t> seen;
            std::string batch;
            const auto send = [&] {
                // An item without records makes no LOAD_RECORDS call at all. The result of each
                // call is added up as the number of accepted records.
                if (!batch.empty())
                    accepted += pack_->execFunc("LOAD_RECORDS", {id, batch}).toInt64();
                batch.clear();
            };
            for (const std::string& record : item.records) {
                if (!batch.empty()) batch += '\n';
                // The counter starts at 0 and is raised before use, so the records A, B, A go as 1
                // A, 1 B, 2 A, and equal records stay distinguishable.
                batch += std::to_string(++seen[record]);
                batch += '\t';
                batch += record;
                // The size is tested after a whole line is added, so a record is not split between
                // calls and a batch may pass 65536 bytes by part of its last line.
                if (batch.size() >= kBatchBytes) send();
            }
            // Sends the lines left below the limit; END_ITEM needs the final accepted count.
            send();
            // Whatever was not accepted counts as refused: 10 records with 8 accepted are closed
            // with 8 and 2.
            pack_->execProc("END_ITEM",
                            {id, accepted, std::int64_t(item.records.size()) - accepted});
        }
        reopen(items_);
        reopen(history_);
    }

private:
    std::unique_ptr<db::Package> pack_;
    std::unique_ptr<db::Package> paramPack_;
    bool repeat_ = false;
    data::DataSet* items_ = nullptr;
    data::DataSet* history_ = nullptr;
};

// One column's value in a record line: dates as the packet writes them, the rest as text.
std::string fieldText(const core::Variant& value) {
    // A null becomes an empty field whose separator is still written, so the later columns keep
    // their positions.
    if (value.isNull()) return {};
    if (const core::DateTime* when = value.get<core::DateTime>())
        return core::FormatDateTime("dd.mm.yyyy hh:nn:ss", *when, core::FormatSettings::ruRU());
    // A semicolon separates the columns and a line break ends the record, so each of them inside a
    // value becomes a blank.
    std::string text = value.toString();
    for (char& c : text)
        if (c == '\r' || c == '\n' || c == ';') c = ' ';
    return text;
}

// BeginPacket and AddItem only collect; the database calls and the file writing happen in Execute.
// The server and the unload mode are read there too, so they must be set before it.
class FileExport : public IDataExport {
public:
    FileExport(db::Session* session, const std::string& schema)
        : pack_(packageOf(session, schema, "CHANGE_OUT_PACK")) {}

    void SetProgress(QWidget*) override {}
    void SetFolder(const std::string& folder) override { folder_ = folder; }
    void SetServer(int issuer, int branch) override {
        issuer_ = issuer;
        branch_ = branch;
    }
    void SetReunload(bool again) override { again_ = again; }
    int BeginPacket(const std::string& title, int, int server, int) override {
        packets_.push_back({title, server, {}});
        // Handles count from 1, the first packet getting 1, which AddItem turns back into index 0.
        // Execute empties the list, after which earlier handles no longer count.
        return int(packets_.size());
    }
    void AddItem(int packet, std::int64_t fileId, const std::string& typeName, int, int, int,
                 const std::string&) override {
        if (packet < 1 || packet > int(packets_.size()))
            throw core::InternalError("IDataExport.AddItem", "no packet " + std::to_string(packet));
        packets_[packet - 1].items.push_back({fileId, typeName});
    }

    std::vector<std::string> Execute() override {
        std::vector<std::string> written;
        for (const Begun& begun : packets_) written.push_back(write(begun));
        packets_.clear();
        return written;
    }

private:
    struct Item {
        std::int64_t fileId;
        std::string typeName;
    };
    struct Begun {
        std::string title;
        int server;
        std::vector<Item> items;
    };

    // A new unload makes its file and items in the database first; an unload again sends the
    // file its items name as it was made.
    std::string write(const Begun& begun) {
        // The addressee fields are not set and keep their default 0 0, which is the processing
        // centre.
        Packet packet;
        packet.fromIssuer = issuer_;
        packet.fromBranch = branch_;
        packet.server = begun.server;
        packet.title = begun.title;
        packet.sent = core::DateTime::now();
        if (again_) {
            // The first item's file number stands for the whole packet; without items it is 0 and
            // the unload is refused.
            packet.fileId = begun.items.empty() ? 0 : begun.items.front().fileId;
            if (packet.fileId <= 0)
                throw core::Error(core::ErrorCategory::Input, "Нет файла для повторной выгрузки");
        } else {
            packet.fileId =
                pack_
                    ->execFunc("NEW_FILE_OUT", {std::int64_t(issuer_), std::int64_t(branch_),
                                                std::int64_t(begun.server)})
                    .toInt64();
        }
        const std::string name = pack_->execFunc("GET_FILE_OUT_NAME", {packet.fileId}).toString();
        // The name comes from the database and becomes the last part of the path, so one that is
        // empty, names a folder or holds a slash is refused before it can point outside folder_.
        if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
            throw core::Error(core::ErrorCategory::Input,
                              "Нет исходящего файла обмена №" + std::to_string(packet.fileId));
        for (const Item& item : begun.items) {
            // A new item is registered before its records are asked for; on a repeated unload it
            // is already there and is only read.
            if (!again_) pack_->execFunc("ADD_ITEM_OUT", {packet.fileId, item.typeName});
            const db::RowSet rows =
                pack_->execCursor("GET_TRN_FOR_FILE", {packet.fileId, item.typeName}, "DATASET");
            PacketItem out{item.typeName, {}};
            for (std::size_t r = 0; r < rows.size(); ++r) {
                std::string line;
                const db::Row& row = rows.row(r);
                // The separator goes before each column but the first: the values 5, null and 7
                // give "5;;7".
                for (std::size_t c = 0; c < row.size(); ++c)
                    line += (c ? ";" : "") + fieldText(row[c]);
                out.records.push_back(std::move(line));
            }
            packet.items.push_back(std::move(out));
        }
        // The file stream does not create folders, so the target folder is made first. By now all
        // rows are in memory, so a failed query leaves no packet file.
        std::filesystem::create_directories(std::filesystem::path(folder_));
        const std::string fileName = folderWithSlash(folder_) + name;
        writePacketFile(fileName, packet);
        return fileName;
    }

    std::unique_ptr<db::Package> pack_;
    std::string folder_;
    int issuer_ = 0, branch_ = 0;
    bool again_ = false;
    std::vector<Begun> packets_;
};

}  // namespace

bool GetISelFile(const std::string& version, std::unique_ptr<ISelFile>& out) {
    if (version != kSwaplinkVersion) return false;
    out = std::make_unique<FileSelect>();
    return true;
}

bool GetIBlkLoader(const std::string& version, std::unique_ptr<IBlkLoader>& out,
                   db::Session* session, const std::string& schema, QWidget*) {
    if (version != kSwaplinkVersion) return false;
    out = std::make_unique<FileLoader>(session, schema);
    return true;
}

bool GetIDataExport(const std::string& version, std::unique_ptr<IDataExport>& out,
                    db::Session* session, const std::string& schema, QWidget*) {
    if (version != kSwaplinkVersion) return false;
    out = std::make_unique<FileExport>(session, schema);
    return true;
}

}  // namespace txnloader
