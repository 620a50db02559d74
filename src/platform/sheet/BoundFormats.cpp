// Conditional formats, data validations, hyperlinks and comments: kept as read, each bound to
// ranges of cells, and copied with a band of rows to where its copies went.

#include "sheet/Worksheet.h"

#include "sheet/Formula.h"
#include "sheet/SheetData.h"
#include "sheet/xlsx/Package.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_map>

namespace sheet {

namespace {

using detail::RawElement;

enum class Bound { None, Whole, Children };

// Conditional formats are bound as a whole (their sqref); validations and hyperlinks child by
// child (sqref, ref).
Bound boundKind(const std::string& localName) {
    if (localName == "conditionalFormatting") return Bound::Whole;
    if (localName == "dataValidations" || localName == "hyperlinks") return Bound::Children;
    return Bound::None;
}

const char* rangeAttribute(pugi::xml_node n) {
    return xlsx::localName(n.name()) == "hyperlink" ? "ref" : "sqref";
}

// The ranges of a sqref ("A1:B2 D4"); empty when one does not parse.
std::vector<Range> rangesOf(std::string_view sqref) {
    std::vector<Range> out;
    std::size_t i = 0;
    while (i < sqref.size()) {
        const std::size_t end = std::min(sqref.find(' ', i), sqref.size());
        if (end > i) {
            const auto r = Range::tryParse(sqref.substr(i, end - i));
            if (!r) return {};
            out.push_back(*r);
        }
        i = end + 1;
    }
    return out;
}

bool within(const std::vector<Range>& ranges, const Range& area) {
    if (ranges.empty()) return false;
    for (const Range& r : ranges)
        if (!area.contains(r)) return false;
    return true;
}

std::string textOf(pugi::xml_node n) {
    std::ostringstream out;
    n.print(out, "", pugi::format_raw);
    return out.str();
}

bool parse(pugi::xml_document& doc, const std::string& xml) {
    return doc.load_buffer(xml.data(), xml.size(),
                           pugi::parse_default | pugi::parse_ws_pcdata_single) &&
           doc.first_child();
}

// The ranges at each copy: a copy of the band goes `rows[k] - source.firstRow` rows down and
// `columns` to the right. Copies of a range that meet are one range; the first copy of the first
// range comes first, the corner its formulas are relative to.
std::string copiedSqref(const std::vector<Range>& ranges, const Range& source,
                        const std::vector<int>& rows, int columns) {
    std::string out;
    for (const Range& r : ranges) {
        Range run{};
        bool open = false;
        const auto flush = [&] {
            if (!open) return;
            if (!out.empty()) out += ' ';
            out += run.toString();
            open = false;
        };
        for (const int row : rows) {
            const int down = row - source.firstRow;
            const Range c{r.firstRow + down, r.firstColumn + columns, r.lastRow + down,
                          r.lastColumn + columns};
            if (c.lastRow > kMaxRows || c.firstColumn < 1 || c.lastColumn > kMaxColumns) continue;
            if (open && c.firstRow == run.lastRow + 1) {
                run.lastRow = c.lastRow;
                continue;
            }
            flush();
            run = c;
            open = true;
        }
        flush();
    }
    return out;
}

// Moves the formulas under `n` as a copy `rows` down and `columns` right moves them.
void offsetFormulas(pugi::xml_node n, int rows, int columns) {
    for (pugi::xml_node c : n.children()) {
        if (c.type() != pugi::node_element) continue;
        const std::string name = xlsx::localName(c.name());
        if (name == "formula" || name == "formula1" || name == "formula2") {
            try {
                c.text().set(offsetFormula(c.child_value(), rows, columns).c_str());
            } catch (const std::exception&) {
                // a formula that does not parse is kept as it is
            }
            continue;
        }
        offsetFormulas(c, rows, columns);
    }
}

// The element of that kind in `d`, made after `like` (without its children) when there is none.
RawElement& containerIn(detail::WorksheetData& d, const std::string& name, pugi::xml_node like) {
    for (RawElement& e : d.extras)
        if (e.name == name) return e;
    pugi::xml_document empty;
    pugi::xml_node copy = empty.append_copy(like);
    while (copy.first_child()) copy.remove_child(copy.first_child());
    d.extras.push_back({name, textOf(copy)});
    return d.extras.back();
}

void setCount(pugi::xml_node container) {
    if (pugi::xml_attribute count = container.attribute("count")) {
        int n = 0;
        for (pugi::xml_node c : container.children())
            if (c.type() == pugi::node_element) ++n;
        count.set_value(n);
    }
}

// ---- comments --------------------------------------------------------------------------
//
// A sheet's comments are a part of their own, a <comment ref="B3" authorId=".."> each, with a
// shape each in the sheet's VML drawing (the part its <legacyDrawing> names): a <v:shape> whose
// <x:ClientData ObjectType="Note"> names the cell by <x:Row> and <x:Column>, counted from 0, and
// places the box by <x:Anchor> (left column, offset, top row, offset, right column, offset,
// bottom row, offset). A comment's copy needs both, or readers repair the file.

constexpr unsigned kPartParse =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata | pugi::parse_comments;

bool parsePart(pugi::xml_document& doc, std::string xml) {
    // Some writers leave the line breaks of a VML drawing's texts unclosed.
    for (std::size_t at = 0; (at = xml.find("<br>", at)) != std::string::npos; at += 5)
        xml.replace(at, 4, "<br/>");
    return doc.load_buffer(xml.data(), xml.size(), kPartParse) && doc.document_element();
}

std::string partText(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

bool named(pugi::xml_node n, std::string_view localName) {
    return n.type() == pugi::node_element && xlsx::localName(n.name()) == localName;
}

pugi::xml_node childNamed(pugi::xml_node n, std::string_view localName) {
    for (pugi::xml_node c : n.children())
        if (named(c, localName)) return c;
    return {};
}

// The attribute of that local name, whatever its prefix.
pugi::xml_attribute attributeNamed(pugi::xml_node n, std::string_view localName) {
    for (pugi::xml_attribute a : n.attributes())
        if (xlsx::localName(a.name()) == localName) return a;
    return {};
}

struct NoteParts {
    detail::KeptPart* comments = nullptr;
    detail::KeptPart* vml = nullptr;
};

NoteParts notePartsOf(detail::WorkbookData& book, const detail::WorksheetData& d) {
    std::string drawingId;
    for (const RawElement& e : d.extras) {
        pugi::xml_document doc;
        if (e.name == "legacyDrawing" && parse(doc, e.xml))
            drawingId = attributeNamed(doc.first_child(), "id").value();
    }
    // Sheets are renumbered but stay in their folder, so a new sheet resolves as any other.
    const std::string sheetPart = d.partName.empty() ? "xl/worksheets/sheet1.xml" : d.partName;
    const auto partOf = [&](const detail::Relationship& r) -> detail::KeptPart* {
        if (r.targetMode == "External") return nullptr;
        const auto it = book.keptParts.find(xlsx::resolveTarget(sheetPart, r.target));
        return it == book.keptParts.end() ? nullptr : &it->second;
    };
    NoteParts parts;
    for (const detail::Relationship& r : d.rels) {
        const std::string_view type = r.type;
        if (type.size() > 9 && type.substr(type.size() - 9) == "/comments")
            parts.comments = partOf(r);
        else if (!drawingId.empty() && r.id == drawingId)
            parts.vml = partOf(r);
    }
    return parts;
}

std::optional<Range> commentCell(pugi::xml_node comment) {
    const auto r = Range::tryParse(comment.attribute("ref").value());
    if (!r || !r->isSingleCell()) return std::nullopt;
    return r;
}

int numberIn(pugi::xml_node n) {
    const std::string_view text = n.child_value();
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    int value = -1;
    if (first != std::string_view::npos)
        std::from_chars(text.data() + first, text.data() + text.size(), value);
    return value;
}

// The cell a note shape draws the comment of; none for other shapes.
std::optional<Range> noteCell(pugi::xml_node shape) {
    if (!named(shape, "shape")) return std::nullopt;
    const pugi::xml_node data = childNamed(shape, "ClientData");
    if (!data || std::string_view(data.attribute("ObjectType").value()) != "Note")
        return std::nullopt;
    const int row = numberIn(childNamed(data, "Row")),
              column = numberIn(childNamed(data, "Column"));
    if (row < 0 || column < 0) return std::nullopt;
    return Range::cell(row + 1, column + 1);
}

// Moves a note shape `rows` down and `columns` right: its cell and its box.
void moveNote(pugi::xml_node shape, int rows, int columns) {
    const pugi::xml_node data = childNamed(shape, "ClientData");
    const auto shift = [](pugi::xml_node n, int by) {
        if (n) n.text().set((std::to_string(numberIn(n) + by)).c_str());
    };
    shift(childNamed(data, "Row"), rows);
    shift(childNamed(data, "Column"), columns);
    if (pugi::xml_node anchor = childNamed(data, "Anchor")) {
        std::vector<int> values;
        std::string_view text = anchor.child_value();
        while (!text.empty()) {
            const std::size_t comma = std::min(text.find(','), text.size());
            std::string_view item = text.substr(0, comma);
            while (!item.empty() && (item.front() == ' ' || item.front() == '\n'))
                item.remove_prefix(1);
            int value = 0;
            if (std::from_chars(item.data(), item.data() + item.size(), value).ec != std::errc())
                return;
            values.push_back(value);
            text.remove_prefix(std::min(comma + 1, text.size()));
        }
        if (values.size() != 8) return;
        values[0] += columns, values[2] += rows, values[4] += columns, values[6] += rows;
        // A box moved past the sheet's first row or column keeps its size at the edge.
        for (const int first : {0, 2}) {
            if (values[std::size_t(first)] >= 0) continue;
            values[std::size_t(first) + 4] -= values[std::size_t(first)];
            values[std::size_t(first)] = 0;
        }
        std::string moved;
        for (const int v : values) moved += (moved.empty() ? "" : ", ") + std::to_string(v);
        anchor.text().set(moved.c_str());
    }
}

// The number of a shape id in the form "_x0000_s1025"; -1 for another form.
int shapeNumber(std::string_view id) {
    constexpr std::string_view prefix = "_x0000_s";
    if (id.substr(0, prefix.size()) != prefix) return -1;
    int n = -1;
    const auto [end, ec] = std::from_chars(id.data() + prefix.size(), id.data() + id.size(), n);
    return ec == std::errc() && end == id.data() + id.size() ? n : -1;
}

// The blocks of 1024 shape ids a VML drawing claims (<o:idmap data="1,3">).
std::set<int> idBlocksIn(std::string_view data) {
    std::set<int> blocks;
    for (std::size_t i = 0; i < data.size();) {
        int block = 0;
        const auto [end, ec] = std::from_chars(data.data() + i, data.data() + data.size(), block);
        if (ec == std::errc()) blocks.insert(block);
        i = std::size_t(end - data.data()) + 1;
    }
    return blocks;
}

// Gives copied shapes ids of their own within blocks of ids the drawing claims, claiming blocks
// no other drawing of the workbook claims when its own are full.
class ShapeIds {
public:
    ShapeIds(const detail::WorkbookData& book, pugi::xml_node root) {
        for (pugi::xml_node layout : root.children())
            if (named(layout, "shapelayout")) idmap_ = childNamed(layout, "idmap");
        if (idmap_) own_ = idBlocksIn(idmap_.attribute("data").value());
        for (const auto& [name, part] : book.keptParts) {
            if (name.size() < 4 || name.substr(name.size() - 4) != ".vml") continue;
            for (std::size_t at = 0; (at = part.bytes.find("idmap", at)) != std::string::npos;) {
                const std::size_t data = part.bytes.find("data=\"", at);
                const std::size_t end =
                    data == std::string::npos ? data : part.bytes.find('"', data + 6);
                if (end == std::string::npos) break;
                const auto blocks =
                    idBlocksIn(std::string_view(part.bytes).substr(data + 6, end - data - 6));
                taken_.insert(blocks.begin(), blocks.end());
                at = end;
            }
        }
        for (pugi::xml_node shape : root.children())
            next_ = std::max(next_, shapeNumber(shape.attribute("id").value()) + 1);
    }

    std::string next() {
        if (idmap_ && !own_.count(next_ / 1024)) {
            if (taken_.count(next_ / 1024)) {
                int block = 1;
                while (taken_.count(block)) ++block;
                next_ = block * 1024 + 1;
            }
            own_.insert(next_ / 1024);
            taken_.insert(next_ / 1024);
            std::string data;
            for (const int b : own_) data += (data.empty() ? "" : ",") + std::to_string(b);
            idmap_.attribute("data").set_value(data.c_str());
        }
        return "_x0000_s" + std::to_string(next_++);
    }

private:
    pugi::xml_node idmap_;
    std::set<int> own_, taken_;
    int next_ = 1025;
};

// Removes the comments (or, `shapes`, the note shapes) of `part` whose cell `gone` says.
template <typename Gone>
void removeWhere(detail::KeptPart* part, bool shapes, const Gone& gone) {
    pugi::xml_document doc;
    if (!part || !parsePart(doc, part->bytes)) return;
    pugi::xml_node parent =
        shapes ? doc.document_element() : childNamed(doc.document_element(), "commentList");
    bool removed = false;
    for (pugi::xml_node c = parent.first_child(); c;) {
        const pugi::xml_node next = c.next_sibling();
        if (const auto cell = shapes ? noteCell(c) : commentCell(c); cell && gone(*cell)) {
            parent.remove_child(c);
            removed = true;
        }
        c = next;
    }
    if (removed) part->bytes = partText(doc);
}

template <typename Gone>
void removeComments(detail::WorkbookData& book, const detail::WorksheetData& d, const Gone& gone) {
    const NoteParts parts = notePartsOf(book, d);
    removeWhere(parts.comments, false, gone);
    removeWhere(parts.vml, true, gone);
}

// Where the rows of a template range went in a report written from bands: its top row with the
// first copy of its band, its bottom row with the last copy of its band. A row outside every
// written band goes to the nearest band towards the range's inside (the first row of the next
// band below for the top, the last row of the band above for the bottom); nullopt when the range
// keeps no row, as one wholly outside the bands.
std::optional<Range> placedRange(const Range& r, const std::vector<BandCopies>& bands) {
    std::optional<int> top, bottom;
    int columns = 0;
    const BandCopies* below = nullptr;
    const BandCopies* above = nullptr;
    for (const BandCopies& b : bands) {
        if (b.rows.empty()) continue;
        if (b.top <= r.firstRow && r.firstRow <= b.bottom) {
            top = b.rows.front() + (r.firstRow - b.top);
            columns = b.columns;
        } else if (b.top > r.firstRow && (!below || b.top < below->top)) {
            below = &b;
        }
        if (b.top <= r.lastRow && r.lastRow <= b.bottom)
            bottom = b.rows.back() + (r.lastRow - b.top);
        else if (b.bottom < r.lastRow && (!above || b.bottom > above->bottom))
            above = &b;
    }
    if (!top && below) {
        top = below->rows.front();
        columns = below->columns;
    }
    if (!bottom && above) bottom = above->rows.back() + (above->bottom - above->top);
    if (!top || !bottom || *top > *bottom) return std::nullopt;
    const Range placed{*top, r.firstColumn + columns, *bottom, r.lastColumn + columns};
    if (placed.firstRow < 1 || placed.lastRow > kMaxRows || placed.firstColumn < 1 ||
        placed.lastColumn > kMaxColumns)
        return std::nullopt;
    return placed;
}

// The sqref of `ranges` placed so; empty when none keeps a row. `moved` gets how far the first
// range's corner went (rows, columns), which its formulas are relative to.
std::string placedSqref(const std::vector<Range>& ranges, const std::vector<BandCopies>& bands,
                        std::pair<int, int>& moved) {
    std::string out;
    bool first = true;
    for (const Range& r : ranges) {
        const auto placed = placedRange(r, bands);
        if (!placed) continue;
        if (first) moved = {placed->firstRow - r.firstRow, placed->firstColumn - r.firstColumn};
        first = false;
        if (!out.empty()) out += ' ';
        out += placed->toString();
    }
    return out;
}

void copyComments(detail::WorkbookData& sourceBook, const detail::WorksheetData& sourceSheet,
                  const Range& source, detail::WorkbookData& targetBook,
                  const detail::WorksheetData& targetSheet, const std::vector<int>& rows,
                  int columns) {
    const NoteParts from = notePartsOf(sourceBook, sourceSheet);
    pugi::xml_document sourceDoc;
    if (!from.comments || !parsePart(sourceDoc, from.comments->bytes)) return;
    struct Note {
        Range cell;
        std::string author;
        pugi::xml_node comment, shape;
    };
    std::vector<Note> notes;
    std::vector<std::string> authors;
    for (pugi::xml_node a : childNamed(sourceDoc.document_element(), "authors").children())
        if (named(a, "author")) authors.push_back(a.child_value());
    for (pugi::xml_node c : childNamed(sourceDoc.document_element(), "commentList").children()) {
        const auto cell = commentCell(c);
        if (!cell || !source.contains(*cell)) continue;
        const int author = c.attribute("authorId").as_int(-1);
        notes.push_back({*cell,
                         author >= 0 && author < int(authors.size()) ? authors[std::size_t(author)]
                                                                     : std::string(),
                         c,
                         {}});
    }
    if (notes.empty()) return;
    pugi::xml_document sourceVml;
    if (from.vml && parsePart(sourceVml, from.vml->bytes))
        for (pugi::xml_node s : sourceVml.document_element().children())
            if (const auto cell = noteCell(s))
                for (Note& note : notes)
                    if (note.cell == *cell) note.shape = s;

    // The target's comment of a cell is replaced by the copy that lands on it.
    const NoteParts into = notePartsOf(targetBook, targetSheet);
    pugi::xml_document targetDoc, targetVml;
    if (!into.comments || !parsePart(targetDoc, into.comments->bytes)) return;
    const bool drawn = into.vml && parsePart(targetVml, into.vml->bytes);
    pugi::xml_node root = targetDoc.document_element();
    pugi::xml_node authorList = childNamed(root, "authors");
    if (!authorList) authorList = root.prepend_child("authors");
    pugi::xml_node list = childNamed(root, "commentList");
    if (!list) list = root.append_child("commentList");
    std::vector<std::string> targetAuthors;
    for (pugi::xml_node a : authorList.children())
        if (named(a, "author")) targetAuthors.push_back(a.child_value());
    const auto authorId = [&](const std::string& name) {
        const auto it = std::find(targetAuthors.begin(), targetAuthors.end(), name);
        if (it != targetAuthors.end()) return int(it - targetAuthors.begin());
        authorList.append_child("author").text().set(name.c_str());
        targetAuthors.push_back(name);
        return int(targetAuthors.size()) - 1;
    };
    std::unordered_map<std::string, pugi::xml_node> comments, shapes;
    for (pugi::xml_node c : list.children())
        if (const auto cell = commentCell(c)) comments[cell->toString()] = c;
    pugi::xml_node drawing = drawn ? targetVml.document_element() : pugi::xml_node();
    for (pugi::xml_node s : drawing.children())
        if (const auto cell = noteCell(s)) shapes[cell->toString()] = s;
    std::optional<ShapeIds> ids;
    if (drawn) ids.emplace(targetBook, drawing);

    for (const Note& note : notes) {
        const int author = authorId(note.author);
        for (const int row : rows) {
            const int down = row - source.firstRow;
            const Range cell =
                Range::cell(note.cell.firstRow + down, note.cell.firstColumn + columns);
            if (cell.firstRow < 1 || cell.lastRow > kMaxRows || cell.firstColumn < 1 ||
                cell.lastColumn > kMaxColumns)
                continue;
            const std::string ref = cell.toString();
            if (auto it = comments.find(ref); it != comments.end()) list.remove_child(it->second);
            pugi::xml_node copy = list.append_copy(note.comment);
            comments[ref] = copy;
            copy.attribute("ref").set_value(ref.c_str());
            if (pugi::xml_attribute id = copy.attribute("authorId")) id.set_value(author);
            // An id ties a comment to its thread: the copies are plain comments.
            if (pugi::xml_attribute uid = attributeNamed(copy, "uid")) copy.remove_attribute(uid);
            if (!drawn || !note.shape) continue;
            if (auto it = shapes.find(ref); it != shapes.end()) drawing.remove_child(it->second);
            pugi::xml_node shape = drawing.append_copy(note.shape);
            shapes[ref] = shape;
            moveNote(shape, down, columns);
            if (shapeNumber(shape.attribute("id").value()) >= 0) {
                const std::string id = ids->next();
                shape.attribute("id").set_value(id.c_str());
                if (pugi::xml_attribute spid = attributeNamed(shape, "spid"))
                    spid.set_value(id.c_str());
            }
        }
    }
    into.comments->bytes = partText(targetDoc);
    if (drawn) into.vml->bytes = partText(targetVml);
}

}  // namespace

namespace {

enum class Edit { Kept, Changed, Removed };

// Calls `edit(kind, root)` with each conditional format, validation list and hyperlink list of
// `extras`, and keeps, rewrites or removes the element as it answers.
template <typename EditOne>
void editBound(std::vector<RawElement>& extras, const EditOne& edit) {
    for (auto it = extras.begin(); it != extras.end();) {
        const Bound kind = boundKind(it->name);
        pugi::xml_document doc;
        if (kind == Bound::None || !parse(doc, it->xml)) {
            ++it;
            continue;
        }
        pugi::xml_node root = doc.first_child();
        const Edit done = edit(kind, root);
        if (done == Edit::Removed) {
            it = extras.erase(it);
            continue;
        }
        if (done == Edit::Changed) it->xml = textOf(root);
        ++it;
    }
}

// Removes the children of `root` that `gone` says; Removed when none is left.
template <typename Gone>
Edit removeChildren(pugi::xml_node root, const Gone& gone) {
    bool removed = false, left = false;
    for (pugi::xml_node c = root.first_child(); c;) {
        const pugi::xml_node next = c.next_sibling();
        if (c.type() == pugi::node_element) {
            if (gone(c)) {
                root.remove_child(c);
                removed = true;
            } else {
                left = true;
            }
        }
        c = next;
    }
    if (!left) return Edit::Removed;
    if (!removed) return Edit::Kept;
    setCount(root);
    return Edit::Changed;
}

}  // namespace

void Worksheet::removeBoundFormats(const Range& area) {
    editBound(d_->extras, [&](Bound kind, pugi::xml_node root) {
        if (kind == Bound::Whole)
            return within(rangesOf(root.attribute("sqref").value()), area) ? Edit::Removed
                                                                           : Edit::Kept;
        return removeChildren(root, [&](pugi::xml_node c) {
            return within(rangesOf(c.attribute(rangeAttribute(c)).value()), area);
        });
    });
    removeComments(workbook().data(), *d_, [&](const Range& cell) { return area.contains(cell); });
}

void Worksheet::placeBoundFormats(const std::vector<BandCopies>& bands) {
    // Places one bound element; false when it keeps no cell.
    const auto place = [&](pugi::xml_node n, const char* attribute) {
        std::pair<int, int> moved;
        const std::string sqref =
            placedSqref(rangesOf(n.attribute(attribute).value()), bands, moved);
        if (sqref.empty()) return false;
        n.attribute(attribute).set_value(sqref.c_str());
        offsetFormulas(n, moved.first, moved.second);
        return true;
    };
    editBound(d_->extras, [&](Bound kind, pugi::xml_node root) {
        if (kind == Bound::Whole) return place(root, "sqref") ? Edit::Changed : Edit::Removed;
        const Edit done =
            removeChildren(root, [&](pugi::xml_node c) { return !place(c, rangeAttribute(c)); });
        return done == Edit::Kept ? Edit::Changed : done;
    });
    // A comment is on one cell: one outside every written band has no cell left in the report.
    removeComments(workbook().data(), *d_, [&](const Range& cell) {
        const auto placed = placedRange(cell, bands);
        return !placed || !(*placed == cell);
    });
}

void Worksheet::copyBoundFormats(const Range& source, Worksheet& target,
                                 const std::vector<int>& rows, int columns) const {
    if (rows.empty()) return;
    const int firstDown = rows.front() - source.firstRow;
    std::vector<RawElement> wholes;
    for (const RawElement& e : d_->extras) {
        const Bound kind = boundKind(e.name);
        pugi::xml_document doc;
        if (kind == Bound::None || !parse(doc, e.xml)) continue;
        pugi::xml_node root = doc.first_child();
        if (kind == Bound::Whole) {
            const std::vector<Range> ranges = rangesOf(root.attribute("sqref").value());
            if (!within(ranges, source)) continue;
            const std::string sqref = copiedSqref(ranges, source, rows, columns);
            if (sqref.empty()) continue;
            root.attribute("sqref").set_value(sqref.c_str());
            offsetFormulas(root, firstDown, columns);
            wholes.push_back({e.name, textOf(root)});
            continue;
        }
        std::vector<std::string> copies;
        for (pugi::xml_node c : root.children()) {
            if (c.type() != pugi::node_element) continue;
            const char* attribute = rangeAttribute(c);
            const std::vector<Range> ranges = rangesOf(c.attribute(attribute).value());
            if (!within(ranges, source)) continue;
            pugi::xml_document one;
            pugi::xml_node copy = one.append_copy(c);
            if (kind == Bound::Children && std::string_view(attribute) == "ref") {
                // A hyperlink is one range: one per copy.
                for (const int row : rows) {
                    const std::string ref = copiedSqref(ranges, source, {row}, columns);
                    if (ref.empty()) continue;
                    copy.attribute("ref").set_value(ref.c_str());
                    copies.push_back(textOf(copy));
                }
                continue;
            }
            const std::string sqref = copiedSqref(ranges, source, rows, columns);
            if (sqref.empty()) continue;
            copy.attribute(attribute).set_value(sqref.c_str());
            offsetFormulas(copy, firstDown, columns);
            copies.push_back(textOf(copy));
        }
        if (copies.empty()) continue;
        RawElement& container = containerIn(target.data(), e.name, root);
        pugi::xml_document merged;
        if (!parse(merged, container.xml)) continue;
        pugi::xml_node into = merged.first_child();
        for (const std::string& text : copies) {
            pugi::xml_document one;
            if (parse(one, text)) into.append_copy(one.first_child());
        }
        setCount(into);
        container.xml = textOf(into);
    }
    for (RawElement& e : wholes) target.data().extras.push_back(std::move(e));
    copyComments(workbook().data(), *d_, source, target.workbook().data(), target.data(), rows,
                 columns);
}

}  // namespace sheet
