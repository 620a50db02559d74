#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The goods file the cash-register system exports: a document element whose first child holds
// the manifest ("manifest" elements with "document" elements, each naming its kind in "name")
// and whose second child lists the goods ("good" elements: "referenceNo", "name", "units",
// "VAT", "type", "country"). Texts are Windows-1251 unless the file declares UTF-8.
namespace goodsintake {

struct GoodsRow {
    std::string code, name, units, vat, type, country;  // UTF-8, trimmed
};

struct GoodsFileContents {
    // False when the manifest names a document that is not "good" (a goods-check file); a file
    // without a manifest is a goods file.
    bool isGoodsFile = true;
    std::vector<GoodsRow> goods;  // in document order
};

// Throws core::Error (Format) for a document that is no XML or has fewer than two elements
// below its document element.
GoodsFileContents readGoodsFile(std::istream& in);
GoodsFileContents readGoodsFile(const std::string& fileName);

}  // namespace goodsintake
