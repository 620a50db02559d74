/*
 * Turns a goods file into rows. Either overload of readGoodsFile sets up a parser and loads the
 * whole document, then contentsOf checks the manifest and, only if that passes, copies the goods
 * out through childText.
 */
#include "GoodsFile.h"

#include "CheckFileReader.h"

#include "core/Error.h"
#include "core/TextCodec.h"
#include "core/TextUtils.h"
#include "fastxml/FastXMLParser.h"

#include <fstream>

namespace goodsintake {
namespace {

// A child's text in UTF-8, trimmed; empty when the element has no such child.
std::string childText(const fastxml::TXMLItem& item, std::string_view name, bool utf8) {
    // A negative index means there is no such child and must be caught before Items is called with
    // it.
    const int at = item.IndexOfName(name);
    if (at < 0) return {};
    const std::string& raw = item.Items(at).Text();
    return core::trim(utf8 ? raw : core::TextCodec::toUtf8(raw, core::Codepage::Windows1251));
}

GoodsFileContents contentsOf(fastxml::TFastXMLParser& parser) {
    // Any other declaration, or none, makes childText convert from Windows-1251.
    const bool utf8 = core::sameText(parser.Encoding, "utf-8");
    fastxml::TXMLItem& head = parser.XMLItem().Items(0);
    fastxml::TXMLItem& list = parser.XMLItem().Items(1);
    GoodsFileContents out;
    for (int m = 0; m < head.Count(); ++m) {
        const fastxml::TXMLItem& manifest = head.Items(m);
        if (manifest.Name() != "manifest") continue;
        for (int d = 0; d < manifest.Count(); ++d) {
            const fastxml::TXMLItem& document = manifest.Items(d);
            if (document.Name() == "document" && childText(document, "name", utf8) != "good")
                out.isGoodsFile = false;
        }
    }
    // A file of another kind leaves with the flag off and no goods. A "document" without a "name"
    // also counts as another kind, since its empty text differs from "good".
    if (!out.isGoodsFile) return out;
    for (int g = 0; g < list.Count(); ++g) {
        const fastxml::TXMLItem& good = list.Items(g);
        if (good.Name() != "good") continue;
        out.goods.push_back({childText(good, "referenceNo", utf8), childText(good, "name", utf8),
                             childText(good, "units", utf8), childText(good, "VAT", utf8),
                             childText(good, "type", utf8), childText(good, "country", utf8)});
    }
    return out;
}

}  // namespace

GoodsFileContents readGoodsFile(std::istream& in) {
    fastxml::TFastXMLParser parser;
    parser.FastReplResChar = true;
    // The depth limit has to be set before the load, which does the parsing.
    parser.MaxDepth = kMaxXmlDepth;
    parser.LoadFromStream(in);
    return contentsOf(parser);
}

GoodsFileContents readGoodsFile(const std::string& fileName) {
    fastxml::TFastXMLParser parser;
    parser.FastReplResChar = true;
    parser.MaxDepth = kMaxXmlDepth;
    parser.LoadFromFile(fileName);
    return contentsOf(parser);
}

}  // namespace goodsintake
