/*
 * Keeps the parameter pages of the reports as one table and turns a page of it into Qt widgets.
 * statPages hands out the table, the caller picks the entry by its report number, and buildPage
 * adds one form row for each control in table order. The object name from the table is the only
 * link to a finished widget: buildPage returns nothing and connects no signals, so other code has
 * to look its controls up by name and cast them to the widget class their kind produces.
 */
#include "StatPages.h"

#include "StatCatalogue.h"

#include "textbank/QtText.h"
#include "widgets/TDateTimeSelector.h"
#include "widgets/TEditPanel.h"
#include "widgets/TNumberEdit.h"
#include "widgets/TScrollDateTime.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace metricsbook {

namespace {

using textbank::appText;
using K = ControlKind;

using textbank::qs;

// The texts named here are used by more than one control, so that each key keeps a single pair of
// wordings.
constexpr auto kAll = appText("rstrStatAllItems", "Все", "All");
// Serves in two roles: as a radio item on the kTranzit page and as the caption of the radio group
// on the kTrnCorrect page.
constexpr auto kChoose = appText("rstrStatChoose", "Выбрать", "Choose");
constexpr auto kQuestion =
    appText("rstrStatQuestion", "[Номер вопроса, Номер анкеты]", "[Question, Questionnaire]");
constexpr auto kIssuers = appText("rstrStatIssuers", "Эмитенты", "Issuers");
constexpr auto kPos = appText("rstrStatPos", "ТО:", "Points of sale:");

}  // namespace

// The entries are filled by position, in the order of ControlSpec: kind, name, caption, items,
// initial, maximum, decimals, canDelete. To reach a later member, the earlier ones must be written
// out. EditNumTrn ends in {}, 0, 1500: no items, a start value of 0 and a maximum of 1500, with
// the decimals left at 0. A new member in the middle of ControlSpec would shift the values of such
// entries, so add it at the end.
const std::vector<PageSpec>& statPages() {
    // Built once, on the first call, and constant from then on. The order of the controls is their
    // order on the screen, and for Radios and Combo the order of the items gives `initial` its
    // meaning: moving an item changes which one is chosen at the start, and the button names as
    // well.
    static const std::vector<PageSpec> pages = {
        {kStatCard,
         {{K::Check, "chbFormatSelect",
           appText("chbFormatSelect", "Выделить форматирование карт", "Show card formats")}}},
        {kTranzit,
         {{K::Check, "CheckBoxTotalEmit",
           appText("CheckBoxTotalEmit", "Подводить итог по эмитенту ТО",
                   "Totals by the POS issuer")},
          {K::Check, "chkShowAlienClient",
           appText("chkShowAlienClient", "Отображать обслуживания чужих клиентов на своих ТО",
                   "Show foreign clients served at own points of sale")},
          {K::Check, "chkShowFilial",
           appText("chkShowFilial", "Разбивать по филиалам", "Split by branches")},
          {K::Radios, "RadioGroupEmit", kIssuers, {kAll, kChoose}},
          {K::Panel, "edpEmit", kIssuers},
          {K::Check, "chkShowOnlyItog",
           appText("chkShowOnlyItog", "Показывать только итоги по эмитентам",
                   "Issuer totals only")},
          {K::Check,
           "chkDetailServices",
           appText("chkDetailServices", "Детализация по услугам", "Detail by services"),
           {},
           1}}},
        {kDebtors,
         {{K::Radios,
           "RadioGroupDebtor",
           appText("RadioGroupDebtor", "Тип отчета", "Report kind"),
           {appText("rstrStatByCards", "По картам", "By cards"),
            appText("rstrStatByClients", "По клиентам", "By clients")}},
          {K::Check, "chbDebtorsShowManager",
           appText("chbDebtorsShowManager", "Отображать менеджера клиента",
                   "Show the client's manager")},
          {K::Check,
           "chbDebtorsGroupByClient",
           appText("chbDebtorsGroupByClient", "Группировать по клиенту", "Group by client"),
           {},
           1}}},
        {kCardsInBlackList,
         {{K::Check, "CheckBoxGroup",
           appText("CheckBoxGroup", "Показывать группу клиента", "Show the client's group")}}},
        {kCardTrnDay,
         {{K::Label, "lblNumTrn",
           appText("lblNumTrn", "Число обслуживаний за сутки по карте превышает",
                   "Services of a card a day more than")},
          {K::Number, "EditNumTrn", appText("EditNumTrn", "Обслуживаний", "Services"), {}, 0, 1500},
          {K::Check, "chbAllTrn",
           appText("chbAllTrn", "В сумме по всем ТО", "Over all points of sale")},
          {K::Check, "CheckBoxReturn",
           appText("CheckBoxReturn", "Учитывать возврат", "Count returns")},
          {K::Check, "CheckBoxClient",
           appText("CheckBoxClient", "Показывать владельца карты", "Show the card's holder")}}},
        {kCardService,
         {{K::DateTime, "dtsDateNotService",
           appText("dtsDateNotService", "Не обслуживавшиеся с даты", "Not served since")},
          {K::Date, "dtpDistributedDate",
           appText("dtpDistributedDate", "Учитывать карты, выданные до", "Cards issued before")},
          {K::Check, "CheckBoxGroupClient",
           appText("CheckBoxGroupClient", "Показывать группу клиента",
                   "Show the client's group")}}},
        {kBlackList,
         {{K::Check, "CheckBoxDetailEmit",
           appText("CheckBoxDetailEmit", "Детализация по эмитентам", "Detail by issuers")}}},
        {kTrnAccount,
         {{K::Check, "chkWithAccountCorrect",
           appText("chkWithAccountCorrect", "Учитывать изменения счета по корректировке",
                   "Count account corrections")}}},
        {kForm,
         {{K::Panel, "edtpnlFormQuestion", kQuestion, {}, 0, 0, 0, false},
          {K::Check,
           "chkShowExcelChart",
           appText("chkShowExcelChart", "Отобразить графическую диаграмму", "Draw a chart"),
           {},
           1}}},
        {kLostTrn,
         {{K::Period, "ScrollDateTime2",
           appText("ScrollDateTime2", "Период обработки в базе данных", "Processing period")}}},
        {kPaymentTypes,
         {{K::Radios,
           "rgMark",
           appText("rgMark", "Учитывать:", "Count:"),
           {appText("rstrStatTopUps", "Пополнения", "Top-ups"),
            appText("rstrStatWriteOffs", "Списания", "Write-offs"),
            appText("rstrStatBoth", "Пополнения и списания", "Top-ups and write-offs")},
           2}}},
        {kClientCardsOnDate,
         {{K::DateTime, "dtsOnDate", appText("dtsOnDate", "На дату", "On date")}}},
        {kAnswer,
         {{K::Panel, "edpAnswerQuestion", kQuestion, {}, 0, 0, 0, false},
          {K::Radios,
           "rgOrder",
           appText("rgOrder", "Сортировать по", "Sort by"),
           {appText("rstrStatByClientNumber", "номеру клиента", "client number"),
            appText("rstrStatByClientName", "названию клиента", "client name"),
            appText("rstrStatByAnswer", "ответу", "answer")}}}},
        {kDebtor2,
         {{K::Check, "chkGroupCln",
           appText("chkGroupCln", "Разбивать по группам", "Split by groups")},
          {K::Panel, "edpClientGroupFull",
           appText("edpClientGroupFull", "Группы клиентов", "Client groups")},
          {K::Number,
           "nedBeginRange",
           appText("nedBeginRange", "Долг от", "Debt from"),
           {},
           0,
           999999999,
           4},
          {K::Number,
           "nedEndRange",
           appText("nedEndRange", "до", "to"),
           {},
           99999999,
           999999999,
           4},
          {K::Check, "chkBalancesFP",
           appText("chkBalancesFP", "Учитывать остатки по ФЦ", "Count fixed-price balances")},
          {K::Check, "chbDebitors2SortByClientName",
           appText("chbDebitors2SortByClientName", "Сортировать клиентов по названию",
                   "Sort clients by name")},
          {K::Check, "chbDebitors2NoGroupByClients",
           appText("chbDebitors2NoGroupByClients", "Без группировки по клиентам",
                   "No grouping by clients")},
          {K::Check, "chbDebitors2ShowCardStatus",
           appText("chbDebitors2ShowCardStatus", "Отображать комментарий", "Show the comment")},
          {K::Check, "chbDebitors2NoShowNotWorkingClients",
           appText("chbDebitors2NoShowNotWorkingClients", "Не отображать клиентов не в работе",
                   "Leave out clients not in work")},
          {K::Check, "chbDebitors2SeparateNotWorkClients",
           appText("chbDebitors2SeparateNotWorkClients", "Выводить отдельно клиентов не в работе",
                   "Clients not in work apart")},
          {K::Check, "chbDebitors2ShowBlockedDate",
           appText("chbDebitors2ShowBlockedDate", "Отображать дату блокировки",
                   "Show the lock date")},
          {K::Check, "chbDebitors2ShowManagerOfClients",
           appText("chbDebitors2ShowManagerOfClients", "Отображать менеджера клиента",
                   "Show the client's manager")},
          {K::Check, "chbDebitors2ShowTotalByReport",
           appText("chbDebitors2ShowTotalByReport", "Выводить общий итог по отчету",
                   "Totals of the report")}}},
        {kClnMailOrNotTrn,
         {{K::Panel, "edpClnNotRepQuestion", kQuestion},
          {K::Text, "edClnNotRepAnswer",
           appText("edClnNotRepAnswer", "Фильтр по ответу", "Answer filter")}}},
        {kTurnoverByCategory, {{K::Panel, "edpnlTurnOverByCategoryPOSList", kPos}}},
        {kReportByContract,
         {{K::Check, "cbBeginCardPeriod",
           appText("cbBeginCardPeriod", " Период даты начала действия договора ",
                   " Period of the contract's start ")},
          {K::Period, "scrdtBeginCardPeriod",
           appText("scrdtBeginCardPeriod", "Начало договора", "Start")}}},
        {kTrnCorrect,
         {{K::Radios,
           "rgCardOrClient",
           kChoose,
           {kAll, appText("rstrStatCards", "Карты", "Cards"),
            appText("rstrStatClients", "Клиенты", "Clients")}},
          {K::Panel, "edpCardList", appText("edpCardList", "Карты", "Cards")},
          {K::Panel, "edpClienList", appText("edpClienList", "Клиенты", "Clients")},
          {K::Panel, "edpPOS", kPos}}},
        {kCardWithoutTrn,
         {{K::Date, "dtsDateOf", appText("dtsDateOf", "На дату", "On date")},
          {K::Check,
           "chkUseDateBegin",
           appText("chkUseDateBegin", "Ограничить дату обслуживания для просроченных карт",
                   "Limit the service date of overdue cards"),
           {},
           1},
          {K::DateTime, "dtpDateBegin",
           appText("dtpDateBegin", "Последнее обслуживание не раньше ",
                   "Last service not before ")},
          {K::Spin, "sedPeriodLength", appText("sedPeriodLength", "Длина", "Length"), {}, 6, 1000},
          {K::Combo,
           "cbxPeriodMeasurement",
           appText("cbxPeriodMeasurement", "Ед.измерения", "Unit"),
           {appText("rstrStatDay", "День", "Day"), appText("rstrStatMonth", "Месяц", "Month"),
            appText("rstrStatYear", "Год", "Year")},
           1}}},
    };
    // The vector lives until the program ends and is never changed, so references to its pages may
    // be kept.
    return pages;
}

// The box must not have a layout yet, as Qt does not replace an existing one; call this once for a
// box. Every widget gets the box, or a group inside it, as its parent and is deleted with it. A
// page without controls leaves an empty form.
void buildPage(QGroupBox& box, const PageSpec& page) {
    auto* form = new QFormLayout(&box);
    for (const ControlSpec& c : page.controls) {
        // This name is what a lookup such as findChild goes by, so renaming an entry in the table
        // breaks the code that searches for it, without any compile error.
        const QString name = QString::fromLatin1(c.name);
        // There is no default branch, so a compiler can warn when a new ControlKind is not
        // handled. At run time such a kind would add no row.
        switch (c.kind) {
            case K::Check: {
                auto* check = new QCheckBox(qs(c.caption), &box);
                // A check box carries its own caption, so it is added as a single widget and takes
                // the full width of the form.
                check->setObjectName(name);
                // Any value other than 0 ticks the box; chkDetailServices with 1 starts ticked,
                // while entries that leave `initial` out start clear.
                check->setChecked(c.initial != 0);
                form->addRow(check);
                break;
            }
            case K::Radios: {
                // The group box shows the caption and also sets the bounds of the choice: Qt makes
                // radio buttons exclusive among those with the same parent.
                auto* group = new QGroupBox(qs(c.caption), &box);
                group->setObjectName(name);
                auto* column = new QVBoxLayout(group);
                for (std::size_t i = 0; i < c.items.size(); ++i) {
                    // The parent has to be the group and not the page's box, or the buttons of two
                    // groups on one page would switch each other off.
                    auto* radio = new QRadioButton(qs(c.items[i]), group);
                    // Numbering starts at 0, so the three items of rgMark become rgMarkItem0,
                    // rgMarkItem1 and rgMarkItem2, matching the index used by `initial`.
                    radio->setObjectName(name + "Item" + QString::number(i));
                    // With `initial` 2, rgMark starts on its third item, top-ups and write-offs.
                    // An entry without `initial` starts on the first item, and an index past the
                    // end would leave no button checked.
                    radio->setChecked(int(i) == int(c.initial));
                    column->addWidget(radio);
                }
                form->addRow(group);
                break;
            }
            case K::Panel: {
                auto* panel = new widgets::TEditPanel(&box);
                panel->setObjectName(name);
                // True unless the entry says otherwise. The question panels of kForm and kAnswer
                // turn it off, while the one of kClnMailOrNotTrn, with the same caption, keeps it.
                panel->setCanDelete(c.canDelete);
                // The wording for an empty box is set before the box is emptied, so it is already
                // in place when that happens.
                panel->EditBox()->setTextEmpty(textbank::qs(textbank::rstrAll));
                panel->EditBox()->SetText({});
                form->addRow(qs(c.caption), panel);
                break;
            }
            case K::DateTime:
            case K::Date: {
                // Both kinds produce the same class, so code that looks one up casts to
                // TDateTimeSelector either way. No start value is set: `initial` has no effect
                // here, and whoever needs a certain date must set it after the page is built.
                auto* selector = new widgets::TDateTimeSelector(&box);
                selector->setObjectName(name);
                // Only the format tells the two kinds apart: Date shows no time of day, and
                // DateTime keeps the widget's own format.
                if (c.kind == K::Date) selector->setFormat("dd.MM.yyyy");
                form->addRow(qs(c.caption), selector);
                break;
            }
            case K::Period: {
                // One widget holds both ends of the period, so there is a single name to look up,
                // such as ScrollDateTime2.
                auto* period = new widgets::TScrollDateTime(&box);
                period->setObjectName(name);
                form->addRow(qs(c.caption), period);
                break;
            }
            case K::Number: {
                auto* number = new widgets::TNumberEdit(&box);
                number->setObjectName(name);
                // Decimals and limits are set before the value, so the value meets its final
                // limits. nedEndRange starts at 99999999 with a maximum of 999999999 and 4
                // decimals.
                number->setDecimalPlaces(c.decimals);
                number->setMinValue(0);
                // An entry that leaves `maximum` out gets 0 here, which makes the range 0 to 0, so
                // a Number always needs one.
                number->setMaxValue(c.maximum);
                number->setValue(c.initial);
                form->addRow(qs(c.caption), number);
                break;
            }
            case K::Spin: {
                auto* spin = new QSpinBox(&box);
                spin->setObjectName(name);
                // The range has to come before the value: a new QSpinBox ends at 99 and cuts
                // larger values down to that. sedPeriodLength gets 1 to 1000 and then starts at 6.
                // Without a `maximum` in the entry, 1 would be the only value allowed.
                spin->setRange(1, int(c.maximum));
                spin->setValue(int(c.initial));
                form->addRow(qs(c.caption), spin);
                break;
            }
            case K::Combo: {
                auto* combo = new QComboBox(&box);
                combo->setObjectName(name);
                // The items carry text only and no data of their own, so a reader of the box has
                // just the position or the shown text to go by.
                for (const textbank::NamedText& item : c.items) combo->addItem(qs(item));
                // Must follow the loop, as an index can be chosen only once its item exists.
                // cbxPeriodMeasurement has 1 and so starts on the month, the second of day, month
                // and year.
                combo->setCurrentIndex(int(c.initial));
                form->addRow(qs(c.caption), combo);
                break;
            }
            case K::Text: {
                // Starts empty; `initial` and `maximum` are not looked at for this kind.
                auto* edit = new QLineEdit(&box);
                edit->setObjectName(name);
                form->addRow(qs(c.caption), edit);
                break;
            }
            case K::Label: {
                // Holds no input. It takes a full row of its own, as lblNumTrn does above
                // EditNumTrn, whose meaning it spells out.
                auto* label = new QLabel(qs(c.caption), &box);
                label->setObjectName(name);
                form->addRow(label);
                break;
            }
        }
    }
}

}  // namespace metricsbook
