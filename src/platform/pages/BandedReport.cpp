// Band expansion:
//
//   page 1                       page n
//   +--------------------+       +--------------------+
//   | page header        |       | page header        |
//   | title              |       | column header      |
//   | column header      |       | group header(s)    |  a group whose key changed: footers
//   | group header(s)    |       | detail             |  of it and the groups inside it
//   | detail  x records  |       | ...                |  (innermost first), then headers
//   | group footer(s)    |       | group footer(s)    |  (outermost first)
//   | ...                |       | summary            |
//   |                    |       |                    |
//   | page footer        |       | page footer        |  at the bottom margin
//   +--------------------+       +--------------------+
//
// A band that does not fit above the page footer's place moves to a new page.
#include "pages/BandedReport.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "data/DataSet.h"

#include <map>

namespace pages {

namespace {

// The running figures of one scope, either the whole report or one group. Sums are keyed by field
// name.
struct Totals {
    std::map<std::string, double> sums;
    long long count = 0;
};

// The search resumes behind the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty, or the loop would not end.
void replaceAll(std::string& s, std::string_view from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// Lays out one report in a single pass and is used once. It binds to the report's printer() on
// construction, so the PreparedReport must already be in place. Bands go through band, which may
// break the page, or through place, which prints at y_ unconditionally.
class Builder {
public:
    Builder(BandedReport& report, data::DataSet& ds, const core::FormatSettings& fs)
        : report_(report), ds_(ds), fs_(fs), out_(*report.printer()) {}

    void run() {
        const BandLayout& l = report_.layout;
        // Level 0 is the whole report and level i + 1 belongs to l.groups[i], hence one more level
        // than there are groups.
        levels_.assign(l.groups.size() + 1, {});
        groupFields_.clear();
        for (const BandGroup& g : l.groups) groupFields_.push_back(&ds_.fieldByName(g.field));
        // The fields found are dropped here; the lookups are made for their failures, which then
        // come before the first page is laid out.
        for (const Band* b : {&l.detail, &l.summary})
            for (const BandElement& e : b->elements)
                if (e.kind == BandElement::Kind::Total) ds_.fieldByName(e.text);
        for (const BandGroup& g : l.groups)
            for (const BandElement& e : g.footer.elements)
                if (e.kind == BandElement::Kind::Total) ds_.fieldByName(e.text);

        newPage(true);
        std::vector<std::string> keys;
        bool first = true;
        for (ds_.first(); !ds_.eof(); ds_.next()) {
            std::vector<std::string> now;
            for (data::Field* f : groupFields_) now.push_back(f->displayText());
            // Index of the outermost group that changed; the size of the list means none did. The
            // first record starts at 0, so every header is printed. Going from keys {North, Oslo}
            // to {South, Oslo} gives 0, and the inner group restarts too although its text is the
            // same.
            std::size_t changed = first ? 0 : now.size();
            for (std::size_t i = 0; !first && i < now.size(); ++i)
                if (now[i] != keys[i]) {
                    changed = i;
                    break;
                }
            // Footers come before the resets below and before accumulate, so their totals cover
            // the group that ended and leave out the record just reached.
            if (!first)
                for (std::size_t i = now.size(); i-- > changed;) band(l.groups[i].footer, i + 1);
            for (std::size_t i = changed; i < now.size(); ++i) {
                levels_[i + 1] = {};
                band(l.groups[i].header, i + 1);
            }
            keys = std::move(now);
            first = false;
            // Counting before printing makes a Count in the detail band include its own record:
            // the first record of a group shows 1. The detail band uses the innermost level, or
            // the report's when there are no groups.
            accumulate();
            band(l.detail, levels_.size() - 1);
        }
        // Closes the groups still open after the last record. With an empty data set no group was
        // opened, so no footer is printed, while the summary still is.
        if (!first)
            for (std::size_t i = l.groups.size(); i-- > 0;) band(l.groups[i].footer, i + 1);
        band(l.summary, 0);
        endPage();
        fillPageInfo();
    }

private:
    // Adds the current record to every level at once. Outer totals therefore need no carrying over
    // when an inner group is reset.
    void accumulate() {
        for (Totals& t : levels_) {
            ++t.count;
            for (auto& [name, sum] : totalsWanted()) {
                (void)sum;
                t.sums[name] += ds_.fieldByName(name).asFloat();
            }
        }
    }

    // Collects the field names to be summed, once per run. Being map keys, they are unique, so a
    // field shown in several footers is still added once per record. The mapped values are not
    // used.
    const std::map<std::string, double>& totalsWanted() {
        if (!wantedReady_) {
            auto add = [&](const Band& b) {
                for (const BandElement& e : b.elements)
                    if (e.kind == BandElement::Kind::Total) wanted_[e.text] = 0;
            };
            add(report_.layout.summary);
            for (const BandGroup& g : report_.layout.groups) add(g.footer);
            wantedReady_ = true;
        }
        return wanted_;
    }

    // The lowest position a band may reach, with the page footer's room kept free. A page height
    // of 2970, a bottom margin of 100 and a footer of 50 give 2820.
    std::int32_t bottomLimit() const {
        const Paper& p = out_.paper;
        return p.height - p.bottomMargin - report_.layout.pageFooter.height;
    }

    // Uses place rather than band, because band itself calls newPage when something does not fit.
    void newPage(bool firstPage) {
        page_ = &out_.addPage();
        y_ = out_.paper.topMargin;
        place(report_.layout.pageHeader, 0);
        if (firstPage) place(report_.layout.title, 0);
        place(report_.layout.columnHeader, 0);
    }

    void endPage() {
        const Band& footer = report_.layout.pageFooter;
        if (footer.height > 0) {
            y_ = out_.paper.height - out_.paper.bottomMargin - footer.height;
            place(footer, 0);
        }
        // A finished page keeps no spare room: long reports are held whole in memory.
        page_->items.shrink_to_fit();
    }

    // Prints a band, on a new page when it does not fit; `level` chooses its totals.
    void band(const Band& b, std::size_t level) {
        if (b.height <= 0) return;
        // With a limit of 2820, a band of height 40 at 2800 would end at 2840 and moves on. The
        // second test keeps a band that is too tall for any page from leaving behind a page with
        // nothing but headings: at the top of a page it is printed regardless.
        if (y_ + b.height > bottomLimit() && y_ > firstBandTop()) {
            endPage();
            newPage(false);
        }
        place(b, level);
    }

    // Where the first band lands after newPage. The two must stay in step: a band added to newPage
    // has to be added to this sum as well.
    std::int32_t firstBandTop() const {
        const BandLayout& l = report_.layout;
        return out_.paper.topMargin + l.pageHeader.height + l.columnHeader.height +
               (out_.pageCount() == 1 ? l.title.height : 0);
    }

    // Prints the band at y_ and moves y_ below it, without checking the room left. Element
    // positions are shifted by the left margin and y_: an element at left 20 with a margin of 100
    // lands at 120.
    void place(const Band& b, std::size_t level) {
        if (b.height <= 0) return;
        std::int32_t x0 = out_.paper.leftMargin;
        for (const BandElement& e : b.elements) {
            Rect r{x0 + e.rect.left, y_ + e.rect.top, e.rect.width, e.rect.height};
            using K = BandElement::Kind;
            switch (e.kind) {
            case K::Label: text(e, r, e.text); break;
            case K::Field: text(e, r, ds_.fieldByName(e.text).displayText()); break;
            case K::Total: {
                double v = levels_[level].sums[e.text];
                text(e, r, e.format.empty() ? core::FloatToStr(v, fs_) : core::FormatFloat(e.format, v, fs_));
                break;
            }
            case K::Count: text(e, r, std::to_string(levels_[level].count)); break;
            case K::PageInfo:
                // Must come before text, which appends the item: the current size of the list is
                // then exactly the index the item will get.
                pageInfo_.push_back({out_.pageCount() - 1, page_->items.size(), e.text});
                text(e, r, e.text);
                break;
            case K::Line:
                page_->items.push_back(LineItem{r.left, r.top, r.left + r.width, r.top + r.height,
                                                e.lineWidth, e.color});
                break;
            case K::Frame: page_->items.push_back(FrameItem{r, e.lineWidth, e.color}); break;
            case K::Fill: page_->items.push_back(FillItem{r, e.color}); break;
            case K::Picture: {
                // The element's address is the key, so a logo in the page header is stored once
                // and each page refers to it by index. The layout must not be changed during the
                // run, or the addresses would go stale.
                auto [it, added] = pictures_.try_emplace(&e, 0);
                if (added) it->second = out_.addPicture(e.picture);
                page_->items.push_back(PictureItem{r, it->second});
                break;
            }
            }
        }
        y_ += b.height;
    }

    void text(const BandElement& e, const Rect& r, std::string s) {
        auto& t = std::get<TextItem>(page_->items.emplace_back(std::in_place_type<TextItem>));
        t.rect = r;
        t.font = out_.fontIndex(e.font);
        t.background = e.background;
        t.alignment = e.alignment;
        t.text = std::move(s);
    }

    // Runs after the last page is finished, when the page count is known. With three pages, "Page
    // {page} of {pages}" on page index 1 becomes "Page 2 of 3". Replacing "{page}" first does not
    // touch "{pages}", since the closing brace differs.
    void fillPageInfo() {
        std::string pages = std::to_string(out_.pageCount());
        for (const auto& [page, item, format] : pageInfo_) {
            std::string s = format;
            replaceAll(s, "{page}", std::to_string(page + 1));
            replaceAll(s, "{pages}", pages);
            std::get<TextItem>(out_.page(page).items[item]).text = std::move(s);
        }
    }

    // Places are kept as indexes, not pointers, because a page's item list moves in memory as it
    // grows and when endPage trims it.
    struct PendingInfo {
        int page;
        std::size_t item;
        std::string format;
    };

    BandedReport& report_;
    data::DataSet& ds_;
    const core::FormatSettings& fs_;
    PreparedReport& out_;
    Page* page_ = nullptr;
    std::int32_t y_ = 0;
    std::vector<Totals> levels_;  // 0: the report, i: group i
    std::vector<data::Field*> groupFields_;
    std::map<std::string, double> wanted_;
    bool wantedReady_ = false;
    std::vector<PendingInfo> pageInfo_;
    std::map<const BandElement*, std::int32_t> pictures_;
};

}  // namespace

BandedReport::BandedReport(data::DataSet& dataSet) : dataSet_(dataSet) {}

// The new PreparedReport has to be stored in printer_ before Builder is made, since Builder takes
// its output from there. The report's own font is registered ahead of those the bands use.
void BandedReport::prepare() {
    auto prepared = std::make_unique<PreparedReport>();
    prepared->title = title;
    prepared->paper = paper;
    prepared->font = font;
    prepared->fontIndex(font);
    printer_ = std::move(prepared);
    Builder(*this, dataSet_, formatSettings ? *formatSettings : core::FormatSettings::system()).run();
}

// Prepares afresh on each call, so the printout follows the layout and data of this moment, not
// those of an earlier prepare.
void BandedReport::print(QPrinter& printer, const PrintSettings& settings) {
    prepare();
    Report::print(printer, settings);
}

}  // namespace pages
