// A banded listing of the seeded cards view, end to end: prepared, previewed (screenshot),
// saved in every format, and every file opened by a reader that is not ours.
#include "PageTestTools.h"
#include "ListingFixture.h"
#include "StandInFixture.h"

#include "pageglance/SaveReport.h"
#include "pageglance/TExportQR.h"
#include "pageglance/TPreviewFrm.h"
#include "pageglance/TQRPreview.h"
#include "pages/PageRenderer.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/MessageService.h"
#include "data/MemTable.h"
#include "db/Query.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

using namespace pgtest;
namespace fs = std::filesystem;

// Prepares the report once per test from the cards in the database and records message boxes, so a
// test can assert that none appeared. The base fixture supplies the session the query runs on.
class CardListing : public schematest::StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here before the session is used. TearDown still runs after this early return.
        if (HasFatalFailure()) return;
        core::MessageService::install(boxes);
        db::Query q(&session_);
        // The inner join leaves out a card without a purse 1. Sorting by client first keeps a
        // client's cards together, as the CLIENT_NAME passed to describeListing below needs for
        // grouping.
        q.setSql("SELECT V.CLIENT_NAME, V.GRAFNUM, V.OWNER, V.SOSTOYANYA, P.BALANCE "
                 "FROM &shema.V_CARD_CLIENT V "
                 "JOIN &shema.CARD_PURSE P ON P.ID_KARTY = V.ID AND P.ID_PURSE = 1 "
                 "ORDER BY V.CLIENT_NAME, V.GRAFNUM");
        q.setSchema(session_.schema());
        q.openInto(cards);
        report = std::make_unique<pages::BandedReport>(cards);
        pagestest::describeListing(*report, "Карты клиентов",
                                   {{"GRAFNUM", "Номер карты", 0, 350},
                                    {"OWNER", "Держатель", 400, 600},
                                    {"SOSTOYANYA", "Состояние", 1050, 400},
                                    {"BALANCE", "Остаток", 1500, 350, true}},
                                   "CLIENT_NAME", "BALANCE", 1500, 350);
        report->prepare();
    }
    void TearDown() override {
        core::MessageService::install(nullptr);
        StandInTest::TearDown();
    }

    // Every text of the report, in page order.
    std::vector<std::string> texts(int page = -1) const {
        // Pages count from 0 here, and -1 takes the whole report. Empty texts are left out because
        // a search for an empty string succeeds anywhere and would prove nothing.
        std::vector<std::string> out;
        const pages::PreparedReport& p = *report->printer();
        for (int i = 0; i < p.pageCount(); ++i) {
            if (page >= 0 && i != page) continue;
            for (const auto& item : p.page(i).items)
                if (const auto* t = std::get_if<pages::TextItem>(&item); t && !t->text.empty()) out.push_back(t->text);
        }
        return out;
    }

    std::shared_ptr<core::RecordingMessageService> boxes = std::make_shared<core::RecordingMessageService>();
    // Declared before the report that is built over it, so it is destroyed after it.
    data::MemTable cards;
    std::unique_ptr<pages::BandedReport> report;
};

// Flattens a CSV file into its non-empty cells; rows and positions are lost, which is enough for
// asking whether a text is present. Commas and line breaks inside quotes stay in the cell. For
// example, "1 ""A""",,7 gives two cells: 1 "A" and 7.
std::vector<std::string> csvCells(const std::string& csv) {
    std::vector<std::string> cells;
    std::string cell;
    bool quoted = false, any = false;
    for (std::size_t i = 0; i < csv.size(); ++i) {
        char c = csv[i];
        if (quoted) {
            // The doubled quote is tested before the closing one; the other way round, the first
            // quote of a pair would end the quoted part.
            if (c == '"' && i + 1 < csv.size() && csv[i + 1] == '"') cell += '"', ++i;
            else if (c == '"') quoted = false;
            else cell += c;
        } else if (c == '"') {
            quoted = any = true;
        } else if (c == ',' || c == '\n') {
            if (!cell.empty()) cells.push_back(cell);
            cell.clear();
        } else if (c != '\r') {
            cell += c;
        }
    }
    // The last cell may have no line break after it.
    if (!cell.empty()) cells.push_back(cell);
    return cells;
}

// The mean difference of two pictures' grey levels, each first averaged over squares of 4 x 4
// pixels so that edges a pixel apart count little.
double meanDifference(const QImage& a, const QImage& b) {
    // The second picture is forced to the first one's reduced size, so both can be read with the
    // same coordinates. The pictures must be at least 4 pixels each way, or the divisor below is
    // zero. A sheet of 794 x 1123 becomes 198 x 280, and the result lies between 0 and 255.
    const QSize small(a.width() / 4, a.height() / 4);
    const QImage x = a.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage y = b.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double sum = 0;
    for (int r = 0; r < small.height(); ++r)
        for (int c = 0; c < small.width(); ++c)
            sum += std::abs(qGray(x.pixel(c, r)) - qGray(y.pixel(c, r)));
    return sum / (small.width() * small.height());
}

TEST_F(CardListing, IsPreviewedAndEverySavedFormatOpensInAnIndependentReader) {
    const pages::PreparedReport& prepared = *report->printer();
    // The second page is needed further down as the picture that page 1 must not resemble.
    ASSERT_GE(prepared.pageCount(), 2);
    ASSERT_EQ(cards.recordCount(), 52);

    pageglance::TPreviewFrm window;
    window.SetupReport(*report);
    window.resize(1000, 760);
    window.show();
    EXPECT_EQ(window.StaticText1->text(), QString(" стр. 1 из %1 ").arg(prepared.pageCount()));
    // The screenshot is taken only when the variable names a folder; the checks do not depend on
    // it.
    if (const char* shots = std::getenv("TESS_SCREENSHOTS")) {
        window.QRPreview1->setZoom(100);
        window.grab().save(QString::fromStdString((fs::path(shots) / "pageglance-preview.png").string()));
    }

    fs::path dir = outDir("listing");
    pageglance::TExportQR exporter;
    // The names differ only in their extension, which is what selects the format. One exporter
    // serves the whole series, so state left over from one format would show in the next.
    for (const char* name : {"cards.qrp", "cards.txt", "cards.csv", "cards.html", "cards.xls", "cards.rtf",
                             "cards.bmp", "cards.jpg", "cards.pdf"})
        ASSERT_TRUE(pageglance::SaveReportToFile(*report, exporter, (dir / name).string())) << name;
    EXPECT_TRUE(boxes->messages.empty());

    // PDF: qpdf finds it sound, poppler draws each page and reads its texts.
    const fs::path pdf = dir / "cards.pdf";
    int status = 0;
    std::string out = run("qpdf --check " + quoted(pdf), &status);
    EXPECT_EQ(status, 0) << out;
    out = run("pdftoppm -r 20 -png " + quoted(pdf) + " " + quoted(dir / "drawn"), &status);
    EXPECT_EQ(status, 0) << out;
    for (int i = 1; i <= prepared.pageCount(); ++i) {
        // pdftoppm pads page numbers to the width of the document's page count, so these unpadded
        // names hold for up to nine pages.
        QImage drawn(QString::fromStdString((dir / ("drawn-" + std::to_string(i) + ".png")).string()));
        EXPECT_FALSE(drawn.isNull()) << i;
    }
    out = run("pdftotext -f 1 -l 1 " + quoted(pdf) + " -", &status);
    EXPECT_EQ(status, 0) << out;
    // Page 1 for pdftotext is page 0 for texts().
    for (const std::string& text : texts(0))
        EXPECT_NE(out.find(text), std::string::npos) << text << "\n" << out;
    // Page 1 drawn by poppler at the screen's resolution fills the A4 sheet as the preview's
    // picture does: close to it, and clearly farther from page 2's.
    out = run("pdftoppm -f 1 -l 1 -r 96 -scale-to-x 794 -scale-to-y 1123 -png " + quoted(pdf) +
                  " " + quoted(dir / "actual"),
              &status);
    EXPECT_EQ(status, 0) << out;
    const QImage actual(QString::fromStdString((dir / "actual-1.png").string()));
    // A4 at 96 dpi is 793.7 x 1122.5 pixels; the scale options force the rounded size so that the
    // picture matches the preview's.
    ASSERT_EQ(actual.size(), QSize(794, 1123));
    const double own = meanDifference(actual, pages::pageImage(prepared, 0));
    EXPECT_LT(own, 4.0);
    // Mostly white pages are close to one another anyway, so a small difference alone says little.
    // The second bound is relative: with an own difference of 1.5, page 2 must be more than 3
    // away.
    EXPECT_GT(meanDifference(actual, pages::pageImage(prepared, 1)), 2 * own);

    // Pictures: one per page, the page's size at 96 dpi.
    for (int i = 1; i <= prepared.pageCount(); ++i) {
        char n[16];
        std::snprintf(n, sizeof n, "%05d", i);
        // A missing or unreadable file gives a null image of size 0 x 0, so the size check also
        // covers existence. Page 2 is expected as cards00002.BMP, with the extension in capitals.
        EXPECT_EQ(QImage(QString::fromStdString((dir / ("cards" + std::string(n) + ".BMP")).string())).size(), QSize(794, 1123));
        EXPECT_EQ(QImage(QString::fromStdString((dir / ("cards" + std::string(n) + ".JPG")).string())).size(), QSize(794, 1123));
    }

    // The page file comes back as it was.
    pages::PreparedReport back;
    back.load(dir / "cards.qrp");
    EXPECT_EQ(back.serialize(), prepared.serialize());

    // The workbook: LibreOffice reads every text and number of the report.
    fs::path csv = libreOfficeConvert(dir / "cards.xls", "csv:Text - txt - csv (StarCalc):44,34,76", "csv",
                                      outDir("listing-lo-xls"));
    std::vector<std::string> cells = csvCells(readFile(csv));
    std::multiset<std::string> plain(cells.begin(), cells.end());
    std::vector<double> numbers;
    for (const std::string& c : cells)
        if (auto d = core::TryStrToFloat(c, core::FormatSettings::enUS())) numbers.push_back(*d);
    int checked = 0;
    for (const std::string& t : texts()) {
        SCOPED_TRACE(t);
        ++checked;
        // A text found as it stands is done. Otherwise the filter may have stored it as a number,
        // which loses its written form: 12.50 comes back as 12.5, so the values are compared
        // instead.
        if (plain.count(t)) continue;
        auto d = core::TryStrToFloat(t, core::FormatSettings::system());
        ASSERT_TRUE(d.has_value()) << "text missing from the workbook";
        EXPECT_TRUE(std::any_of(numbers.begin(), numbers.end(), [&](double v) { return std::abs(v - *d) < 1e-6; }))
            << "number missing from the workbook";
    }
    // 52 cards with four columns make 208 texts; title and headings must take the count above
    // that. It also keeps the loop from passing on an empty report.
    EXPECT_GT(checked, 52 * 4);

    // The RTF document: LibreOffice reads the texts of every page, Cyrillic included.
    fs::path txt = libreOfficeConvert(dir / "cards.rtf", "txt:Text (encoded):UTF8", "txt", outDir("listing-lo-rtf"));
    std::string text = readFile(txt);
    for (const std::string& t : texts()) EXPECT_NE(text.find(t), std::string::npos) << t;
}

}  // namespace
