/*
 * Reads XML into a tree of TXMLItem and writes such a tree back as text. A load goes from a public
 * method through load(), which sets up the tokenizer and raises the events, to parse(), which
 * clears the old tree and follows the tags with a pointer to the open element. The tree's items
 * live in the parser's arena, while streamed elements are made on the heap, shown to a callback
 * and destroyed. Saving goes from SaveToFile through SaveToStream to appendXML. XMLDecode and
 * XMLEncode translate texts and attribute values on the way in and out.
 */
#include "fastxml/FastXMLParser.h"

#include "core/ReplaceFile.h"
#include "core/TextUtils.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <utility>

namespace fastxml {

namespace {

// Control characters count as blank like the space, and so does an empty text. The cast keeps
// bytes from 128 up from comparing as negative numbers.
bool isBlank(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) > 32) return false;
    return true;
}

// Inserted text is not searched again within one call. `from` must not be empty, or the search
// would not advance; start is still 0 at the end only when nothing matched, and the text is then
// left untouched.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(from, start)) != std::string::npos;
         start = at + from.size()) {
        out.append(text, start, at - start);
        out.append(to);
    }
    if (start == 0) return;
    out.append(text, start);
    text = std::move(out);
}

// The text between `key="` and the next double quote of a declaration; the key is found in
// upper case, the value copied as written.
bool quotedValueAfter(const std::string& text, std::string_view key, std::string& value) {
    // The offset found in the upper-case copy is used on the original, so upperCase must keep byte
    // positions. When the key or the closing quote is absent, `value` keeps what it held.
    const std::string upper = core::upperCase(text);
    const std::size_t at = upper.find(key);
    if (at == std::string::npos) return false;
    const std::size_t begin = at + key.size();
    const std::size_t end = text.find('"', begin);
    if (end == std::string::npos) return false;
    value = text.substr(begin, end - begin);
    return true;
}

void appendBlanks(std::string& out, int count) {
    if (count > 0) out.append(std::size_t(count), ' ');
}

}  // namespace

// `scanning` chooses between two dialects: a single pass that knows five named entities and
// three-digit codes, or a series of whole-text replacements that also turns "<br/>" into CR LF. A
// text with nothing to decode is copied at once.
std::string XMLDecode(std::string_view text, bool scanning) {
    if (text.find('&') == std::string_view::npos &&
        (scanning || text.find("<br/>") == std::string_view::npos)) {
        return std::string(text);
    }
    // The order matters: "&lt;" is handled before "&amp;", so "&amp;lt;" ends as the literal text
    // "&lt;" and not as "<".
    if (!scanning) {
        std::string out(text);
        replaceAll(out, "<br/>", "\r\n");
        replaceAll(out, "&lt;", "<");
        replaceAll(out, "&gt;", ">");
        replaceAll(out, "&quot;", "\"");
        replaceAll(out, "&amp;", "&");
        replaceAll(out, "&apos;", "'");
        replaceAll(out, "&#034;", "\"");
        replaceAll(out, "&#038;", "&");
        return out;
    }
    static constexpr struct {
        std::string_view entity;
        char character;
    } kNamed[] = {{"&apos;", '\''}, {"&quot;", '"'}, {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}};
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '&') {
            out += text[i++];
            continue;
        }
        // Only the form with exactly three digits is a code, and it gives one byte: "&#038;" is
        // 0*100 + 3*10 + 8 = 38, which is "&". "&#38;" does not match and is copied as it stands.
        // Output is never scanned again, so a decoded "&" starts no new entity.
        const std::string_view rest = text.substr(i);
        if (rest.size() >= 6 && rest[1] == '#' && rest[5] == ';' && digit(rest[2]) &&
            digit(rest[3]) && digit(rest[4])) {
            out += char(((rest[2] - '0') * 100 + (rest[3] - '0') * 10 + (rest[4] - '0')) & 0xFF);
            i += 6;
            continue;
        }
        // Each named entity is recognised by its own name, wherever the next ";" stands.
        bool named = false;
        for (const auto& known : kNamed) {
            if (rest.starts_with(known.entity)) {
                out += known.character;
                i += known.entity.size();
                named = true;
                break;
            }
        }
        // An "&" that begins nothing known is kept as a plain character, and the scan goes on
        // right behind it.
        if (!named) {
            out += '&';
            ++i;
        }
    }
    return out;
}

// A CR LF pair becomes "<br/>", which XMLDecode turns back when not scanning; a CR or LF standing
// alone is copied as it is.
std::string XMLEncode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        switch (const char c = text[i]) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            case '\r':
                if (i + 1 < text.size() && text[i + 1] == '\n') {
                    out += "<br/>";
                    // Skips the LF, which the "<br/>" already stands for.
                    ++i;
                } else {
                    out += c;
                }
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Expects the leading "<" and drops it unseen. The name then ends at the first space, else at the
// first slash, else before the last character: "<a b="1">", "<a/>" and "<a>" all give "a". An end
// tag would give an empty name, which is why parse() cuts those itself.
std::string XMLTagName(std::string_view tag) {
    if (tag.empty()) return {};
    std::string_view name = tag.substr(1);
    if (const auto blank = name.find(' '); blank != std::string_view::npos)
        return std::string(name.substr(0, blank));
    if (const auto slash = name.find('/'); slash != std::string_view::npos)
        return std::string(name.substr(0, slash));
    if (!name.empty()) name.remove_suffix(1);
    return std::string(name);
}

// Turns the separators between pairs into line breaks and then reads one pair per line. For "<a
// x="1 2" y="3">" the list is x="1 2" y="3"; the space inside the quotes stays, the one between
// the pairs becomes a break, and the values are "1 2" and "3".
std::vector<TXMLAttribute> XMLParseAttributes(std::string_view tag, bool scanning) {
    std::vector<TXMLAttribute> attributes;
    const std::size_t blank = tag.find(' ');
    if (blank == std::string_view::npos) return attributes;
    std::size_t end = tag.find('>');
    if (end == std::string_view::npos) end = tag.size();
    if (tag.ends_with("/>") && end == tag.size() - 1) end = tag.size() - 2;
    // Without this check the length end - blank - 1 would wrap around, being unsigned.
    if (end <= blank) return attributes;
    std::string list(tag.substr(blank + 1, end - blank - 1));
    // Blanks outside double quotes separate the pairs.
    bool quoted = false;
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        if (list[i] == '"')
            quoted = !quoted;
        else if (list[i] == ' ' && !quoted)
            list[i] = '\n';
    }
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t stop = list.find_first_of("\r\n", start);
        if (stop == std::string::npos) stop = list.size();
        const std::string_view line = std::string_view(list).substr(start, stop - start);
        // CR LF is stepped over as one separator. Several separators in a row leave empty lines,
        // which are skipped below.
        start = stop +
                ((stop + 1 < list.size() && list[stop] == '\r' && list[stop + 1] == '\n') ? 2 : 1);
        if (line.empty()) continue;
        TXMLAttribute attribute;
        const std::size_t equals = line.find('=');
        // Without an "=" the position is npos and the whole line becomes the name, with an empty
        // value.
        attribute.name = std::string(line.substr(0, equals));
        if (equals != std::string_view::npos) {
            std::string_view value = line.substr(equals + 1);
            if (value.size() > 2) {
                if (value.front() == '"') value.remove_prefix(1);
                if (value.back() == '"') value.remove_suffix(1);
            }
            attribute.value = XMLDecode(value, scanning);
        }
        attributes.push_back(std::move(attribute));
    }
    return attributes;
}

TXMLItem::TXMLItem() : TXMLItem(std::pmr::new_delete_resource()) {}

// The resource serves both the list of children and the child items: New() takes it from the
// list's allocator and passes it on, so a subtree stays in one resource and destroy() can find the
// right one again.
TXMLItem::TXMLItem(std::pmr::memory_resource* children) : items_(children) {}

TXMLItem::~TXMLItem() {
    for (TXMLItem* item : items_) destroy(item);
}

void TXMLItem::destroy(TXMLItem* item) {
    // Without recursion: a file may nest elements deeper than the stack could follow.
    std::vector<TXMLItem*> pending{item};
    while (!pending.empty()) {
        TXMLItem* next = pending.back();
        pending.pop_back();
        // The children move to `pending` and the list is emptied before the destructor runs;
        // otherwise ~TXMLItem would destroy them too, and recursively.
        pending.insert(pending.end(), next->items_.begin(), next->items_.end());
        next->items_.clear();
        // Read before the destructor call, which ends the life of the allocator that names it.
        std::pmr::memory_resource* resource = next->items_.get_allocator().resource();
        next->~TXMLItem();
        resource->deallocate(next, sizeof(TXMLItem), alignof(TXMLItem));
    }
}

// Reports this item to the parser's handler. Items without an owner stay silent, and so does an
// item that Clear() is working on.
void TXMLItem::changed() {
    if (notify_ && owner_ != nullptr && owner_->XMLItemChanged)
        owner_->XMLItemChanged(*owner_, *this);
}

void TXMLItem::adopt(TFastXMLParser* owner) {
    owner_ = owner;
    for (TXMLItem* item : items_) item->adopt(owner);
}

void TXMLItem::SetName(std::string name) {
    name_ = std::move(name);
    changed();
}

void TXMLItem::SetText(std::string text) {
    text_ = std::move(text);
    changed();
}

// Empties the item without reporting a change; it keeps its parent, owner and memory resource.
void TXMLItem::Clear() {
    notify_ = false;
    // A fresh list: the old one's memory may belong to an arena about to be released.
    std::pmr::vector<TXMLItem*> items(items_.get_allocator());
    // Both lists use the same allocator, which swapping pmr vectors requires. The old storage goes
    // back when the local list dies at the end of this method, before clearTree() releases the
    // arena.
    items.swap(items_);
    for (TXMLItem* item : items) destroy(item);
    attributes_.clear();
    name_.clear();
    text_.clear();
    notify_ = true;
}

// The new item belongs to this one and stays valid until it is deleted or an ancestor is cleared.
// The change is reported for the parent, once the child is in its list.
TXMLItem& TXMLItem::New() {
    std::pmr::memory_resource* resource = items_.get_allocator().resource();
    // Room first, so a failing growth leaves no item unowned.
    if (items_.size() == items_.capacity())
        items_.reserve(std::max<std::size_t>(4, items_.size() * 2));
    auto* item = new (resource->allocate(sizeof(TXMLItem), alignof(TXMLItem))) TXMLItem(resource);
    item->parent_ = this;
    item->adopt(owner_);
    items_.push_back(item);
    changed();
    return *item;
}

// The bounds check that Delete() and Move() rely on; it throws before they have changed anything.
TXMLItem& TXMLItem::Items(int index) const {
    if (index < 0 || index >= Count()) {
        throw core::Error(core::ErrorCategory::Format,
                          "List index out of bounds (" + std::to_string(index) + ")");
    }
    return *items_[std::size_t(index)];
}

void TXMLItem::Delete(int index) {
    TXMLItem* item = &Items(index);
    // Taken out of the list before it is destroyed, so the list never holds a dangling pointer.
    items_.erase(items_.begin() + index);
    destroy(item);
    changed();
}

// newIndex is the position after the move: with children A, B, C, moving A to 2 leaves B, C after
// the erase and gives B, C, A.
void TXMLItem::Move(const TXMLItem& item, int newIndex) {
    const int from = IndexOf(item);
    if (from < 0) throw core::InternalError("TXMLItem.Move", "the item is no child of this one");
    // Called for its bounds check alone, while the list is still whole.
    Items(newIndex);
    TXMLItem* moving = items_[std::size_t(from)];
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + newIndex, moving);
}

// Compares addresses, not names, so it tells children of the same name apart.
int TXMLItem::IndexOf(const TXMLItem& item) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i] == &item) return int(i);
    return -1;
}

// Passing the last hit plus 1 as startIndex walks through children of the same name; a negative
// start counts as 0.
int TXMLItem::IndexOfName(std::string_view name, int startIndex) const {
    for (int i = std::max(startIndex, 0); i < Count(); ++i)
        if (core::sameText(items_[std::size_t(i)]->name_, name)) return i;
    return -1;
}

// Returns the first match or makes the child at the end of the list. Making it reports two
// changes, one for this item from New() and one for the child from SetName().
TXMLItem& TXMLItem::ItemByName(std::string_view name) {
    if (const int at = IndexOfName(name); at >= 0) return *items_[std::size_t(at)];
    TXMLItem& item = New();
    item.SetName(std::string(name));
    return item;
}

std::string TXMLItem::AsXML(int indent) {
    std::string out;
    appendXML(out, indent);
    return out;
}

// Leaves the tag open, since appendXML decides between "/>" and ">" only after looking at text and
// children.
void TXMLItem::appendStartTag(std::string& out, int indent) const {
    appendBlanks(out, indent);
    out += '<';
    out += name_;
    for (const auto& attribute : attributes_) {
        out += ' ';
        out += attribute.name;
        out += "=\"";
        out += XMLEncode(attribute.value);
        out += '"';
    }
}

// With line breaks on and indent 0, an "a" holding an empty "b" is written as "<a>", then "<b/>"
// two spaces in, then "</a>", each line ended by CR LF. A blank text counts as none. The method is
// not const because it sets lineBreaks_ in the children.
void TXMLItem::appendXML(std::string& out, int indent) {
    // Without recursion, as the tree is destroyed: each open element waits on the stack for
    // its children to be written before its end tag.
    struct Open {
        TXMLItem* item;
        int indent;
        std::size_t next;  // the child to write next
    };
    std::vector<Open> open;
    TXMLItem* item = this;
    for (;;) {
        const std::string_view lineEnd = item->lineBreaks_ ? "\r\n" : "";
        const int step = item->lineBreaks_ ? 2 : 0;
        item->appendStartTag(out, indent);
        const bool hasText = !isBlank(item->text_);
        if (!hasText && item->items_.empty()) {
            out += "/>";
            out += lineEnd;
        } else {
            out += '>';
            out += lineEnd;
            // The text goes before the children, wherever its runs stood among them when the
            // document was read.
            if (hasText) {
                appendBlanks(out, indent + step);
                out += XMLEncode(item->text_);
                out += lineEnd;
            }
            // An element with text but no children waits here too; the loop below closes it at
            // once.
            open.push_back({item, indent, 0});
        }
        // The next child to write, closing the elements whose children are all written.
        item = nullptr;
        // Leaves `item` set to the next child in document order, or null once the stack is empty
        // and the writing is done.
        while (!open.empty()) {
            Open& top = open.back();
            if (top.next < top.item->items_.size()) {
                item = top.item->items_[top.next++];
                // Handed down at each level, so the setting of the item the writing started from
                // holds for its whole subtree.
                item->lineBreaks_ = top.item->lineBreaks_;
                indent = top.indent + (top.item->lineBreaks_ ? 2 : 0);
                break;
            }
            appendBlanks(out, top.indent);
            out += "</";
            out += top.item->name_;
            out += '>';
            out += top.item->lineBreaks_ ? "\r\n" : "";
            open.pop_back();
        }
        if (item == nullptr) return;
    }
}

// The root itself is on the heap and just its descendants use the arena, so it survives a release.
// Items hold a raw pointer to the parser, which must therefore stay at its address.
TFastXMLParser::TFastXMLParser() : root_(std::make_unique<TXMLItem>(&arena_)) {
    root_->owner_ = this;
}

void TFastXMLParser::clearTree() {
    // Has to run before the release: the items' strings and attribute lists own heap memory, which
    // only their destructors give back.
    root_->Clear();
    // Nothing of the arena is left in use: every item hangs below the root.
    arena_.release();
}

// Destroying the root walks through items stored in the arena, so arena_ must outlive root_.
TFastXMLParser::~TFastXMLParser() = default;

// The public form, which asks BeforeClear and may do nothing; parse() uses clearTree() directly
// and raises neither event.
void TFastXMLParser::Clear() {
    bool allow = true;
    if (BeforeClear) BeforeClear(*this, allow);
    if (!allow) return;
    clearTree();
    if (OnCleared) OnCleared(*this);
}

void TFastXMLParser::LoadFromFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw core::Error(core::ErrorCategory::File, "Cannot open file " + file.string());
    try {
        load<TXMLTokenizer>(in);
    } catch (const EParserError&) {
        // A failed read can leave the stream in an error state in which seekg does nothing, so the
        // state is cleared first. The second attempt begins anew with an empty tree, and
        // BeforeLoad is asked again.
        in.clear();
        in.seekg(0);
        load<TXMLLargeTokenizer>(in);
    }
}

// Makes one attempt; unlike LoadFromFile it does not rewind and try the large tokenizer, so an
// EParserError reaches the caller.
void TFastXMLParser::LoadFromStream(std::istream& stream) {
    load<TXMLTokenizer>(stream);
}

// Elements directly below a child of the root are passed to `visit` one at a time instead of
// joining the tree, starting with the root's child number fromChild. With fromChild 1, child 0 is
// built completely and the contents of child 1 and later ones are streamed.
void TFastXMLParser::StreamFromStream(std::istream& stream, bool largeLines, int fromChild,
                                      const Visit& visit) {
    const Streaming streaming{fromChild, &visit};
    if (largeLines)
        load<TXMLLargeTokenizer>(stream, &streaming);
    else
        load<TXMLTokenizer>(stream, &streaming);
}

// A refused BeforeLoad leaves the old tree as it is. When parsing throws, OnLoaded is not raised
// and the tree holds what had been read by then.
template <class Tokenizer>
void TFastXMLParser::load(std::istream& stream, const Streaming* streaming) {
    bool allow = true;
    if (BeforeLoad) BeforeLoad(*this, allow);
    if (!allow) return;
    // No change is reported while the tree is built, even when the load fails.
    struct Silence {
        // The handler is moved aside here and put back on leaving load(), also by an exception.
        // OnLoaded still runs inside that span, so changes it makes are not reported.
        TFastXMLParser& parser;
        std::function<void(TFastXMLParser&, TXMLItem&)> saved = std::move(parser.XMLItemChanged);
        ~Silence() { parser.XMLItemChanged = std::move(saved); }
    } silence{*this};
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    XMLItemChanged = nullptr;
    {
        Tokenizer tokens(stream);
        parse(tokens, streaming);
    }
    if (OnLoaded) OnLoaded(*this);
}

// A value that is not found leaves the earlier StyleSheet or Encoding in place. Both are written
// back by SaveToStream.
void TFastXMLParser::readDeclaration(const std::string& text) {
    const std::string upper = core::upperCase(text);
    if (upper.find("XML-STYLESHEET") != std::string::npos) {
        quotedValueAfter(text, "HREF=\"", StyleSheet);
    } else {
        quotedValueAfter(text, "ENCODING=\"", Encoding);
    }
}

// `current` is the innermost open element. It starts at the unnamed root, which takes the name of
// the first start tag, and becomes null when the root's end tag moves it to the root's missing
// parent.
void TFastXMLParser::parse(TXMLTokenizer& tokens, const Streaming* streaming) {
    clearTree();
    documentClosed_ = false;
    mismatchedEndTags_ = 0;
    TXMLItem* current = root_.get();
    // A streamed element is made below `scratch`, on the heap, not in the arena, which never
    // gives memory back; its parent pointer names its place in the tree, so that its end tag
    // leads back there. `streamed` is the one open, if any.
    TXMLItem scratch;
    TXMLItem* streamed = nullptr;
    // True when `item` is a direct child of the root, which is then its last one, with index
    // Count() - 1. Nothing inside an open streamed element is streamed separately; it becomes part
    // of that element.
    const auto streamsBelow = [&](const TXMLItem* item) {
        return streaming != nullptr && streamed == nullptr && item->parent_ == root_.get() &&
               root_->Count() - 1 >= streaming->fromChild;
    };
    // Shows the finished element to the callback, destroys it and returns the place where parsing
    // goes on. The callback must not keep references to the element, and sees `scratch` as its
    // parent.
    const auto visitStreamed = [&] {
        TXMLItem* place = streamed->parent_;
        streamed->parent_ = &scratch;
        (*streaming->visit)(root_->Count() - 1, *streamed);
        scratch.Clear();
        streamed = nullptr;
        return place;
    };
    const auto malformed = [&tokens](EMalformedXML::Fault fault, const std::string& what) {
        throw EMalformedXML(fault, what + " at line " + std::to_string(tokens.LineNumber()),
                            tokens.LineNumber());
    };
    // The line each open element starts on, the document element's first. A start tag deeper
    // than MaxDepth is refused before its element is made, so no nesting costs more than
    // MaxDepth items.
    std::vector<int> openLines;
    // Called before an item is made. With MaxDepth 3 and three elements open, a fourth start tag
    // throws; a MaxDepth of 0 or less sets no limit.
    const auto deeper = [&] {
        if (MaxDepth > 0 && int(openLines.size()) >= MaxDepth)
            malformed(EMalformedXML::Fault::TooDeep,
                      "Elements nest deeper than " + std::to_string(MaxDepth) + " levels");
        openLines.push_back(tokens.LineNumber());
    };
    firstMismatchLine_ = 0;
    // A comment or an instruction inside a text leaves it one text: the run after it continues
    // the one before without a line break.
    bool afterText = false;  // the last token but comments and instructions was a text run
    bool textContinues = false;
    lastLine_ = tokens.LineNumber();
    for (auto kind = tokens.TokenKind(); kind != xtEnd; kind = tokens.NextToken()) {
        lastLine_ = tokens.EndLineNumber();
        if (kind == xtComment || kind == xtInstruction) {
            textContinues = afterText;
            continue;
        }
        // Reset at each token, so it reaches only the one right after the comment: "a<!--x-->b"
        // gives "ab", while text on both sides of a child is joined with CR LF.
        const bool continues = std::exchange(textContinues, false);
        afterText = kind == xtText;
        const std::string token = tokens.TokenString();
        if (kind == xtDeclaration) {
            readDeclaration(token);
            continue;
        }
        // After the document element has closed, only comments and declarations may follow.
        if (current == nullptr)
            malformed(EMalformedXML::Fault::ContentAfterEnd,
                      "Content after the end of the document");
        switch (kind) {
            case xtText:
                // Runs of one element (one cut at a refill, or text around a child) are joined
                // by CR LF; each run is decoded once.
                if (isBlank(current->text_))
                    current->text_ = XMLDecode(token, FastReplResChar);
                else
                    current->text_ += (continues ? "" : "\r\n") + XMLDecode(token, FastReplResChar);
                break;
            case xtStartTag:
                deeper();
                // Three cases: a streamed element goes below `scratch`, an element below a named
                // one becomes its child, and the first start tag merely names the root.
                if (streamsBelow(current)) {
                    streamed = &scratch.New();
                    streamed->parent_ = current;
                    current = streamed;
                } else if (!isBlank(current->name_)) {
                    current = &current->New();
                }
                current->name_ = XMLTagName(token);
                current->attributes_ = XMLParseAttributes(token, FastReplResChar);
                break;
            // Closes the innermost open element whatever name the tag has. A differing name is not
            // refused but counted, and for the first one the line where the closed element began
            // is kept. "</a >" is compared as "a".
            case xtEndTag: {
                std::string_view name =
                    std::string_view(token).substr(std::min<std::size_t>(2, token.size()));
                if (name.ends_with('>')) name.remove_suffix(1);
                while (!name.empty() && static_cast<unsigned char>(name.back()) <= 32)
                    name.remove_suffix(1);
                if (name != current->name_ && mismatchedEndTags_++ == 0)
                    firstMismatchLine_ = openLines.empty() ? tokens.LineNumber() : openLines.back();
                // The parent must come from visitStreamed() here, because the streamed item no
                // longer exists afterwards.
                current = current == streamed ? visitStreamed() : current->parent_;
                if (!openLines.empty()) openLines.pop_back();
                break;
            }
            case xtEmptyTag: {
                // An empty element counts towards the depth for a moment, so MaxDepth applies to
                // it as well, but it does not stay open.
                deeper();
                openLines.pop_back();
                const bool streams = streamsBelow(current);
                TXMLItem& item = streams ? scratch.New() : current->New();
                item.name_ = XMLTagName(token);
                item.attributes_ = XMLParseAttributes(token, FastReplResChar);
                if (streams) {
                    streamed = &item;
                    streamed->parent_ = current;
                    visitStreamed();
                }
                break;
            }
            default:
                break;
        }
    }
    // An element the document left open is read as the tree would hold it.
    if (streamed != nullptr) visitStreamed();
    // True only if the root's end tag was read. `current` may point to a destroyed streamed
    // element here, so it must not be followed any more.
    documentClosed_ = current == nullptr;
}

// Returns false when BeforeSave refuses, with nothing written. The whole text is built in memory
// first, and its bytes are not converted: Encoding is just the name put into the declaration.
bool TFastXMLParser::SaveToStream(std::ostream& stream, bool skipStyleSheet) {
    bool allow = true;
    if (BeforeSave) BeforeSave(*this, allow);
    if (!allow) return false;
    std::string out = "<?xml version=\"1.0\" encoding=\"" + Encoding + "\" ?>\r\n";
    if (!skipStyleSheet && !isBlank(StyleSheet))
        out += "<?xml-stylesheet type=\"text/xsl\" href=\"" + StyleSheet + "\"?>\r\n";
    root_->appendXML(out, 2);
    stream.write(out.data(), std::streamsize(out.size()));
    if (!stream) throw core::Error(core::ErrorCategory::File, "The XML text could not be written");
    if (OnSaved) OnSaved(*this);
    return true;
}

// Writes "name.xml.saving" beside the file and moves it into place only after a complete save, so
// a failure leaves the earlier file as it was. OnSaved is raised by SaveToStream, hence before the
// move.
void TFastXMLParser::SaveToFile(const std::filesystem::path& file) {
    // A file that is itself a style sheet gets no reference to one.
    const bool styleSheetFile = core::upperCase(file.extension().string()) == ".XSL";
    std::filesystem::path temporary = file;
    temporary += ".saving";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            throw core::Error(core::ErrorCategory::File, "Cannot create file " + file.string());
        bool saved = false;
        try {
            saved = SaveToStream(out, styleSheetFile);
            // Closing flushes the last buffered bytes, so a full disk may show only here; the
            // stream is checked afterwards for that reason.
            out.close();
            if (!out)
                throw core::Error(core::ErrorCategory::File, "Cannot write file " + file.string());
        } catch (...) {
            // Closed before the removal, since Windows does not delete a file that is still open
            // this way.
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw;
        }
        if (!saved) {
            // A save the BeforeSave event cancelled leaves the file as it was.
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return;
        }
    }
    if (core::putInPlace(temporary, file))
        throw core::Error(core::ErrorCategory::File, "Cannot write file " + file.string());
}

}  // namespace fastxml
