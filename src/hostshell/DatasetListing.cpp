#include "hostshell/DatasetListing.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "framework/LibraryBinding.h"
#include "pageglance/PageglanceEntries.h"
#include "pages/BandedReport.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

namespace hostshell {
namespace {

// A character of the listing's 8-point font, in tenths of a millimetre.
constexpr std::int32_t kCharacter = 16;
constexpr std::int32_t kColumnGap = 3 * kCharacter;
constexpr std::uint32_t kMaroon = 0x800000;
constexpr std::uint32_t kBlue = 0x0000FF;

int displayWidth(const data::Field& field) {
    switch (field.type()) {
        case data::FieldType::String:
            return field.size() > 0 ? field.size() : 20;
        case data::FieldType::Integer:
        case data::FieldType::LargeInt:
            return 10;
        case data::FieldType::Float:
        case data::FieldType::Currency:
            return 12;
        case data::FieldType::Boolean:
            return 5;
        case data::FieldType::DateTime:
            return 18;
        case data::FieldType::Bytes:
            return 0;
    }
    return 0;
}

pages::Alignment alignmentOf(data::FieldType type) {
    switch (type) {
        case data::FieldType::Boolean:
        case data::FieldType::DateTime:
            return pages::Alignment::Center;
        case data::FieldType::Integer:
        case data::FieldType::Float:
        case data::FieldType::Currency:
            return pages::Alignment::Right;
        default:
            return pages::Alignment::Left;  // texts, and the large integers as the original had
                                            // them
    }
}

}  // namespace

std::unique_ptr<pages::BandedReport> makeListing(data::DataSet& dataSet, const std::string& title) {
    auto report = std::make_unique<pages::BandedReport>(dataSet);
    report->title = title;
    report->font = {"Tahoma", 8, 0, pages::kBlack};
    pages::BandLayout& l = report->layout;
    l.pageHeader.height = 80;
    l.columnHeader.height = 50;
    l.detail.height = 40;
    l.pageFooter.height = 40;
    auto bandWidth = [&] {
        return report->paper.width - report->paper.leftMargin - report->paper.rightMargin;
    };

    std::int32_t x = kCharacter;
    for (int i = 0; i < dataSet.fieldCount(); ++i) {
        const data::Field& field = dataSet.field(i);
        const int width = displayWidth(field) * kCharacter;
        if (width == 0 || !field.visible()) continue;
        if (x + width > bandWidth() && !report->paper.landscape) {
            std::swap(report->paper.width, report->paper.height);
            report->paper.landscape = true;
        }
        if (x + width > bandWidth()) break;
        pages::BandElement label{.kind = pages::BandElement::Kind::Label,
                                 .rect = {x, 0, width, 50},
                                 .text = field.displayLabel()};
        label.font = {"Tahoma", 8, pages::Bold, kMaroon};
        label.alignment = alignmentOf(field.type());
        l.columnHeader.elements.push_back(label);
        pages::BandElement value{.kind = pages::BandElement::Kind::Field,
                                 .rect = {x, 0, width, 40},
                                 .text = field.name()};
        value.font = report->font;
        value.alignment = label.alignment;
        l.detail.elements.push_back(value);
        x += width + kColumnGap;
    }
    const std::int32_t width = bandWidth();
    pages::BandElement heading{
        .kind = pages::BandElement::Kind::Label, .rect = {0, 10, width, 60}, .text = title};
    heading.font = {"Tahoma", 14, pages::Bold, kBlue};
    heading.alignment = pages::Alignment::Center;
    l.pageHeader.elements.push_back(heading);
    l.pageHeader.elements.push_back(
        {.kind = pages::BandElement::Kind::Line, .rect = {0, 78, width, 0}});
    l.columnHeader.elements.push_back(
        {.kind = pages::BandElement::Kind::Line, .rect = {0, 48, width, 0}});
    pages::BandElement page{.kind = pages::BandElement::Kind::PageInfo,
                            .rect = {0, 0, width, 40},
                            .text = textbank::text(textbank::rstrPageShort) + " {page}"};
    page.font = report->font;
    page.alignment = pages::Alignment::Center;
    l.pageFooter.elements.push_back(page);
    return report;
}

void ListDataSet(data::DataSet& dataSet, const std::string& title) {
    framework::LibraryBinding pageglance(PAGEGLANCE_FILE);
    auto report = makeListing(dataSet, title);
    pageglance.entry<pageglance::TfRunPreview>(PAGEGLANCE_ENTRY_RUNPREVIEW)(report.get());
}

}  // namespace hostshell
