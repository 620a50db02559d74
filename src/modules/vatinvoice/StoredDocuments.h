#pragma once

// The rules of the stored invoices: what a stored BLOB is, the documents a container gives in
// their order, the names their files get, and the dBase file name the document choice proposes.

#include "core/DateTime.h"
#include "core/Variant.h"

#include <functional>
#include <string>
#include <vector>

namespace textbank {
struct NamedText;
}

namespace vatinvoice {

// A stored BLOB: none, empty, 1 to 128 bytes (empty as well), a document container ("ZIV" in
// its first 10 bytes), a workbook or a page file, or something the system does not open.
enum class StoredBlob { None, Empty, Short, Container, Workbook, PageFile, Unknown };
StoredBlob classifyBlob(const core::Variant& blob);

// The bits of the document set, as the document choice and a stored invoice name them.
enum DocumentBit : int {
    kBitFactura = 0x0001,
    kBitNakladn = 0x0002,
    kBitAccount = 0x0004,
    kBitAgent = 0x0008,
    kBitDecodeAgent = 0x0010,
    kBitInvoiceUkr = 0x0020,
    kBitKazakh = 0x0040,
    kBitZarn = 0x0080,
    kBitAcceptance = 0x0200,
    kBitCheckAct = 0x1000,
    kBitActSale = 0x2000,
    kBitCheckAct2 = 0x4000,
    kBitAcceptance2 = 0x8000,
};

// A rebuilt document's kind (its Settings.ini section and copies), the word of its file name
// and the format of its saved-in line (number, file).
struct DocumentKind {
    int kind;
    const textbank::NamedText* word;
    const textbank::NamedText* savedIn;
};
// The kind's names; throws core::InternalError for a kind without them.
const DocumentKind& documentKind(int kind);

// The file name of a rebuilt document without folder and extension: the kind's word, "_" and
// the number, with blanks and the characters no file name holds made "_".
std::string documentFileName(const std::string& word, const std::string& number);
// `base` (folder and name) itself when base + ext does not exist, else base + "0", "1" ...,
// the first that does not.
std::string newFileName(const std::string& base, const std::string& ext,
                        const std::function<bool(const std::string&)>& exists);

// The dBase file name proposed for the invoices: the abbreviation and the single invoice's
// number, or the date (two-digit year, month and day without leading zeros) for several; cut
// to 8 characters with "~" as the 8th when longer; ".dbf" added.
std::string proposedDbfName(const std::string& abbreviation, const core::Variant& singleNumber,
                            core::DateTime today);

}  // namespace vatinvoice
