/*
 * Holds the built-in texts that controls show without a text source, and reads texts as colours.
 * GetTextOfID and GetColorOfID ask the source when one is given and search the table only when
 * none is, so an id the source lacks does not fall back to the table. Colour texts go through
 * StringToColor, which tries the names first and then a number that bgrColor takes apart. The
 * tables are constant, so the lookups share no changing state.
 */
#include "widgets/QMVComFunctions.h"

#include "widgets/TQMVSources.h"

#include "core/Error.h"
#include "core/TextUtils.h"

#include <array>

namespace widgets {
namespace {

// The size must follow the list: a longer list does not compile, while a shorter one leaves
// trailing entries with id 0 and a null text, which the lookups would then read. Ids 99 and 98
// hold colour names, meant for GetColorOfID rather than for display.
constexpr std::array<DefaultSourceText, 46> kDefaults{{
    {99, "clHotLight"},
    {98, "clHotLight"},
    {101, "Ошибка с сообщением: \"%s\""},
    {102, "Несуществующий каталог"},
    {103, "Создать каталог \"%s\"?"},
    {104, "Каталог \"%s\" не существует"},
    {105, "Каталог \"%s\" не создан"},
    {106, "Проверьте корректность названия"},
    {107, "Значение должно находиться между %s и %s"},
    {108, "Автопечать"},
    {109, "Кол-во копий"},
    {110, "Принтер"},
    {111, "По текущей записи"},
    {112, "Формировать под новым именем"},
    {113, "Сохранять под новым именем"},
    {114, "Каталог для сохранения отчетов"},
    {115, "Каталог для отправки отчетов"},
    {116, "Изменить каталог для отправки отчетов?"},
    {117, "Изменение каталога отправки отчетов"},
    {118, "По адресу"},
    {119, "подкаталог адресата"},
    {121, "Некорректные символы"},
    {122, "Некорректные символы в названии"},
    {123, "Открыть"},
    {124, "Создать"},
    {125, "Свернуть"},
    {126, "Развернуть"},
    {127, "Просмотр"},
    {128, "Сохранение в файл"},
    {129, "Отправка по почте"},
    {130, "Открыть/Создать каталог"},
    {131, "Очистить"},
    {132, "Выбрать"},
    {133, "Выбор каталога"},
    {134, "Выбрать каталог"},
    {135, "Отменить выбор каталога"},
    {136, "Поиск"},
    {137, "Поиск данных по полю \"%s\" невозможен"},
    {138, "Не выбрано поле для поиска"},
    {139, "День"},
    {140, "Месяц"},
    {141, "Год"},
    {142, "Выбор каталога для отправки отчетов"},
    {143, "Выбор подкаталога адресата"},
    {144, "Выбор каталога для сохранения отчетов"},
    {145, "Квартал"},
}};

struct NamedColor {
    const char* name;
    // Red in the high byte, the reverse of the numbers StringToColor reads: 0xFF0000 is red here,
    // but the text "$FF0000" gives blue.
    QRgb rgb;
};

// The colour names the settings use. System colours take the usual desktop values.
constexpr NamedColor kColors[] = {
    {"clBlack", 0x000000},   {"clMaroon", 0x800000}, {"clGreen", 0x008000},
    {"clOlive", 0x808000},   {"clNavy", 0x000080},   {"clPurple", 0x800080},
    {"clTeal", 0x008080},    {"clGray", 0x808080},   {"clSilver", 0xC0C0C0},
    {"clRed", 0xFF0000},     {"clLime", 0x00FF00},   {"clYellow", 0xFFFF00},
    {"clBlue", 0x0000FF},    {"clFuchsia", 0xFF00FF}, {"clAqua", 0x00FFFF},
    {"clWhite", 0xFFFFFF},   {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xA6CAF0},
    {"clCream", 0xFFFBF0},   {"clMedGray", 0xA4A0A0}, {"clHotLight", 0x0066CC},
    {"clWindow", 0xFFFFFF},  {"clWindowText", 0x000000}, {"clBtnFace", 0xF0F0F0},
    {"clBtnText", 0x000000}, {"clHighlight", 0x0078D7}, {"clHighlightText", 0xFFFFFF},
    {"clGrayText", 0x6D6D6D}, {"clInfoBk", 0xFFFFE1}, {"clInfoText", 0x000000},
};

QString fallbackText(int id) {
    // The sign is written apart from the distance to 100, hence std::abs: id 97 gives "ID_BASE - 3
    // = Source is not found".
    return QStringLiteral("ID_BASE %1 %2 = Source is not found")
        .arg(id < 100 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(std::abs(id - 100));
}

}  // namespace

std::span<const DefaultSourceText> defaultSourceTexts() { return kDefaults; }

bool IDSourceToValue(int id, QString& text) {
    for (const auto& entry : kDefaults)
        if (entry.id == id) {
            text = QString::fromUtf8(entry.text);
            return true;
        }
    return false;
}

bool ValueToIDSource(const QString& text, int& id) {
    // Where texts repeat, the earlier entry wins: "clhotlight" gives 99, not 98.
    for (const auto& entry : kDefaults)
        if (core::sameText(text.toStdString(), entry.text)) {
            id = entry.id;
            return true;
        }
    return false;
}

QString GetTextOfID(const TQMVSources* sources, int id) {
    if (sources) return sources->GetSource(id);
    QString text;
    if (IDSourceToValue(id, text)) return text;
    return fallbackText(id);
}

QColor GetColorOfID(const TQMVSources* sources, int id) {
    QString text;
    if (sources)
        text = sources->GetSource(id);
    else
        IDSourceToValue(id, text);
    // Also covers an id missing from the table, since the failed lookup leaves the text empty. A
    // caption is no colour: without a source, id 123 makes StringToColor throw.
    if (text.isEmpty()) return {};
    return StringToColor(text);
}

QColor StringToColor(const QString& text) {
    const QString t = text.trimmed();
    const std::string name = t.toStdString();
    if (core::sameText(name, "clNone") || core::sameText(name, "clDefault")) return {};
    for (const auto& c : kColors)
        if (core::sameText(name, c.name)) return QColor::fromRgb(c.rgb);
    bool ok = false;
    const qlonglong value = t.startsWith(QLatin1Char('$')) ? t.mid(1).toLongLong(&ok, 16)
                                                           : t.toLongLong(&ok, 10);
    // "$FF000000" parses in 64 bits and is refused here by range; a lone "$" or a blank text
    // already fails to parse.
    if (!ok || value < 0 || value > 0xFFFFFF)
        throw core::Error(core::ErrorCategory::Format,
                          "'" + text.toStdString() + "' is not a valid colour value");
    return bgrColor(quint32(value));
}

QColor bgrColor(quint32 value) {
    // $D0E2FB gives red 0xFB (251), green 0xE2 (226) and blue 0xD0 (208); bits above the third
    // byte are ignored.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

}  // namespace widgets
