// The demonstration module: two services with rights and reports, built on the framework's
// service contract. It is the fixture of the framework's and the launcher's tests.
#include "DemoCardsForm.h"
#include "DemoIds.h"

#include "framework/ModuleContext.h"

#include <QBuffer>
#include <QColor>
#include <QImage>

namespace {

// A plain square icon as PNG bytes; drawing only fills, so it needs no running application.
std::string squareIcon(QColor colour) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    for (int i = 0; i < 16; ++i) {
        image.setPixelColor(i, 0, Qt::black);
        image.setPixelColor(i, 15, Qt::black);
        image.setPixelColor(0, i, Qt::black);
        image.setPixelColor(15, i, Qt::black);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

framework::ModuleContext& demoModule() {
    static framework::ModuleContext module(
        TESS_MODULE_NAME, TESS_MODULE_VERSION,
        {
            {.guid = demo::kCardsGuid,
             .name = "Демонстрация: карты",
             .description = "Карты клиентов",
             .iconName = "ICON1",
             .iconPng = squareIcon(QColor(0x2e, 0x7d, 0x32)),
             .rights = {"Добавление карты", "Изменение карты", "Удаление карты"},
             .reports = {{demo::kCardListReportGuid, "Список карт", "Список карт"},
                         {demo::kMarkedCardsReportGuid, "Отмеченные карты",
                          "Карты, отмеченные в списке"}},
             .create =
                 [](const framework::ServiceArgs& a) -> framework::ITessaron* {
                     return framework::TMainBaseForm::CreateService<demo::DemoCardsForm>(a);
                 }},
            {.guid = demo::kClientsGuid,
             .name = "Демонстрация: клиенты",
             .description = "Демонстрация: клиенты",
             .iconName = "ICO_DIS",
             .create =
                 [](const framework::ServiceArgs& a) -> framework::ITessaron* {
                     return framework::TMainBaseForm::CreateService<demo::DemoClientsForm>(a);
                 }},
        });
    return module;
}

}  // namespace

TESS_SERVICE_MODULE(demoModule)
