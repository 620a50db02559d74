// Conditional formats, data validations and hyperlinks: kept as read, each bound to ranges of
// cells, and copied with a band of rows to where its copies went.

#include "sheet/Worksheet.h"

#include "sheet/Formula.h"
#include "sheet/SheetData.h"
#include "sheet/xlsx/Package.h"

#include <pugixml.hpp>

#include <sstream>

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

}  // namespace

void Worksheet::removeBoundFormats(const Range& area) {
    auto& extras = d_->extras;
    for (auto it = extras.begin(); it != extras.end();) {
        const Bound kind = boundKind(it->name);
        pugi::xml_document doc;
        if (kind == Bound::None || !parse(doc, it->xml)) {
            ++it;
            continue;
        }
        pugi::xml_node root = doc.first_child();
        if (kind == Bound::Whole) {
            if (within(rangesOf(root.attribute("sqref").value()), area))
                it = extras.erase(it);
            else
                ++it;
            continue;
        }
        bool removed = false, left = false;
        for (pugi::xml_node c = root.first_child(); c;) {
            const pugi::xml_node next = c.next_sibling();
            if (c.type() == pugi::node_element) {
                if (within(rangesOf(c.attribute(rangeAttribute(c)).value()), area)) {
                    root.remove_child(c);
                    removed = true;
                } else {
                    left = true;
                }
            }
            c = next;
        }
        if (!left) {
            it = extras.erase(it);
            continue;
        }
        if (removed) {
            setCount(root);
            it->xml = textOf(root);
        }
        ++it;
    }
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
}

}  // namespace sheet
