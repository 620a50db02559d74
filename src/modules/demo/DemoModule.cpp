// The demonstration module: services with rights and reports, built with the module kit
// (list windows, reports tied to their code). It is the fixture of the framework's and the
// launcher's tests.
#include "DemoCardsForm.h"
#include "DemoDocumentsForm.h"
#include "DemoIds.h"
#include "DemoReportsForm.h"
#include "DemoSettingsForm.h"

#include "framework/ModuleContext.h"

#include <QBuffer>
#include <QColor>
#include <QImage>

namespace {

// A plain square icon as PNG bytes; drawing only fills, so it needs no running application.
std::string squareIcon(QColor colour) {
    // A new QImage holds undefined pixels until it is filled, so the fill below must come before
    // the border is drawn.
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    // One pass draws the whole frame: at i = 3 it blackens (3,0), (3,15), (0,3) and (15,3). The
    // corners are painted twice, which does no harm. The 15 is the side less one, so another icon
    // size means changing the loop bound and these coordinates together.
    for (int i = 0; i < 16; ++i) {
        image.setPixelColor(i, 0, Qt::black);
        image.setPixelColor(i, 15, Qt::black);
        image.setPixelColor(0, i, Qt::black);
        image.setPixelColor(15, i, Qt::black);
    }
    // The buffer writes straight into this array, so the array is declared first and outlives it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // Saving to a device needs it open for writing. The format is named in the save call because a
    // buffer has no file suffix to tell it from.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The conversion takes the array's length with it, so zero bytes inside the PNG data do not
    // cut the string short.
    return bytes.toStdString();
}

// Gives access to the one description of the module: its name and version, its services and the
// module's title. Callers get a reference to the same object each time, not a copy.
framework::ModuleContext& demoModule() {
    using framework::reportOf;
    // A local static is built on the first call and kept until the program ends; the icons are
    // drawn during that first call. The fields of each service are named and must stay in the
    // order their struct declares them, while a field left out keeps its default. In the text
    // pairs Russian comes first and English second.
    static framework::ModuleContext module(
        TESS_MODULE_NAME, TESS_MODULE_VERSION,
        {
            {.guid = demo::kCardsGuid,
             .name = {"Демонстрация: карты", "Demonstration: cards"},
             .description = {"Карты клиентов", "Clients' cards"},
             .iconName = "ICON1",
             .iconPng = squareIcon(QColor(0x2e, 0x7d, 0x32)),
             .rights = {{"Добавление карты", "Adding a card"},
                        {"Изменение карты", "Changing a card"},
                        {"Удаление карты", "Deleting a card"}},
             .reports = {{demo::kCardListReportGuid,
                          {"Список карт", "List of cards"},
                          {"Список карт", "List of cards"},
                          reportOf(&demo::DemoCardsForm::cardListReport)},
                         {demo::kMarkedCardsReportGuid,
                          {"Отмеченные карты", "Marked cards"},
                          {"Карты, отмеченные в списке", "Cards marked in the list"},
                          reportOf(&demo::DemoCardsForm::markedCardsReport)}},
             .create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
                 // The stated return type gives this lambda the same signature as the other
                 // services' whatever pointer type CreateService yields. The two reports above are
                 // tied to methods of this same form through reportOf, so a change to those
                 // methods' signatures shows up here.
                 return framework::TMainBaseForm::CreateService<demo::DemoCardsForm>(a);
             }},
            {.guid = demo::kClientsGuid,
             .name = {"Демонстрация: клиенты", "Demonstration: clients"},
             .description = {"Демонстрация: клиенты", "Demonstration: clients"},
             .iconName = "ICO_DIS",
             .create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
                 // No header is named after DemoClientsForm; its definition comes in through one
                 // of the headers included above. This service names no icon bytes, rights or
                 // reports.
                 return framework::TMainBaseForm::CreateService<demo::DemoClientsForm>(a);
             }},
            {.guid = demo::kReportsGuid,
             .name = {"Демонстрация: отчеты по клиентам", "Demonstration: client reports"},
             .description = {"Отчеты по отмеченным клиентам", "Reports on the marked clients"},
             .iconName = "ICON2",
             .iconPng = squareIcon(QColor(0x15, 0x65, 0xc0)),
             .reports = {{demo::kClientCardsReportGuid,
                          {"Карты клиентов", "Clients' cards"},
                          {"Карты отмеченных клиентов", "Cards of the marked clients"}},
                         {demo::kTransactionsReportGuid,
                          {"Операции клиентов", "Clients' transactions"},
                          {"Операции отмеченных клиентов за период",
                           "Transactions of the marked clients in the period"},
                          {},
                          /*period=*/true},
                         {demo::kTurnoverReportGuid,
                          {"Обороты клиентов", "Clients' turnover"},
                          {"Обороты отмеченных клиентов по услугам за период",
                           "Turnover of the marked clients by service in the period"},
                          {},
                          /*period=*/true},
                         {demo::kServiceTurnoverReportGuid,
                          {"Итоги по клиентам", "Totals by client"},
                          {"Итоги отмеченных клиентов с подписями колонок",
                           "Totals of the marked clients with the column captions"},
                          {},
                          /*period=*/true}},
             .create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
                 // These four reports carry no reportOf: DemoReportsForm picks their data module
                 // by GUID. A report added to the list also needs a branch in makeReport and a
                 // larger page count in that form's constructor. The cards report stays first,
                 // because the form gives title edits to pages 1 to 3 and none to page 0.
                 return framework::TMainBaseForm::CreateService<demo::DemoReportsForm>(a);
             }},
            {.guid = demo::kSettingsGuid,
             .name = {"Демонстрация: параметры отчетов", "Demonstration: report settings"},
             .description = {"Параметры запуска отчетов по клиентам",
                             "Settings of a run of client reports"},
             .iconName = "ICON3",
             .iconPng = squareIcon(QColor(0xef, 0x6c, 0x00)),
             .create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
                 // The form only gathers settings over the client list, so the entry declares
                 // neither rights nor reports.
                 return framework::TMainBaseForm::CreateService<demo::DemoSettingsForm>(a);
             }},
            {.guid = demo::kDocumentsGuid,
             .name = {"Демонстрация: документы", "Demonstration: documents"},
             .description = {"Бухгалтерские документы по отмеченным клиентам",
                             "Accounting documents of the marked clients"},
             .iconName = "ICON4",
             .iconPng = squareIcon(QColor(0x6a, 0x1b, 0x9a)),
             .create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
                 // Documents are chosen inside the window, so they are not entered here as reports
                 // of the service.
                 return framework::TMainBaseForm::CreateService<demo::DemoDocumentsForm>(a);
             }},
        },
        {"Демонстрация", "Demonstration"});
    // The reference stays valid after the return because the object is static.
    return module;
}

}  // namespace

// The macro is given the function's name, not a built object. It stands at file scope, after the
// unnamed namespace, where demoModule can still be named without a qualifier.
TESS_SERVICE_MODULE(demoModule)
