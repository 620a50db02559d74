/*
 * Shows the cards and the clients as list windows and changes cards from the list's buttons. The
 * constructors describe the query and columns to ListWindow; a card button then runs its statement
 * through the list's own query and reads the list again, so the screen follows the database.
 * Blocking and deleting act on the current row and ask first, while adding needs no row. The two
 * reports share one builder and differ in the rows and title they hand it.
 */
#include "DemoCardsForm.h"
#include "DemoIds.h"
#include "DemoTexts.h"

#include "framework/QueryDataSet.h"

#include "reportengine/TEXLReport.h"

#include "textbank/ComLanguages.h"

#include "core/DateTime.h"
#include "core/MessageService.h"
#include "data/DataSetFunctions.h"
#include "data/Field.h"
#include "db/Query.h"

namespace demo {

namespace {

// Card states of the stand-in schema (CODE_TEXT, domain CARD_STATE).
constexpr int kStateAdded = 0;
// Unblocking writes this state whatever the card had before it was blocked: an added card that is
// blocked and unblocked ends up in work.
constexpr int kStateInWork = 1;
// toggleBlock compares the row with this value to choose between its two questions and its two new
// states.
constexpr int kStateBlocked = 5;

// Both reports fill the sheet "Cards" of the module's workbook from rows of the list.
void buildCardsReport(framework::ReportRequest& request, data::DataSet& rows,
                      const textbank::NamedText& title) {
    reportengine::TEXLReport report;
    report.TemplateFolder = request.templateFolder;
    report.SetTemplate("Demo.xls");
    report.TemplSheet = "Cards";
    report.DataSet = &rows;
    report.Dictionary().SetValue("Title", textbank::text(title));
    report.Show(request.fileName);
    // Asked for after Show, so that the request learns the name of the file the report itself
    // gives.
    request.wrote(report.ReportFile());
}

}  // namespace

// ID_SOSTOYANYA is fetched though not shown, because toggleBlock decides by its number and not by
// the displayed state text. The last argument of each addButton is the number of the right that
// switches the button.
DemoCardsForm::DemoCardsForm(const framework::FormArgs& args)
    : ListWindow(args, QSize(760, 480),
                 {.from = "&SHEMA.V_CARD V",
                  .columns = {{"ID", &texts::rstrDemoColId},
                              {"GRAFNUM", &texts::rstrDemoColCardNumber},
                              {"SOSTOYANYA", &texts::rstrDemoColState},
                              {"DATE_ISSUE", &texts::rstrDemoColIssued}},
                  .hidden = {"ID_SOSTOYANYA"},
                  .orderBy = "GRAFNUM",
                  .marked = true,
                  .hint = &texts::rstrDemoCards}) {
    setObjectName("DemoCardsForm");
    addButton(
        "AddBtn", texts::rstrDemoAdd, [this] { addCard(); }, 1);
    addButton(
        "ChangeBtn", texts::rstrDemoBlock, [this] { toggleBlock(); }, 2);
    addButton(
        "DeleteBtn", texts::rstrDemoDelete, [this] { deleteCard(); }, 3);
    addMarkingButtons();
    addReportButton("MarkedReportBtn", texts::rstrDemoMarkedCards, kMarkedCardsReportGuid);
}

void DemoCardsForm::cardListReport(framework::ReportRequest& request) {
    buildCardsReport(request, *list().allRows(), texts::rstrDemoCardList);
}

void DemoCardsForm::markedCardsReport(framework::ReportRequest& request) {
    // The set of marked rows is a temporary that lives until the call returns, so the report has
    // to be finished inside buildCardsReport.
    buildCardsReport(request, *list().markedRows(), texts::rstrDemoMarkedCards);
}

// COALESCE lets an empty table start at id 1 and number 1; with a highest number of 7 the new card
// gets 8.
void DemoCardsForm::addCard() {
    // The new card takes the next number and waits, "added", for its holder.
    OraQuery1()->query().executeWith(
        "INSERT INTO &SHEMA.CARD (ID, GRAFNUM, ID_SOSTOYANYA, DATE_ISSUE)\n"
        "SELECT COALESCE(MAX(ID), 0) + 1, COALESCE(MAX(GRAFNUM), 0) + 1, :STATE, :ISSUED\n"
        "  FROM &SHEMA.CARD",
        {{"STATE", kStateAdded}, {"ISSUED", core::DateTime::today()}});
    data::DataSet& ds = *OraQuery1();
    data::ControlsDisabled quiet(ds);
    ds.refresh();
    // The list is ordered by GRAFNUM and the new card has just taken the highest number, so the
    // last row is the new card.
    ds.last();
}

void DemoCardsForm::toggleBlock() {
    data::DataSet& ds = *OraQuery1();
    if (!ds.active() || ds.isEmpty()) return core::beep();
    // The id, state and number are taken from the row before the question is asked; the same id
    // later finds the card again after the list is reread.
    const core::Variant id = ds.fieldByName("ID").value();
    const bool blocked = ds.fieldByName("ID_SOSTOYANYA").value().toInt64() == kStateBlocked;
    const std::string number = ds.fieldByName("GRAFNUM").displayText();
    if (!Confirm(textbank::format(
            blocked ? texts::rstr_fmtcnf_DemoUnblockCard : texts::rstr_fmtcnf_DemoBlockCard, {number})))
        return;
    // The row is addressed by its id and the new state is the opposite of the one read above: 5
    // becomes 1, anything else becomes 5.
    OraQuery1()->query().executeWith("UPDATE &SHEMA.CARD SET ID_SOSTOYANYA = :STATE WHERE ID = :ID",
                                     {{"STATE", blocked ? kStateInWork : kStateBlocked}, {"ID", id}});
    showCard(id);
}

// Beeps when there is no current row. A refusal leaves the table as it was, and after deletion
// there is no card to return to, so the list is just read again.
void DemoCardsForm::deleteCard() {
    data::DataSet& ds = *OraQuery1();
    if (!ds.active() || ds.isEmpty()) return core::beep();
    const core::Variant id = ds.fieldByName("ID").value();
    if (!Confirm(textbank::format(texts::rstr_fmtcnf_DemoDeleteCard,
                                  {ds.fieldByName("GRAFNUM").displayText()})))
        return;
    OraQuery1()->query().executeWith("DELETE FROM &SHEMA.CARD WHERE ID = :ID", {{"ID", id}});
    data::ControlsDisabled quiet(ds);
    ds.refresh();
}

void DemoCardsForm::showCard(const core::Variant& id) {
    data::DataSet& ds = *OraQuery1();
    // Holds the bound controls still until the method ends, so the user does not see the cursor
    // jump between the refresh and the search.
    data::ControlsDisabled quiet(ds);
    ds.refresh();
    ds.locate("ID", {id});
}

DemoClientsForm::DemoClientsForm(const framework::FormArgs& args)
    : ListWindow(args, QSize(720, 420),
                 {.from = "&SHEMA.V_CLIENTS V",
                  .columns = {{"ID", &texts::rstrDemoColId},
                              {"NAME", &texts::rstrDemoColName},
                              {"INN", &texts::rstrDemoColInn},
                              {"PHONE", &texts::rstrDemoColPhone},
                              {"OVERDRAFT", &texts::rstrDemoColOverdraft}},
                  .orderBy = "NAME",
                  .hint = &texts::rstrDemoClients}) {
    setObjectName("DemoClientsForm");
}

}  // namespace demo
