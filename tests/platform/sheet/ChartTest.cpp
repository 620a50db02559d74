// Charts the program draws: read back by LibreOffice and openpyxl, two independent readers, and
// joined with the drawings a workbook already has.

#include "LibreOffice.h"
#include "TestUtil.h"

#include "core/Error.h"
#include "sheet/Chart.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using sheettest::openpyxlRun;
using sheettest::pythonRun;

// The heights of the columns of the series' colour (4472C4) in a PNG picture, left to right,
// one figure per column: the picture decoded with Python's standard library alone.
const char* const kColumnHeights = R"(
import struct, zlib
data = open(sys.argv[1], 'rb').read()
pos, idat, plte = 8, b'', b''
while pos < len(data):
    size, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + size]
    if kind == b'IHDR': width, height, depth, colour = struct.unpack('>IIBB', body[:10])
    if kind == b'PLTE': plte = body
    if kind == b'IDAT': idat += body
    pos += 12 + size
assert depth == 8, depth
step = {2: 3, 6: 4, 3: 1, 0: 1, 4: 2}[colour]
raw, stride, rows, prev = zlib.decompress(idat), width * step, [], bytearray(width * step)
for y in range(height):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - step] if i >= step else 0
        b, c = prev[i], prev[i - step] if i >= step else 0
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + b) & 255
        elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line)
    prev = line
def rgb(line, x):
    if colour == 3: return tuple(plte[line[x] * 3:line[x] * 3 + 3])
    if colour in (0, 4): return (line[x * step],) * 3
    return tuple(line[x * step:x * step + 3])
def series(p): return abs(p[0] - 0x44) < 12 and abs(p[1] - 0x72) < 12 and abs(p[2] - 0xC4) < 12
counts = [sum(1 for line in rows if series(rgb(line, x))) for x in range(width)]
columns, run = [], []
for n in counts + [0]:
    if n > 3: run.append(n)
    elif run: columns.append(max(run)); run = []
print(' '.join(str(h) for h in columns))
)";

std::string folderFor(const std::string& name) {
    const std::string folder = std::string(TESS_TEST_SCRATCH_DIR) + "/out/chart_" + name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Two answers counted 2 and 6, as the questionnaire statistics lay them out.
void writeAnswers(sheet::Worksheet& ws) {
    ws.setText(1, 1, "Реклама");
    ws.setNumber(1, 2, 2);
    ws.setText(2, 1, "Знакомые");
    ws.setNumber(2, 2, 6);
}

sheet::Chart answersChart(const std::string& sheetName, const std::string& frame) {
    return {"Откуда вы узнали о нас", "'" + sheetName + "'!$B$1:$B$2",
            "'" + sheetName + "'!$A$1:$A$2", sheet::Range::parse(frame)};
}

}  // namespace

// The columns LibreOffice draws stand in the proportion of the values, and openpyxl reads the
// chart's title and ranges.
TEST(Chart, LibreOfficeDrawsTheSeriesAndOpenpyxlReadsItsRanges) {
    const std::string folder = folderFor("drawn");
    sheet::Workbook book;
    sheet::Worksheet& ws = book.addSheet("Answers");
    writeAnswers(ws);
    sheet::addChart(ws, answersChart("Answers", "A4:H22"));
    book.save(folder + "/answers.xlsx");

    const std::string heights =
        pythonRun(lotest::renderedByLibreOffice(folder, "answers.xlsx"), kColumnHeights);
    int first = 0, second = 0;
    ASSERT_EQ(std::sscanf(heights.c_str(), "%d %d", &first, &second), 2) << heights;
    EXPECT_NEAR(double(second) / first, 3.0, 0.25) << heights;

    EXPECT_EQ(openpyxlRun(folder + "/answers.xlsx",
                          "chart = book['Answers']._charts[0]\n"
                          "print(chart.series[0].val.numRef.f, chart.series[0].cat.strRef.f)\n"
                          "print(chart.title.tx.rich.p[0].r[0].t)"),
              "'Answers'!$B$1:$B$2 'Answers'!$A$1:$A$2\nОткуда вы узнали о нас\n");
}

// A chart added to a workbook that already shows one on the sheet joins that drawing: both stay,
// each with its own shape and relationship, and both follow a rename of the sheet.
TEST(Chart, ASecondChartJoinsTheDrawingTheSheetHas) {
    const std::string folder = folderFor("joined");
    {
        sheet::Workbook book;
        writeAnswers(book.addSheet("Answers"));
        sheet::addChart(book.sheet(0), answersChart("Answers", "A4:H22"));
        book.save(folder + "/first.xlsx");
    }
    sheet::Workbook book = sheet::Workbook::open(folder + "/first.xlsx");
    sheet::Worksheet& ws = book.sheet(0);
    sheet::addChart(ws, answersChart("Answers", "A24:H40"));
    ws.setName("Ответы");
    EXPECT_THROW(sheet::addChart(ws, {"no values", "", "", sheet::Range::parse("A1:B2")}),
                 core::Error);
    book.save(folder + "/both.xlsx");

    const std::string drawing =
        sheettest::readZipEntry(folder + "/both.xlsx", "xl/drawings/drawing1.xml");
    EXPECT_NE(drawing.find("id=\"2\" name=\"Chart 2\""), std::string::npos) << drawing;
    EXPECT_NE(drawing.find("id=\"3\" name=\"Chart 3\""), std::string::npos) << drawing;
    EXPECT_EQ(openpyxlRun(folder + "/both.xlsx",
                          "for chart in book['Ответы']._charts:\n"
                          "    print(chart.anchor._from.row, chart.series[0].val.numRef.f)"),
              "3 Ответы!$B$1:$B$2\n23 Ответы!$B$1:$B$2\n");
}
