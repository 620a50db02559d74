#pragma once

// A banded listing as the system's page reports lay them out: page header with the title, column
// header, one group per value of a field with a total in its footer, detail lines, a summary
// with the grand total and a page footer with "page n of m".

#include "pages/BandedReport.h"

#include <string>

namespace pagestest {

using Kind = pages::BandElement::Kind;

inline pages::BandElement label(std::int32_t left, std::int32_t width, std::string text,
                                std::uint8_t style = 0) {
    pages::BandElement e;
    e.kind = Kind::Label;
    e.rect = {left, 0, width, 45};
    e.text = std::move(text);
    e.font.style = style;
    return e;
}

inline pages::BandElement field(std::int32_t left, std::int32_t width, std::string name,
                                pages::Alignment a = pages::Alignment::Left) {
    pages::BandElement e;
    e.kind = Kind::Field;
    e.rect = {left, 0, width, 45};
    e.text = std::move(name);
    e.alignment = a;
    return e;
}

inline pages::BandElement total(std::int32_t left, std::int32_t width, std::string name) {
    pages::BandElement e;
    e.kind = Kind::Total;
    e.rect = {left, 0, width, 45};
    e.text = std::move(name);
    e.alignment = pages::Alignment::Right;
    e.font.style = pages::Bold;
    return e;
}

// `columns`: {field name, caption, left, width, right aligned}; `groupField` may be empty;
// `totalField` is summed per group and overall.
struct Column {
    std::string field, caption;
    std::int32_t left, width;
    bool right = false;
};

inline void describeListing(pages::BandedReport& r, const std::string& title,
                            const std::vector<Column>& columns, const std::string& groupField,
                            const std::string& totalField, std::int32_t totalLeft,
                            std::int32_t totalWidth) {
    r.title = title;
    pages::BandLayout& l = r.layout;
    l.pageHeader.height = 60;
    l.pageHeader.elements.push_back(label(0, 1200, title, pages::Bold));
    l.columnHeader.height = 60;
    for (const Column& c : columns) l.columnHeader.elements.push_back(label(c.left, c.width, c.caption, pages::Bold));
    pages::BandElement rule;
    rule.kind = Kind::Line;
    rule.rect = {0, 55, 1900, 0};
    l.columnHeader.elements.push_back(rule);
    l.detail.height = 50;
    for (const Column& c : columns)
        l.detail.elements.push_back(
            field(c.left, c.width, c.field, c.right ? pages::Alignment::Right : pages::Alignment::Left));
    if (!groupField.empty()) {
        pages::BandGroup g;
        g.field = groupField;
        g.header.height = 60;
        pages::BandElement fill;
        fill.kind = Kind::Fill;
        fill.rect = {0, 0, 1900, 55};
        fill.color = 0xE0E8F0;
        g.header.elements.push_back(fill);
        g.header.elements.push_back(field(0, 1200, groupField));
        g.header.elements.back().font.style = pages::Bold;
        g.footer.height = 60;
        g.footer.elements.push_back(label(0, 600, "Итого по группе:", pages::Italic));
        g.footer.elements.push_back(total(totalLeft, totalWidth, totalField));
        l.groups.push_back(std::move(g));
    }
    l.summary.height = 70;
    l.summary.elements.push_back(label(0, 600, "Всего:", pages::Bold));
    l.summary.elements.push_back(total(totalLeft, totalWidth, totalField));
    pages::BandElement count;
    count.kind = Kind::Count;
    count.rect = {700, 0, 300, 45};
    l.summary.elements.push_back(count);
    l.pageFooter.height = 50;
    pages::BandElement info;
    info.kind = Kind::PageInfo;
    info.rect = {1400, 0, 500, 45};
    info.text = "Стр. {page} из {pages}";
    info.alignment = pages::Alignment::Right;
    l.pageFooter.elements.push_back(info);
}

}  // namespace pagestest
