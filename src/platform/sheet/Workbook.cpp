/*
 * Implements the workbook as an ordered list of heap-held sheets plus the state they share:
 * styles, texts and defined names. Each sheet keeps a pointer back to its workbook, so moving or
 * copying a workbook must set those pointers anew. Sheets are addressed by position, and the
 * active sheet and the names local to a sheet store such positions. Every change to the order of
 * the sheets therefore also adjusts these, and copying or deleting a sheet rewrites formula texts
 * that mention it by name.
 */
#include "sheet/Workbook.h"

#include "sheet/Formula.h"
#include "sheet/RowStore.h"
#include "sheet/SheetData.h"

#include "core/Error.h"
#include "core/TextUtils.h"

#include <algorithm>

namespace sheet {

Workbook::Workbook() : d_(std::make_unique<detail::WorkbookData>()) { d_->owner = this; }
Workbook::~Workbook() = default;

// The sheets stay where they are on the heap, so references to them survive the move; only their
// pointers to the workbook have to follow. Afterwards `other` holds no data and may only be
// destroyed or assigned to.
Workbook::Workbook(Workbook&& other) noexcept : d_(std::move(other.d_)) {
    d_->owner = this;
    for (auto& s : d_->sheets) s->data().book = this;
}

// The sheets this workbook held before are destroyed here, so references to them end with the
// assignment.
Workbook& Workbook::operator=(Workbook&& other) noexcept {
    d_ = std::move(other.d_);
    d_->owner = this;
    for (auto& s : d_->sheets) s->data().book = this;
    return *this;
}

Workbook Workbook::copy() const {
    Workbook book;
    // Only the WorkbookParts base is assigned, so the new workbook keeps the `owner` its
    // constructor set and starts with no sheets.
    static_cast<detail::WorkbookParts&>(*book.d_) = static_cast<const detail::WorkbookParts&>(*d_);
    book.d_->sheets.reserve(d_->sheets.size());
    for (const auto& s : d_->sheets) {
        std::unique_ptr<Worksheet> ws(new Worksheet(book, s->name()));
        *ws->d_ = *s->d_;
        // Assigning the sheet data also copied the source's workbook pointer, so it is set back
        // here. If returning `book` moves it, the move constructor sets the pointer once more.
        ws->d_->book = &book;
        book.d_->sheets.push_back(std::move(ws));
    }
    return book;
}

bool Workbook::isMacroEnabled() const { return d_->macroEnabled; }

void Workbook::setCompressionLevel(int level) {
    // Levels outside 1 to 9 are pulled to the nearer end: 0 becomes 1 and 12 becomes 9.
    d_->compressionLevel = std::clamp(level, 1, 9);
}
int Workbook::sheetCount() const { return int(d_->sheets.size()); }

Worksheet& Workbook::sheet(int index) {
    if (index < 0 || index >= sheetCount())
        throw core::InternalError("Workbook.sheet", "no sheet at " + std::to_string(index));
    return *d_->sheets[size_t(index)];
}

const Worksheet& Workbook::sheet(int index) const { return const_cast<Workbook*>(this)->sheet(index); }

Worksheet* Workbook::findSheet(std::string_view name) {
    for (auto& s : d_->sheets)
        if (core::sameText(s->name(), name)) return s.get();
    return nullptr;
}

// Places a new sheet at `position`; a negative position or one past the end appends. The name is
// checked before anything changes, so a refused name leaves the workbook as it was.
Worksheet& Workbook::addSheet(const std::string& name, int position) {
    detail::checkSheetName(*d_, name, nullptr);
    std::unique_ptr<Worksheet> ws(new Worksheet(*this, name));
    if (position < 0 || position > sheetCount()) position = sheetCount();
    // Names local to sheets after the insertion point keep pointing at their sheet.
    for (auto& n : d_->names)
        if (n.localSheet >= position) ++n.localSheet;
    // The same sheet stays active when the new one lands at or before it: with sheet 2 active,
    // inserting at 1 makes it 3. In an empty workbook index 0 already fits the first sheet.
    if (d_->activeSheet >= position && sheetCount() > 0) ++d_->activeSheet;
    auto it = d_->sheets.insert(d_->sheets.begin() + position, std::move(ws));
    return **it;
}

// Adds an empty sheet through addSheet, then fills it field by field from the source. `source`
// stays valid through the insertion because the list holds pointers, but its index may shift.
Worksheet& Workbook::copySheet(const Worksheet& source, const std::string& name, int position) {
    if (&source.workbook() != this)
        throw core::InternalError("Workbook.copySheet", "the sheet belongs to another workbook");
    const int sourceIndex = source.index();
    Worksheet& copy = addSheet(name, position);
    const auto& s = source.data();
    auto& t = copy.data();
    // The copy is shown even when its source is hidden.
    t.visibility = Visibility::Visible;
    t.rows = s.rows;
    t.columns = s.columns;
    t.formulas = s.formulas;
    t.merges = s.merges;
    t.pageSetup = s.pageSetup;
    t.hasMargins = s.hasMargins;
    t.headerFooter = s.headerFooter;
    t.rowBreaks = s.rowBreaks;
    t.columnBreaks = s.columnBreaks;
    t.defaultRowHeight = s.defaultRowHeight;
    t.defaultColumnWidth = s.defaultColumnWidth;
    t.sheetPr = s.sheetPr;
    t.sheetViews = s.sheetViews;
    t.sheetFormatPr = s.sheetFormatPr;
    t.rootAttributes = s.rootAttributes;
    // Kept elements that point at other parts through relationships (drawings, comments) are
    // not duplicated: two sheets must not share one drawing part.
    auto ownPart = [](const std::string& xml) {
        // The second test catches relationship ids written with a namespace prefix other than "r".
        return xml.find("r:id") == std::string::npos && xml.find(":id=") == std::string::npos;
    };
    for (const auto& e : s.extras)
        if (ownPart(e.xml)) t.extras.push_back(e);
    if (ownPart(s.pageSetupAsRead)) t.pageSetupAsRead = s.pageSetupAsRead;
    // References of the copy's own formulas to the source sheet by name point to the copy.
    for (auto& f : t.formulas) f.text = renameSheetInFormula(f.text, source.name(), name);
    // Names local to the source sheet are duplicated for the copy (print area, titles ...).
    const int copyIndex = copy.index();
    // The names were already renumbered by addSheet, so the source is looked up where it stands
    // now. Copying sheet 2 to position 0 moves the source to 3, while copying it to position 5
    // leaves it at 2.
    const int from = sourceIndex >= copyIndex ? sourceIndex + 1 : sourceIndex;
    // Collected apart, since appending to the names while looping over them would invalidate the
    // loop.
    std::vector<DefinedName> added;
    for (const auto& n : d_->names)
        if (n.localSheet == from) {
            DefinedName c = n;
            c.localSheet = copyIndex;
            c.formula = renameSheetInFormula(n.formula, source.name(), name);
            added.push_back(c);
        }
    d_->names.insert(d_->names.end(), added.begin(), added.end());
    return copy;
}

void Workbook::deleteSheet(int index) {
    if (index < 0 || index >= sheetCount())
        throw core::InternalError("Workbook.deleteSheet", "no sheet at " + std::to_string(index));
    // Copied because the erase destroys the sheet, and the formulas are searched for its name
    // after that.
    const std::string name = d_->sheets[size_t(index)]->name();
    d_->sheets.erase(d_->sheets.begin() + index);
    for (auto& s : d_->sheets)
        for (auto& f : s->data().formulas) f.text = removeSheetFromFormula(f.text, name);
    // Names of the deleted sheet go before the renumbering; otherwise the next sheet's names would
    // move onto `index` and be dropped with them.
    std::erase_if(d_->names, [&](const DefinedName& n) { return n.localSheet == index; });
    for (auto& n : d_->names) {
        if (n.localSheet > index) --n.localSheet;
        n.formula = removeSheetFromFormula(n.formula, name);
    }
    // Deleting the active sheet makes the one that takes its place active, or the new last sheet
    // when there is none; an emptied workbook goes back to 0.
    if (d_->activeSheet >= sheetCount()) d_->activeSheet = std::max(0, sheetCount() - 1);
    else if (d_->activeSheet > index) --d_->activeSheet;
}

void Workbook::moveSheet(int from, int to) {
    if (from < 0 || from >= sheetCount() || to < 0 || to >= sheetCount())
        throw core::InternalError("Workbook.moveSheet", "no such position");
    if (from == to) return;
    const size_t n = d_->sheets.size();
    // `order` lists the old indexes in their new sequence and `newIndex` is its inverse. Moving
    // sheet 0 to 2 among four gives order 1, 2, 0, 3, so old index 0 maps to 2, 1 to 0, 2 to 1,
    // and 3 stays.
    std::vector<int> newIndex(n);
    std::vector<int> order(n);
    for (int i = 0; i < sheetCount(); ++i) order[size_t(i)] = i;
    const int moved = order[size_t(from)];
    order.erase(order.begin() + from);
    order.insert(order.begin() + to, moved);
    for (int i = 0; i < sheetCount(); ++i) newIndex[size_t(order[size_t(i)])] = i;
    auto ws = std::move(d_->sheets[size_t(from)]);
    d_->sheets.erase(d_->sheets.begin() + from);
    d_->sheets.insert(d_->sheets.begin() + to, std::move(ws));
    // Global names carry -1 and have no sheet to follow.
    for (auto& n : d_->names)
        if (n.localSheet >= 0) n.localSheet = newIndex[size_t(n.localSheet)];
    d_->activeSheet = newIndex[size_t(d_->activeSheet)];
}

int Workbook::activeSheet() const { return d_->activeSheet; }

void Workbook::setActiveSheet(int index) {
    if (index < 0 || index >= sheetCount())
        throw core::InternalError("Workbook.setActiveSheet", "no sheet at " + std::to_string(index));
    d_->activeSheet = index;
}

StyleId Workbook::addFormat(const CellFormat& format) { return d_->styles.add(format); }
// An id beyond the table falls back to format 0.
const CellFormat& Workbook::format(StyleId id) const { return d_->styles.at(id < d_->styles.size() ? id : 0); }
std::size_t Workbook::formatCount() const { return d_->styles.size(); }

const std::vector<DefinedName>& Workbook::definedNames() const { return d_->names; }

// Replaces the formula of a name with the same text, ignoring case, and the same scope, keeping
// its `hidden` flag; otherwise adds a new one. The formula is checked first, so a refused one
// changes nothing.
void Workbook::setDefinedName(const std::string& name, const std::string& formula, int localSheet) {
    std::string f = formula;
    if (!f.empty() && f.front() == '=') f.erase(0, 1);
    checkFormula(f);
    for (auto& n : d_->names)
        if (core::sameText(n.name, name) && n.localSheet == localSheet) {
            n.formula = f;
            return;
        }
    d_->names.push_back({name, localSheet, f, false});
}

void Workbook::removeDefinedName(const std::string& name, int localSheet) {
    std::erase_if(d_->names, [&](const DefinedName& n) {
        return core::sameText(n.name, name) && n.localSheet == localSheet;
    });
}

std::size_t setUndeflatedRowsBudget(std::size_t bytes) {
    return detail::RowStore::setRawBudget(bytes);
}

}  // namespace sheet
