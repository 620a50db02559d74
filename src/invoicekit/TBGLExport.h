#pragma once

#include "invoicekit/client/FactInterface.h"

#include <cstdint>
#include <span>
#include <string>

namespace invoicekit {

// The stored form of an engine document ("ZIV unit"): its parameter records, totals and period
// as Windows-1251 key=value text, and its three input datasets as dataset packets.
//
//   offset 0   header, 69 bytes: "ZIV unit" + zeros (21 bytes), i32 layout version, i32 count,
//              four entries of 10 bytes: u8 type (0 text, 1 dataset), i32 offset, i32 length,
//              u8 kind (255 text; 0 clients, 1 groups, 2 lines)
//   offset 69  text: "", "[FirmParams]", 50 keys, "", "[FactParams]", 40 keys, "",
//              "[ComFields]", 5 keys, "" (each line ended by CR LF)
//   then       per dataset "[ ** ClientDS ** ]" CR LF and its packet (data::DataSetStream)
//
// Numbers are written with "." and no exponent, dates "dd.mm.yyyy hh:nn:ss", a line break
// inside a text as character 27; reading accepts any separator and the older forms. A stored
// document is checked whole (signature, version, entries inside the bytes, every packet) before
// anything of the document changes. Holds a reference on the document while it lives.
class TBGLExport {
public:
    static constexpr int kVersion = 21;
    static constexpr std::size_t kHeaderSize = 69;

    explicit TBGLExport(IBaseZIVInt* report);
    ~TBGLExport();
    TBGLExport(const TBGLExport&) = delete;
    TBGLExport& operator=(const TBGLExport&) = delete;

    // Replaces the stream's content with the container.
    void ExportToStream(TInvoicekitStream& stream);
    // Writes a new file (or overwrites it) through a temporary name.
    void ExportToFile(const std::string& fileName);
    // Throws core::Error (Format) for a damaged or unknown container; the document then stays
    // as it was.
    void LoadFromStream(std::span<const std::uint8_t> stream);
    void LoadFromFile(const std::string& fileName);

private:
    IBaseZIVInt* report_;
};

}  // namespace invoicekit
