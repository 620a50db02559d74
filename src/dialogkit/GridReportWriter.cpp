/*
 * Writes a master table, with an optional detail table under each row, as plain text, HTML or a
 * workbook. One walk decides the order of headings and rows and calls masterHeading, detailHeading
 * and row on a format object, which only knows how to write them. The columns are chosen once,
 * when the format is built, and their fields are then read at the dataset's current record, so the
 * walk must move the cursor before it calls row. The writers add what stands before and after the
 * walk.
 */
#include "dialogkit/GridReportWriter.h"
#include "framework/RowMarks.h"

#include "core/TextUtils.h"
#include "data/DataSet.h"
#include "data/DataSetFunctions.h"
#include "data/Field.h"
#include "pages/ExportFilter.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include <QString>

#include <sstream>
#include <vector>

namespace dialogkit {
namespace {

constexpr const char* kEol = "\r\n";

// The pointers refer to the dataset's own fields, so the dataset must keep them for as long as the
// format is in use.
std::vector<const data::Field*> columnsOf(const data::DataSet& ds) {
    std::vector<const data::Field*> columns;
    for (int i = 0; i < ds.fieldCount(); ++i) {
        const data::Field& f = ds.field(i);
        if (f.visible() && f.name() != framework::kRCheckField) columns.push_back(&f);
    }
    return columns;
}

bool isMarked(const data::DataSet& ds) {
    // A dataset without the mark field, or a null mark, counts as unmarked; only the text "+"
    // marks a row.
    const data::Field* mark = ds.findField(framework::kRCheckField);
    return mark && !mark->isNull() && mark->asString() == "+";
}

// The walk both formats share: the master heading before the first row written (or before
// every row when there is a detail table), each row, and the detail rows under it. With only
// the marked rows and a detail table, an unmarked first row gets no heading of its own.
template <class Format>
void walk(data::DataSet& master, data::DataSet* detail, bool onlyMarked, Format& format) {
    // An empty master writes nothing here, not even its heading.
    if (master.isEmpty()) return;
    master.first();
    // Without a detail table this heading is written even if the first row, or every row, is
    // unmarked.
    if (!(onlyMarked && detail && !isMarked(master))) format.masterHeading();
    for (bool firstRow = true; !master.eof(); master.next(), firstRow = false) {
        if (onlyMarked && !isMarked(master)) continue;
        // After detail rows the master's table has to begin anew. Two master rows give: heading,
        // row 1, detail heading and rows, heading, row 2, detail heading and rows.
        if (detail && !firstRow) format.masterHeading();
        format.row(master);
        if (!detail) continue;
        format.detailHeading();
        // The detail is read as it stands while the master is on its row; nothing here links the
        // two, so it has to follow the master's cursor by itself. Both cursors are left at the end
        // and not put back.
        for (detail->first(); !detail->eof(); detail->next()) format.row(*detail);
    }
}

// What both formats write to and the columns of the two tables.
class ReportTarget {
protected:
    ReportTarget(std::ostream& out, data::DataSet& master, data::DataSet* detail,
                 const GridReportTexts& texts)
        : out_(out),
          texts_(texts),
          masterDs_(&master),
          master_(columnsOf(master)),
          detail_(detail ? columnsOf(*detail) : std::vector<const data::Field*>{}) {}
    const std::vector<const data::Field*>& columnsFor(const data::DataSet& ds) const {
        // The table is recognised by its address: whatever is not the master dataset gets the
        // detail's columns.
        return &ds == masterDs_ ? master_ : detail_;
    }

    std::ostream& out_;
    const GridReportTexts& texts_;
    const data::DataSet* masterDs_;
    std::vector<const data::Field*> master_, detail_;
};

class TextFormat : private ReportTarget {
public:
    // The header lines can be built here because the base class, with its column lists, is
    // constructed before the members. They are kept because a report with details repeats them for
    // each master row.
    TextFormat(std::ostream& out, data::DataSet& master, data::DataSet* detail,
               const GridReportTexts& texts)
        : ReportTarget(out, master, detail, texts),
          masterHeader_(headerLine(master_)),
          detailHeader_(headerLine(detail_)) {}

    void masterHeading() { out_ << kEol << texts_.masterCaption << kEol << masterHeader_ << kEol; }
    void detailHeading() { out_ << kEol << texts_.detailCaption << kEol << detailHeader_ << kEol; }
    void row(const data::DataSet& ds) {
        line_.clear();
        for (const data::Field* f : columnsFor(ds)) {
            // A line break inside a value would split the row, so "A", CR, LF, "B" is written as
            // "AB". A tab follows each value, the last one too, as in the header line.
            for (char c : f->asString())
                if (c != '\r' && c != '\n') line_ += c;
            line_ += '\t';
        }
        out_ << line_ << kEol;
    }

private:
    static std::string headerLine(const std::vector<const data::Field*>& columns) {
        std::string line;
        for (const data::Field* f : columns) line += f->displayLabel() + '\t';
        return line;
    }

    std::string masterHeader_, detailHeader_;
    std::string line_;
};

class HtmlFormat : private ReportTarget {
public:
    HtmlFormat(std::ostream& out, data::DataSet& master, data::DataSet* detail,
               const GridReportTexts& texts)
        : ReportTarget(out, master, detail, texts) {}

    // Each heading closes the table before it and opens its own, which stays open for the rows
    // that follow; writeHtmlReport closes the last one.
    void masterHeading() {
        out_ << "</table>" << kEol << "<Center><H3><B><FONT color=\"556B2F\"><hr color=\"556B2F\">"
             << pages::htmlEscape(texts_.masterCaption) << "</font></b></h3></CENTER>" << kEol
             << "<TABLE border=1 cellpadding=2 cellspascing=0 width='100%'>" << kEol;
        header(master_);
    }
    void detailHeading() {
        out_ << "</table>" << kEol << "<Center><H3><B><FONT color=\"556B2F\">"
             << pages::htmlEscape(texts_.detailCaption) << "</font></b></h3></CENTER>" << kEol
             << "<TABLE border=5 width='100%' cellpadding=2 cellspascing=0>" << kEol;
        header(detail_);
    }
    void row(const data::DataSet& ds) {
        out_ << "<TR>" << kEol;
        for (const data::Field* f : columnsFor(ds)) {
            const std::string value = f->asString();
            // A value of blanks only gets a line break as its content, so the cell is not left
            // empty.
            if (core::trim(value).empty())
                out_ << "<TD bgColor=#f7f7e7><FONT size=2><BR></FONT></TD>" << kEol;
            else
                out_ << "<TD bgColor=#f7f7e7><FONT size=2>" << pages::htmlEscape(value)
                     << "</FONT></TD>" << kEol;
        }
        out_ << "</tr>" << kEol;
    }

private:
    void header(const std::vector<const data::Field*>& columns) {
        out_ << "<TR>" << kEol;
        for (const data::Field* f : columns)
            out_ << "<TH bgColor=#cccc99><B><FONT color=#336699 size=2>"
                 << pages::htmlEscape(f->displayLabel()) << "</B></FONT>";
        out_ << kEol << "</tr>" << kEol;
    }
};

// The text form's lines as the rows of a sheet: the headings in their own rows, each value in
// its own cell.
class WorkbookFormat : private ReportTarget {
public:
    // The base class needs a stream, but everything here goes to the sheet and nothing is written
    // to it.
    WorkbookFormat(std::ostream& unused, data::DataSet& master, data::DataSet* detail,
                   const GridReportTexts& texts, sheet::Worksheet& ws)
        : ReportTarget(unused, master, detail, texts), ws_(ws) {}

    // Must run before the walk, because it takes the first two rows of the sheet.
    void title() {
        ws_.setText(row_++, 1, texts_.title);
        ws_.setText(row_++, 1,
                    texts_.timeWord + " / " + texts_.dateWord + ": " + texts_.currentTime + " / " +
                        texts_.currentDate);
    }
    void masterHeading() { heading(texts_.masterCaption, master_); }
    void detailHeading() { heading(texts_.detailCaption, detail_); }
    void row(const data::DataSet& ds) {
        int column = 1;
        for (const data::Field* f : columnsFor(ds)) {
            // Bytes are put in as text; values of other types are handed over as variants, so that
            // a number can stay a number in its cell.
            if (f->type() == data::FieldType::Bytes)
                ws_.setText(row_, column, f->asString());
            else
                ws_.setVariant(row_, column, f->value());
            ++column;
        }
        ++row_;
    }

private:
    void heading(const std::string& caption, const std::vector<const data::Field*>& columns) {
        // Leaves one row empty above the caption. After the title row_ is 3, so the caption goes
        // to row 4, the labels to row 5 and the first record to row 6.
        ++row_;
        ws_.setText(row_++, 1, caption);
        int column = 1;
        for (const data::Field* f : columns) ws_.setText(row_, column++, f->displayLabel());
        ++row_;
    }

    sheet::Worksheet& ws_;
    // The next row to write, counted from 1 like the columns.
    int row_ = 1;
};

}  // namespace

void writeWorkbookReport(const std::string& path, data::DataSet& master, data::DataSet* detail,
                         const GridReportTexts& texts, bool onlyMarked) {
    sheet::Workbook book;
    // A sheet name holds at most 31 characters and none of : \ / ? * [ ].
    std::string name = texts.title.empty() ? std::string("Report") : texts.title;
    // One character replaces one, so "Q1/Q2" becomes "Q1_Q2" at the same length. Going byte by
    // byte does not harm UTF-8, where these ASCII characters are never part of a longer one.
    for (char& c : name)
        if (std::string_view(":\\/?*[]").find(c) != std::string_view::npos) c = '_';
    // The cut is made on a QString because it counts UTF-16 units and not bytes: 31 Cyrillic
    // letters take 62 bytes in UTF-8, and cutting the bytes at 31 would split the sixteenth
    // letter.
    sheet::Worksheet& ws = book.addSheet(QString::fromStdString(name).left(31).toStdString());
    std::ostringstream unused;
    WorkbookFormat format(unused, master, detail, texts, ws);
    format.title();
    // The columns can be widened only after this, when the numbers are in the sheet, and the file
    // is written last.
    walk(master, detail, onlyMarked, format);
    // A number wider than its column would be printed as "###".
    ws.widenColumnsForNumbers();
    book.save(path);
}

// The title comes first, and each heading then begins with an empty line of its own. A failed
// write shows only in the state of the stream, which is left to the caller.
void writeTextReport(std::ostream& out, data::DataSet& master, data::DataSet* detail,
                     const GridReportTexts& texts, bool onlyMarked) {
    out << texts.title << kEol;
    TextFormat format(out, master, detail, texts);
    walk(master, detail, onlyMarked, format);
}

// Writes the page's head, the title and a line with time and date, then lets the walk add the
// tables and closes the last of them. The texts passed through htmlEscape keep a "<" from being
// read as a tag.
void writeHtmlReport(std::ostream& out, data::DataSet& master, data::DataSet* detail,
                     const GridReportTexts& texts, bool onlyMarked) {
    out << "<HTML> <HEAD><TITLE></TITLE></HEAD><BODY><CENTER>" << kEol
        << "<CENTRE><FONT color=\"556B2F\" color=#ffffff size=\"+2\"><B>"
        << pages::htmlEscape(texts.title) << "</B></FONT></centre>" << kEol << "</TABLE>" << kEol
        << "<Table width=\"100%\"><tr><TD align='right'><B><FONT color=\"556B2F\">"
        << pages::htmlEscape(texts.timeWord) << " / " << pages::htmlEscape(texts.dateWord)
        << ": </b></font>" << texts.currentTime << " / " << texts.currentDate << "</tr></table>"
        << kEol;
    HtmlFormat format(out, master, detail, texts);
    walk(master, detail, onlyMarked, format);
    out << "</table><P>" << kEol << "<hr color=\"556B2F\">" << kEol;
}

}  // namespace dialogkit
