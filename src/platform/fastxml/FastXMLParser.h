#pragma once

#include "fastxml/FastXMLTokenizer.h"
#include "fastxml/fastxml_export.h"

#include <filesystem>
#include <functional>
#include <istream>
#include <memory>
#include <memory_resource>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace fastxml {

class TFastXMLParser;

struct TXMLAttribute {
    std::string name;
    std::string value;
};

// One element of the tree: its tag name, character data, attributes and children in document
// order. An item owns its children; a change of name, text or children is reported to the
// owning parser's XMLItemChanged. The items of a parser's tree live in the parser's arena, so
// a file of a million elements costs no million heap blocks.
class FASTXML_EXPORT TXMLItem {
public:
    TXMLItem();
    explicit TXMLItem(std::pmr::memory_resource* children);
    ~TXMLItem();
    TXMLItem(const TXMLItem&) = delete;
    TXMLItem& operator=(const TXMLItem&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name);
    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    std::vector<TXMLAttribute>& Attributes() { return attributes_; }
    const std::vector<TXMLAttribute>& Attributes() const { return attributes_; }
    TXMLItem* Parent() const { return parent_; }
    TFastXMLParser* Owner() const { return owner_; }

    // Children, names and attributes removed; no change is reported meanwhile.
    void Clear();
    // A new last child.
    TXMLItem& New();
    void Delete(int index);
    void Move(const TXMLItem& item, int newIndex);
    int IndexOf(const TXMLItem& item) const;
    // The first child from startIndex on with this name, ignoring case; -1 when none.
    int IndexOfName(std::string_view name, int startIndex = 0) const;
    // The first child with this name; a missing one is added, so a lookup grows the tree.
    TXMLItem& ItemByName(std::string_view name);
    int Count() const { return int(items_.size()); }
    // The child at a position; a position outside the children throws core::Error (Format),
    // which the importers count on to refuse files with too few elements.
    TXMLItem& Items(int index) const;

    // Whether AsXML breaks lines and indents (given on to the children as they are written).
    bool LineBreaks() const { return lineBreaks_; }
    void SetLineBreaks(bool on) { lineBreaks_ = on; }
    std::string AsXML(int indent);

private:
    friend class TFastXMLParser;
    void changed();
    void adopt(TFastXMLParser* owner);
    void appendStartTag(std::string& out, int indent) const;
    void appendXML(std::string& out, int indent);
    static void destroy(TXMLItem* item);

    std::string text_;
    std::string name_;
    std::vector<TXMLAttribute> attributes_;
    std::pmr::vector<TXMLItem*> items_;  // owned, allocated from the vector's memory resource
    TXMLItem* parent_ = nullptr;
    TFastXMLParser* owner_ = nullptr;
    bool notify_ = true;
    bool lineBreaks_ = true;
};

// Reads a goods-check or goods file into a tree of items and writes a tree back as XML. The
// bytes of texts pass unchanged both ways; the writer declares `Encoding`, which a loaded
// document's declaration sets (Windows-1251, the imported files' coding, until then).
//
//   fastxml::TFastXMLParser parser;
//   parser.FastReplResChar = true;
//   parser.LoadFromFile(path);
//   const auto& heads = parser.XMLItem().ItemByName("HEADS");
class FASTXML_EXPORT TFastXMLParser {
public:
    TFastXMLParser();
    ~TFastXMLParser();
    TFastXMLParser(const TFastXMLParser&) = delete;
    TFastXMLParser& operator=(const TFastXMLParser&) = delete;

    TXMLItem& XMLItem() { return *root_; }
    void Clear();
    // A file with a line longer than the standard tokenizer's buffer is read again whole.
    // A missing or unreadable file and a malformed document throw core::Error.
    void LoadFromFile(const std::filesystem::path& file);
    void LoadFromStream(std::istream& stream);
    // Reads the document as LoadFromStream does, except that each element two levels below the
    // document element, inside its child number `fromChild` (from 0) or a later one, is handed
    // to `visit` with that child's number once it has closed, and then dropped: those children
    // stay empty in the tree, so a list of any length costs the memory of one of its elements.
    // `largeLines` reads with TXMLLargeTokenizer (a file the standard one refused with
    // EParserError); the caller chooses, since the elements visited before a refusal would be
    // visited again by a second reading.
    using Visit = std::function<void(int child, TXMLItem& item)>;
    void StreamFromStream(std::istream& stream, bool largeLines, int fromChild, const Visit& visit);
    // Written through a temporary file renamed into place; a ".xsl" file gets no style sheet.
    void SaveToFile(const std::filesystem::path& file);
    // False when BeforeSave cancelled the save.
    bool SaveToStream(std::ostream& stream, bool skipStyleSheet = false);

    // After a load: whether the document element's end tag was read (a cut file's is not), and
    // how many end tags named another element than the one they closed (an end tag closes the
    // open element whatever its name, so a misplaced one shifts what follows).
    bool DocumentClosed() const { return documentClosed_; }
    int MismatchedEndTags() const { return mismatchedEndTags_; }
    // The line the document's last token ended on (where a cut file stops).
    int LastLine() const { return lastLine_; }
    // The line of the start tag of the element that the first misnamed end tag closed (the
    // element whose own end tag is missing or misspelt); 0 when every end tag named its element.
    int FirstMismatchLine() const { return firstMismatchLine_; }

    // The most levels of elements a document may nest, the document element being the first;
    // a deeper start tag is an EMalformedXML (TooDeep) naming its line. 0: any depth.
    int MaxDepth = 0;

    bool CrLfInAsString() const { return root_->lineBreaks_; }
    void SetCrLfInAsString(bool on) { root_->lineBreaks_ = on; }

    std::string StyleSheet;
    std::string Encoding = "windows-1251";
    // The entity decoder: false replaces the known entities one after another, true scans.
    bool FastReplResChar = false;

    std::function<void(TFastXMLParser&, TXMLItem&)> XMLItemChanged;
    std::function<void(TFastXMLParser&)> OnLoaded;
    std::function<void(TFastXMLParser&)> OnCleared;
    std::function<void(TFastXMLParser&)> OnSaved;
    // Each may set its flag false to cancel the load, save or clear.
    std::function<void(TFastXMLParser&, bool&)> BeforeLoad;
    std::function<void(TFastXMLParser&, bool&)> BeforeSave;
    std::function<void(TFastXMLParser&, bool&)> BeforeClear;

private:
    friend class TXMLItem;
    struct Streaming {
        int fromChild;
        const Visit* visit;
    };
    void parse(TXMLTokenizer& tokens, const Streaming* streaming = nullptr);
    template <class Tokenizer>
    void load(std::istream& stream, const Streaming* streaming = nullptr);
    void readDeclaration(const std::string& text);
    void clearTree();

    std::pmr::monotonic_buffer_resource arena_;
    std::unique_ptr<TXMLItem> root_;
    bool documentClosed_ = false;
    int mismatchedEndTags_ = 0;
    int lastLine_ = 0;
    int firstMismatchLine_ = 0;
};

// Entities to characters. The replacing decoder also turns "<br/>" into CR LF.
FASTXML_EXPORT std::string XMLDecode(std::string_view text, bool scanning);
// Characters to entities; CR LF becomes "<br/>".
FASTXML_EXPORT std::string XMLEncode(std::string_view text);
// The element name of a tag's text: "<a x=\"1\">" -> "a", "<c/>" -> "c".
FASTXML_EXPORT std::string XMLTagName(std::string_view tag);
// The attributes of a tag's text; only double quotes delimit values.
FASTXML_EXPORT std::vector<TXMLAttribute> XMLParseAttributes(std::string_view tag, bool scanning);

}  // namespace fastxml
