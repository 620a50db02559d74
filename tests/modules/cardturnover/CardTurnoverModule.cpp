// Clients with marks and a filter, and one report computed for the marked clients and the
// period: the card turnover grouped by client, from its button and from the report page.
#include "framework/ReportWindow.h"

#include "reportengine/SheetReport.h"

#include "textbank/ComResources.h"
#include "textbank/PickerResources.h"

namespace {

constexpr auto rstrWithCards =
    textbank::appText("rstrWithCards", "Только с картами", "Only with cards");
constexpr auto rstrTurnover = textbank::appText("rstrTurnover", "Обороты", "Turnover");
// The same identifier names the report in the button's definition and in the module's report list
// below. The two must stay equal for the button to start this report, and it differs from the
// service's own guid only in the last digit.
constexpr const char* kTurnover = "8E41A3C2-5B7D-4F19-A6E0-C0FFEE0A0B21";

// The window has no behaviour of its own: the list, its marks, the button and the filter are all
// described in the constructor's arguments, and the base class does the work.
class CardTurnover : public framework::ReportWindow {
public:
    // The source is aliased V because the filter's subquery refers to V.ID and V.WHO; renaming the
    // alias breaks that condition. A client passes the filter when at least one card matches on
    // both columns. The filter starts unticked and, with noneMeansAll set, an unticked filter
    // leaves every client listed.
    explicit CardTurnover(const framework::FormArgs& args)
        : ReportWindow(
              args, {900, 560},
              {.from = "&SHEMA.V_CLIENTS V",
               .columns = {{"NAME", &textbank::rstrColGroupTitle}, {"INN", &textbank::rstrColInn}},
               .orderBy = "NAME",
               .marked = true,
               .hint = &textbank::rstrClients,
               .buttons = {{"ReportBtn", &rstrTurnover, {}, kTurnover}},
               .markingButtons = true,
               .filters = {{.name = "CardsFilter",
                            .caption = &textbank::rstrCards,
                            .choices = {{&rstrWithCards,
                                         "EXISTS (SELECT 1 FROM &SHEMA.V_CARD K WHERE "
                                         "K.ID_CLIENT = V.ID AND K.WHO = V.WHO)"}},
                            .kind = framework::ListFilter::Kind::AnyOf,
                            .ticked = {false},
                            .noneMeansAll = true}}}) {
        setObjectName("CardTurnover");
    }
};

// One row per card of the marked clients, with its sales in the period.
constexpr const char* kTurnoverSql =
    "SELECT L.NAME AS CLIENT, K.GRAFNUM, COUNT(T.ID) AS SALES, COALESCE(SUM(T.AFTER_SUMPRICE), 0)"
    " AS TOTAL FROM &SHEMA.V_CLIENTS L JOIN &SHEMA.V_CARD K ON K.ID_CLIENT = L.ID AND K.WHO = L.WHO"
    " LEFT JOIN &SHEMA.TRN T ON T.ID_KARTY = K.ID AND T.DATEOF BETWEEN :BEGIN AND :END"
    " WHERE L.ROWID_QUERY IN (:KEYS) GROUP BY L.NAME, K.GRAFNUM ORDER BY L.NAME, K.GRAFNUM";

// Ties the query to the report: CLIENT in groupBy is the alias the query gives the client's name,
// and ROWID_QUERY is the column it compares with :KEYS, so a rename has to be made in both places.
// The query sorts by client first, which keeps the rows of a group together. Its period test
// stands in the LEFT JOIN, not in WHERE, so a card without sales still gives a row with 0 and 0.
framework::ModuleContext& cardTurnoverModule() {
    static framework::ModuleContext module(
        TESS_MODULE_NAME, TESS_MODULE_VERSION,
        {{.guid = "8E41A3C2-5B7D-4F19-A6E0-C0FFEE0A0B20",
          .name = {"Обороты карт", "Card turnover"},
          .reports = {{kTurnover,
                       {"Обороты карт клиентов", "Card turnover of clients"},
                       {},
                       reportengine::sheetReport({.workbook = "Cardturnover.xls",
                                                  .groupBy = {"CLIENT"},
                                                  .sql = kTurnoverSql,
                                                  .key = "ROWID_QUERY"}),
                       true}},
          .create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
              return framework::TMainBaseForm::CreateService<CardTurnover>(a);
          }}});
    // The module is a local static, built on the first call; later calls return the same object,
    // so the reference stays valid after the function ends.
    return module;
}

}  // namespace

TESS_SERVICE_MODULE(cardTurnoverModule)
