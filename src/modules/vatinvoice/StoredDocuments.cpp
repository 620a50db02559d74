/*
 * Recognises what a stored invoice BLOB holds from its size and leading bytes, and builds the
 * names its documents are saved under. A kind number leads through a fixed table to the word of
 * the file name, word and number become one cleaned name, and an existence test passed in by the
 * caller then picks a free variant. The proposed dBase name is made separately from an
 * abbreviation and a number or date. No state is kept between calls.
 */
#include "StoredDocuments.h"

#include "VatinvoiceTexts.h"

#include "core/Error.h"
#include "core/TextUtils.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace vatinvoice {

namespace {

// The page file's own signature (the preview library's format).
constexpr std::string_view kPageFileMagic("TSPAGES\0", 8);
constexpr std::string_view kZipMagic("PK\x03\x04", 4);

// The first field is searched, not used as an index: 10 and 11 have no row, so kind 12 stands at
// position 10.
const DocumentKind kKinds[] = {
    {0, &texts::rstr_NumZIV, &texts::rstr_frmInvoiceNumSaveIn},
    {1, &texts::rstr_NumWayBill, &texts::rstr_NumWayBillSaveIn},
    {2, &texts::rstr_FrontMoneyCountingNum, &texts::rstr_FrontMoneyCountingNumSaveIn},
    {3, &texts::rstr_AGentReportNum, &texts::rstr_rstr_AGentReportNumSaveIn},
    {4, &texts::rstr_DecodingToReportNum, &texts::rstr_DecodingToReportNumSaveIn},
    {5, &texts::rstr_NumWayBillUkr, &texts::rstr_NumWayBillUkrSaveIn},
    {6, &texts::rstr_NumZIVKaz, &texts::rstr_frmInvoiceNumKazSaveIn},
    {7, &texts::rstr_NumZarnInvoice, &texts::rstr_NumZarnInvoiceSaveIn},
    {8, &texts::rstr_NumZIVPrep, &texts::rstr_frmPrepInvoiceNumSaveIn},
    {9, &texts::rstr_NumAcceptanceRep, &texts::rstr_NumAcceptanceRepSaveIn},
    {12, &texts::rstr_NumCheckActRep, &texts::rstr_NumCheckActRepSaveIn},
    {13, &texts::rstr_NumActSaleRep, &texts::rstr_NumActSaleRepSaveIn},
    {14, &texts::rstr_NumCheckActRep2, &texts::rstr_NumCheckActRep2SaveIn},
    {15, &texts::rstr_NumAcceptanceRep2, &texts::rstr_NumAcceptanceRepSaveIn2},
};

}  // namespace

StoredBlob classifyBlob(const core::Variant& blob) {
    if (blob.isNull()) return StoredBlob::None;
    const core::Bytes& bytes = blob.bytes();
    if (bytes.empty()) return StoredBlob::Empty;
    // 128 bytes still count as Short; 129 is the first size whose content is examined.
    if (bytes.size() <= 128) return StoredBlob::Short;
    const std::string_view head(reinterpret_cast<const char*>(bytes.data()),
                                std::min<std::size_t>(bytes.size(), 10));
    // The container mark may start anywhere in the first 10 bytes, while the two signatures below
    // must stand at byte 0.
    if (head.find("ZIV") != std::string_view::npos) return StoredBlob::Container;
    const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (all.starts_with(kZipMagic)) return StoredBlob::Workbook;
    if (all.starts_with(kPageFileMagic)) return StoredBlob::PageFile;
    return StoredBlob::Unknown;
}

// The returned reference points into the static table, so it stays valid after the call.
const DocumentKind& documentKind(int kind) {
    for (const DocumentKind& k : kKinds)
        if (k.kind == kind) return k;
    throw core::InternalError("vatinvoice::documentKind",
                              "no names for kind " + std::to_string(kind));
}

std::string documentFileName(const std::string& word, const std::string& number) {
    std::string name = word + "_" + number;
    // strchr also finds the closing zero of its list, so a NUL byte needs the extra test to stay
    // unchanged. "A_12/3 B" becomes "A_12_3_B".
    for (char& c : name)
        if (std::strchr("\r \"*/:<>?\\|", c) && c != '\0') c = '_';
    return name;
}

std::string newFileName(const std::string& base, const std::string& ext,
                        const std::function<bool(const std::string&)>& exists) {
    if (!exists(base + ext)) return base;
    // With "x" and "x0" taken the result is "x1". The loop ends only when exists returns false.
    for (int n = 0;; ++n) {
        const std::string name = base + std::to_string(n);
        if (!exists(name + ext)) return name;
    }
}

// Abbreviation "ABC" with number 123456 makes 9 characters, so the first 7 and "~" remain:
// "ABC1234~.dbf". Without a single number, 5 March 2007 adds "0735".
std::string proposedDbfName(const std::string& abbreviation, const core::Variant& singleNumber,
                            core::DateTime today) {
    std::string name = abbreviation;
    if (!singleNumber.isNull()) {
        name += singleNumber.toString();
    } else {
        const auto d = today.date();
        const int year = d.year % 100;
        name += (year < 10 ? "0" : "") + std::to_string(year) + std::to_string(d.month) +
                std::to_string(d.day);
    }
    // Counted in characters, as the name is shown: the abbreviation may be Cyrillic.
    if (core::characterCount(name) > 8) name = name.substr(0, core::characterBytes(name, 7)) + "~";
    return name + ".dbf";
}

}  // namespace vatinvoice
