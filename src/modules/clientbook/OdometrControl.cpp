/*
 * Lists card operations with odometer, distance and fuel rate, and marks those above the tank
 * volume or the permitted rate. AfterQuery drops rows when a filter is on, using overRate and
 * overTank, and the cell callback repeats the same comparisons on the written sheet to colour the
 * cells. The two must agree, or a filtered report would show rows without a mark. Grouping by
 * service and the filters also decide which bands the layout step removes.
 */
#include "OdometrControl.h"

#include "ClientbookTexts.h"

#include "reportengine/TEXLReportBand.h"

#include "textbank/ComLanguages.h"

#include "sheet/CellFormat.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include "db/RowSet.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"

#include <cmath>
#include <optional>

namespace clientbook {

namespace {

using F = data::FieldType;
using V = core::Variant;

constexpr std::uint32_t kOverTank = 0xFFFF9B;  // light yellow
constexpr std::uint32_t kOverRate = 0xFF7979;  // light red

// A cell's number; none for an empty or non-number cell.
std::optional<double> numberIn(const sheet::Worksheet& s, int row, const char* column) {
    // Digits stored as text do not count as a number here, so callers get nothing for them, just
    // as for an empty cell.
    const sheet::CellValue v = s.value(row, sheet::columnNumber(column));
    if (v.type() != sheet::CellType::Number) return std::nullopt;
    return v.number();
}

// The number a written cell holds, or its text read as one; 0 when it is none.
double numberOf(const sheet::Worksheet& s, int row, const char* column, const std::string& text) {
    // The cell's own number comes first, since the formatted text may be rounded. The text is
    // parsed with the Russian settings only when the cell holds no number.
    if (const auto n = numberIn(s, row, column)) return *n;
    return core::TryStrToFloat(text, core::FormatSettings::ruRU()).value_or(0);
}

void paint(sheet::Worksheet& s, int row, int column, std::uint32_t rgb) {
    // Only the fill is changed, so the cell's number format and borders stay.
    s.updateFormat(sheet::Range::cell(row, column),
                   [rgb](sheet::CellFormat& f) { f.fill = sheet::Fill::solid(rgb); });
}

}  // namespace

TEXLOdometrControl::TEXLOdometrControl(QObject* owner, db::Session* session, std::string schema,
                                       data::DataSet* list, std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "OdometrControl", "BALANCEPACK.GET_ODOMETR_CONTROL") {
    setObjectName("TEXLOdometrControl");
    // AfterQuery appends its values by position in this order, so the two lists must change
    // together.
    addFields({{"CLIENT_ID", F::Integer},
               {"CLIENT_NAME", F::String, 255},
               {"GR_NOMER", F::Float},
               {"CARD_HOLDER", F::String, 100},
               {"DATE_OF", F::DateTime},
               {"POS_NAME", F::String, 165},
               {"OPERATION_NAME", F::String, 100},
               {"SERVICE_NAME", F::String, 40},
               {"SERVICE_ID", F::Float},
               {"AMOUNT", F::Float},
               {"ODOMETR", F::Float},
               {"DISTANCE", F::Float},
               {"AVG_FUEL_RATE", F::Float},
               {"MAX_CONSUMPTION", F::Float},
               {"MAX_CONS_STR", F::String, 100},
               {"VINTRATANK", F::Float},
               {"AVG_SUMPRICE", F::Float}});
}

// The comparison is strict: with a limit of 10, a rate of 10 passes and 10.5 is over. When the
// card's maximum is used it replaces the common norm altogether, and a card without one is not
// over, whatever its rate.
bool TEXLOdometrControl::overRate(const V& rate, double norm, bool useCardMaximum,
                                  const V& cardMaximum) {
    if (rate.isNull()) return false;
    if (useCardMaximum) {
        if (cardMaximum.isNull()) return false;
        norm = cardMaximum.toDouble();
    }
    return rate.toDouble() > norm;
}

// The amount is taken by its size, so -60 against a tank of 50 is over just as 60 is. An unknown
// tank gives no excess.
bool TEXLOdometrControl::overTank(const V& amount, const V& tank) {
    return !tank.isNull() && std::fabs(amount.toDouble()) > tank.toDouble();
}

void TEXLOdometrControl::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    // The checks on K and L read columns D and C of the same report row, so those cells must
    // already be written when K and L are formatted.
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int, int row, int column, sheet::Worksheet& report,
                                     const std::string& value) {
        const bool master = band.BandType() == reportengine::TEXLReportBandType::MasterData;
        // The quantity against the tank in D.
        if (master && column == sheet::columnNumber("K") && !value.empty())
            if (const auto tank = numberIn(report, row, "D");
                tank && std::fabs(numberOf(report, row, "K", value)) > *tank)
                paint(report, row, column, kOverTank);
        // The rate against the norm, or the card's maximum in C.
        if (master && column == sheet::columnNumber("L") && !value.empty()) {
            const double rate = numberOf(report, row, "L", value);
            double limit = FuelRateNorm;
            // With no maximum in C the limit becomes the rate itself. A rate is not greater than
            // itself, so the cell stays unpainted, in line with overRate.
            if (UseCardMaxConsumption) limit = numberIn(report, row, "C").value_or(rate);
            if (rate > limit) paint(report, row, column, kOverRate);
        }
        // The service in A: money's quantity in the cost format, another's in the amount one.
        if (column == 1 && !value.empty() &&
            (master || band.GetDisplayName() == "GroupFooter3 - GH3"))
            SetNumberFormat("K" + std::to_string(row), {}, value == "1" ? 3 : 1);
    };
    // The bands are removed when the engine asks for the layout, so the switches are read at that
    // moment and not when this method runs.
    exlrptMain.OnLayout = [this](reportengine::TEXLReport&) { layout(); };
}

void TEXLOdometrControl::layout() {
    // Grouped by service: no card footers, and no service footers either when filtered; not
    // grouped: no service level, and no card footers when filtered.
    const bool filtered = OnlyOverFuelRate || OnlyOverTank;
    // Any value other than 1 counts as not grouped. Unfiltered, grouping removes only the footer
    // of GH2; with a filter the footer of GH3 goes too. In the other branch the whole third group
    // goes, not just its footer.
    if (GroupBySrv == 1) {
        DeleteBand("GroupFooter2 - GH2");
        if (filtered) DeleteBand("GroupFooter3 - GH3");
    } else {
        DeleteGroup("GroupHeader3");
        if (filtered) DeleteBand("GroupFooter2 - GH2");
    }
}

void TEXLOdometrControl::InitResFields() {
    TEXLAmountReport::InitResFields();
    // The listed groups are added to those already set, none is taken away.
    SetResGroups(ResGroups() | captionGroups({1, 3, 4, 10, 12}), 0);
}

void TEXLOdometrControl::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    // The grouping also goes to the procedure, so it must be set before the query and not changed
    // before the layout, which reads it again.
    proc_.param("PGROUPBYSRV").value = V(double(GroupBySrv));
    proc_.param("PSELCARDS").value = V(double(BySelectedCards));
}

void TEXLOdometrControl::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("P_DATASET");
    const bool filtered = OnlyOverFuelRate || OnlyOverTank;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const V rate = rows.value(r, "AVG_FUEL_RATE"), maximum = rows.value(r, "MAX_CONSUMPTION");
        const V amount = rows.value(r, "AMOUNT"), tank = rows.value(r, "VINTRATANK");
        // With both filters on, one excess is enough to keep the row; a filter that is off does
        // not count. With a norm of 10 and a tank of 50, a rate of 9 and an amount of 60 pass
        // through the tank filter alone.
        if (filtered &&
            !((OnlyOverFuelRate && overRate(rate, FuelRateNorm, UseCardMaxConsumption, maximum)) ||
              (OnlyOverTank && overTank(amount, tank))))
            continue;
        // Empty unless the card's maximum is in use. A card without one still gets the caption and
        // colon, with no number after it.
        const std::string maxText =
            UseCardMaxConsumption
                ? textbank::text(texts::rstrMaxConsumtion) + ": " +
                      (maximum.isNull()
                           ? std::string()
                           : core::FloatToStr(maximum.toDouble(), core::FormatSettings::ruRU()))
                : std::string();
        // The rate, maximum and tank are passed on as they came, nulls included, so an unknown
        // value is not turned into 0.
        DS().appendRecord({V(idOf(item).toInt64()), captionOf(item), rows.value(r, "GR_NOMER"),
                           rows.value(r, "CARD_HOLDER"), rows.value(r, "DATE_OF"),
                           rows.value(r, "POS_NAME"), rows.value(r, "OPERATION_NAME"),
                           rows.value(r, "SERVICE_NAME"), rows.value(r, "SERVICE_ID"), amount,
                           rows.value(r, "ODOMETR"), rows.value(r, "DISTANCE"), rate, maximum,
                           V(maxText), tank, rows.value(r, "AVG_SUMPRICE")});
    }
}

void TEXLOdometrControl::DoFillDictionary() {
    TEXLAmountReport::DoFillDictionary();
    // Set after the base class has filled the dictionary, so this empty text is the one that
    // remains.
    SetDictValue("LimitComment", "");
}

void TEXLOdometrControl::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    // These are the starting formats of the rows; the callback later sets K again row by row,
    // according to the service in column A.
    SetNumberFormat("K12:K15", {}, 1);
    SetNumberFormat("M12:M15", {}, 3);
    if (GroupBySrv == 1 && sender.ReportSheet())
        sender.ReportSheet()->setColumnWidth(sheet::columnNumber("H"), 0);
}

void TEXLOdometrControl::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                             sheet::Worksheet& report, int rowCount, int colCount) {
    // Column A carries the service that the callback compares with "1", so its contents can go
    // only once all cells are formatted.
    report.clearContents(sheet::Range::columns(1, 1));
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace clientbook
