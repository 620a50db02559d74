#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace data {
class DataSet;
}
namespace db {
class Session;
}

// The exchange library's three interfaces, as the exchange window calls them: choosing an
// incoming packet file, loading it into the database, and writing an outgoing packet. Each is
// asked for one operation and let go after it. The implementation here works on packet files
// (ExchangePacket.h) and the schema's CHANGE_PACK and CHANGE_OUT_PACK.
namespace txnloader {

// The version text every request names; another version is not supported.
constexpr const char* kSwaplinkVersion = "1.0.0";

// Chooses an incoming packet file in a folder and tells its file number.
class ISelFile {
public:
    virtual ~ISelFile() = default;
    virtual void SetFolder(const std::string& folder) = 0;
    // 1: the packets addressed to this installation (the only kind).
    virtual void SetKind(int kind) = 0;
    virtual void SetMask(const std::string& mask) = 0;
    virtual void SetEmitent(int issuer) = 0;
    virtual void SetFilial(int branch) = 0;
    // The file a person chose, true; false when nothing was chosen. A file that is no packet or
    // is addressed to another issuer or branch is refused with core::Error.
    virtual bool Execute(std::string& fileName) = 0;
    // The file number of the chosen packet.
    virtual std::int64_t GetFileID() const = 0;
};

// Loads a packet file: the file, its items (one per change type with the count of records),
// each record accepted or kept refused with its reason, and the items' processing history.
class IBlkLoader {
public:
    virtual ~IBlkLoader() = default;
    // Whether a file already loaded may be loaded again.
    virtual void SetRepeatAllowed(bool allowed) = 0;
    // A progress display (none: null).
    virtual void SetProgress(QWidget* progress) = 0;
    // The window's items and history lists, read again after a load.
    virtual void SetQueries(data::DataSet* items, data::DataSet* history) = 0;
    // The whole file is read before anything is written, so a damaged file writes nothing.
    virtual void Load(const std::string& fileName) = 0;
};

// Writes an outgoing packet: a new file with every change type (file number 0 for each item), or
// again an outgoing file already made.
class IDataExport {
public:
    virtual ~IDataExport() = default;
    virtual void SetProgress(QWidget* progress) = 0;
    virtual void SetFolder(const std::string& folder) = 0;
    virtual void SetServer(int issuer, int branch) = 0;
    virtual void SetReunload(bool again) = 0;
    // Starts the packet; returns its handle.
    virtual int BeginPacket(const std::string& title, int reserved, int server, int flags) = 0;
    // One item of the packet: the change type, with the outgoing file it was sent in (0 for a new
    // unload).
    virtual void AddItem(int packet, std::int64_t fileId, const std::string& typeName, int a, int b,
                         int c, const std::string& description) = 0;
    // Writes the packets begun; returns the file names written.
    virtual std::vector<std::string> Execute() = 0;
};

// False when the version is not supported; `out` is set otherwise.
bool GetISelFile(const std::string& version, std::unique_ptr<ISelFile>& out);
bool GetIBlkLoader(const std::string& version, std::unique_ptr<IBlkLoader>& out,
                   db::Session* session, const std::string& schema, QWidget* owner);
bool GetIDataExport(const std::string& version, std::unique_ptr<IDataExport>& out,
                    db::Session* session, const std::string& schema, QWidget* owner);

}  // namespace txnloader
