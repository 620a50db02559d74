/*
 * The window builds its pages, menu and controls from the table kRows, where one row ties a stored
 * name to one control, and it keeps what the controls hold in registry_. loadRow takes a value
 * from params_ into its control and registers it; each later edit registers through the handler
 * set by bindControl. ApplySettings writes the rows whose registered value changed: the database
 * settings and the lists in one transaction, then the workstation's settings, after which
 * everything is loaded anew. AfterCreateForm must have fetched params_ before FormShow starts the
 * first load. applyAccessRights and updateActions derive the enabled state of controls and actions
 * from the rights, the switches and the registry, so they run after each change of these.
 */
#include "SettingsWindow.h"

#include "SendModeDialogs.h"
#include "TuneupTexts.h"

#include "framework/ControlEnabling.h"
#include "framework/DialogkitInt.h"
#include "framework/FormCommands.h"
#include "framework/LibraryBinding.h"
#include "framework/ServiceContract.h"
#include "framework/TCheckBoxAsFlat.h"
#include "widgets/ControlFunctions.h"
#include "widgets/TDateTimeSelector.h"

#include "textbank/QtText.h"

#include "host/DesktopService.h"
#include "ini/LocalFolders.h"
#include "settings/LocalSettings.h"
#include "textbank/ComResources.h"

#include "core/TDBItemList.h"
#include "data/MemTable.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/MessageService.h"
#include "core/TextUtils.h"
#include "db/Package.h"
#include "db/Session.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryFile>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace tuneup {

using textbank::qs;

// How a setting is shown, registered and stored.
enum class Kind {
    // A kind is handled by a case in buildPage, loadRow and controlValue, and by storedForm where
    // the stored form differs from the registered one. A new kind needs all of them: buildPage
    // names and binds the control right after its switch, so a kind without a case there would
    // leave it no control to work on.
    Text,            // an edit: text, stored as text
    ReadOnly,        // issuer data: shown and registered, never written
    IssuerNumber,    // issuer data registered as a number; a text that is no number stops the load
    OwnerNumber,     // whole-number keys; the text rewritten as a whole number ("007" -> "7")
    Memo,            // read-only memo of issuer data
    Check,           // registered as a flag, stored as 1 or 0
    Radio,           // registered and stored as the chosen button's index
    FlagRadio,       // two buttons: the second one chosen is the flag, stored as the index
    Spin,            // registered and stored as the value, kept inside its range
    Folder,          // an edit of a folder, registered with a trailing delimiter
    Password,        // the SMTP password: never read, a placeholder until typed over
    InvertedCheck,   // registered and stored as 1 unchecked, 0 checked (a signature's own name,
                     // the client's contract)
    CommaMemo,       // a memo whose lines are stored as comma text
    TextMemo,        // a memo stored as its text
    OptionalNumber,  // whole-number keys; an empty edit is the number -1 ("not set")
    PayCondition,    // cashless (stored 1) or cash (stored 0, and any other number)
    Bounded,         // buttons stored as their index; any other stored number shows the first
    ExactFlagRadio,  // two buttons: the second one chosen is the flag, shown for a stored 1 only
    DigitText,       // a text typed with digits only
    DayNumberDate,   // a date stored as the text of its day number ("45323"); see dayNumberOf
    Date,            // a date, registered as its floating-point serial
    StopCount,       // a count beside its check box: -1 while unchecked; a stored -1 shows 1
    SendMode,        // the Kazakh invoice's dispatch method: its name shown, its id registered
    ProxyText,       // a proxy's text beside its check box ("edt..." beside "chk..."): checked
                     // while the text is not empty; unchecked the text registered is empty
    ExportFormat,    // the export format: buttons enabled by the Office version, written with
                     // the templates' conversion
};

// Whose right governs a box: 1 the local settings, 2 the common ones, 3 the issuer's.
enum Tag { kLocal = 1, kCommon = 2, kIssuer = 3 };

// The rows lie in the constant table kRows, which outlives every window. That is why the handlers
// may capture a reference or a pointer to a row and use it long after the function that connected
// them has returned.
struct SettingRow {
    // Index of the control in controls_ and of the value in registry_, so it must be unique in the
    // table. An ampersand in it also decides the place of storage: isLocalName takes such a name
    // as one of the workstation's.
    const char* key;
    // Object name given to the control. Several rules look a control up by it, and for a ProxyText
    // row the name of the check box is made from it by putting "chk" in place of the first three
    // letters.
    const char* control;
    // Must equal the name of a page in kMenu or "TFrmByEmailParams", the page of the options
    // dialog. RefreshSettings loads the whole table, so a row that fell on no page would be loaded
    // without a control.
    const char* page;
    // The first row that names a box creates it on its page; later rows join it. A name missing
    // from kBoxes gives a box without title and tag, which the rights then leave alone. The ending
    // "ByProxy" has a meaning of its own in applyAccessRights.
    const char* box;  // the group box the control lies in (object name)
    const char* caption;
    Kind kind;
    // Applied to the line edits; 0 leaves the edit's own default limit.
    int maxLength = 0;
    // Range of a Spin or StopCount, both ends included. The spin box pulls a stored number outside
    // it to the nearest end, so what is shown and registered can differ from what is stored.
    int low = 0;
    int high = 0;
    // The position in this list is the number stored for the choice, so the order may not be
    // changed without converting stored values: the second button of "OPERATION_NAME_TYPE" is 1.
    std::vector<const char*> items = {};  // the buttons of a choice
};

namespace {

// The boxes of the pages: object name, caption, tag.
struct BoxSpec {
    // Joined with SettingRow::box by plain comparison of the text.
    const char* name;
    const char* caption;
    // One of the Tag values, or 0 for a box that applyAccessRights passes over, as it does
    // gbExpFormat and gbDbgPeriod.
    int tag;
};
// Looked up while a page is built; the order of the lines has no effect, since a box is placed
// where its first row stands in kRows.
const BoxSpec kBoxes[] = {
    {"grbxPCFolder", "  Каталоги  ", kLocal},
    {"grbxClientRepFileName", "  Название файла отчета  ", kLocal},
    {"grbxClientReports", "  Клиентские отчеты  ", kCommon},
    {"gbExpFormat", "", 0},
    {"gbTrnDensity", " Плотность в транзакциях", kCommon},
    {"gbExtSign", "Дополнительная подпись документов от эмитента", kIssuer},
    {"grbxFactPaymentList", "  Поле \"К платежно-расчетному документу\"  ", kCommon},
    {"gbPREPAYMENT_ZIV", "  Счет-фактура на авансовые платежи  ", kCommon},
    {"gbPaymentList", "Список платежных поручений", kCommon},
    {"gbFactPrint", "", kCommon},
    {"gbFactPrintLocal", "", kLocal},
    {"gbFactSeller", "", kIssuer},
    {"gbCFEnabled", "По договору комиссии", kLocal},
    {"gbCFNumbers", "", kCommon},
    {"gbSign", "Подписывающие лица", kLocal},
    {"gbCFSeller", "Данные продавца", kLocal},
    {"gbProxyDoc", "", kCommon},
    {"gbManagerByProxy", "", kCommon},
    {"gbAccountantByProxy", "", kCommon},
    {"gbGoodsResolverByProxy", "", kCommon},
    {"grpAdditionalSign", "", kCommon},
    {"grbxNaklResolver", "  \"Отпуск разрешил\"  ", kCommon},
    {"grbxNaklReleasor", "  \"Отпуск груза произвел\"  ", kCommon},
    {"gbFoundation", "  \"Основание\"  ", kCommon},
    {"gbCheckAct", "Акт сверки", kLocal},
    {"gbCountingFrontMoney", "  Счет на предоплату  ", kCommon},
    {"gbAgentReport", "  Расшифровка к отчету агента  ", kLocal},
    {"gbZarnInvoiceComment", "  Ведомость отпуска  ", kIssuer},
    {"gbOtherDocs", "", kCommon},
    {"gbPrefix", "", kCommon},
    {"gbSuffics", "", kCommon},
    {"grbxFactNakl", "  Дополнительно  ", kCommon},
    {"gbSeparateInvoice", "", kCommon},
    {"gbBreakByContract", "", kCommon},
    {"gbEmailFiles", "Файлы", kLocal},
    {"gbEmailError", "В случае ошибки", kLocal},
    {"gbEmailMass", "Параметры массовой рассылки", kLocal},
    {"gbKazakhInvoice", "Казахстанский счет-фактура", kCommon},
    {"gbUkrInvoice", "Украинская накладная: отображать", kCommon},
    {"gbAutoSaveFolders", "Каталоги автосохранения", kLocal},
    {"gbPrintCopies", "Количество копий для автопечати", kLocal},
    {"gbBuhAddress", "", kCommon},
    {"gbDbgPeriod", "Период для отчетов", 0},
    {"gbRepFolders", "  Каталоги    ", kLocal},
    {"gbDefRepPeriod", "  Период отчета по умолчанию  ", kLocal},
    {"grbxEmailFolder", "", kLocal},
    {"grbxSMTP", "  SMTP  ", kLocal},
    {"grbxSignature", " Подпись ", kLocal},
    {"grbxMail", "  Почта  ", kLocal},
    {"grbxEmitent", "  Эмитент  ", kIssuer},
    {"grbxEmOwner_PC", "  Эмитент-владелец ПЦ  ", kIssuer},
    {"grbxOfficeManager", "  Руководитель  ", kIssuer},
    {"grbxFirm", "  Фирма вашего эмитента  ", kIssuer},
    {"grbxMarkPrices", "  Знаки и цены  ", kCommon},
    {"gbRepCalc", "  Расчет показателей  ", kCommon},
    {"gbCompensation", "  Компенсации  ", kCommon},
    {"gbZqkTrn", " Товарные транзакции   ", kCommon},
};

// A setting chosen with one of the buttons `items`.
SettingRow choice(const char* key, const char* control, const char* page, const char* box,
                  const char* caption, Kind kind, std::vector<const char*> items) {
    // The three zeros fill maxLength, low and high, which a choice has no use for, so that the
    // buttons land in the last field. The values are matched by position, so a field added to
    // SettingRow before `items` must be added here too.
    return {key, control, page, box, caption, kind, 0, 0, 0, std::move(items)};
}

// Every setting the window edits, in the order of its load and save.
const SettingRow kRows[] = {
    // Debug settings, shown only where Settings.ini allows debugging.
    {"DBG_SETTINGS&Appl", "chkbxDBGApply", "TS_Preferences", "gbDbgPeriod",
     "Применять специальные настройки", Kind::Check},
    {"DBG_SETTINGS&LstPr", "chkbxLastPeriod", "TS_Preferences", "gbDbgPeriod",
     "Запоминать последний период", Kind::Check},
    // Report folders and period (the workstation's settings).
    {"COM_SETTINGS&RepTmpltFldr", "eRepTemplatesDir", "TS_RepBaseSettings", "gbRepFolders",
     "Каталог шаблонов для отчетов", Kind::Folder},
    {"COM_SETTINGS&AutoSaveFolder", "eRepSaveDir", "TS_RepBaseSettings", "gbRepFolders",
     "Каталог сохранения отчетов", Kind::Folder},
    choice("COM_SETTINGS&DefRepPeriod", "rgDefRepPeriod", "TS_RepBaseSettings", "gbDefRepPeriod",
           "", Kind::Radio, {"Предыдущий месяц", "Текущий месяц"}),
    {"COM_SETTINGS&CurrDay", "chkLastDay", "TS_RepBaseSettings", "gbDefRepPeriod",
     "Запоминать последнее изменение периода в течениe дня", Kind::Check},
    {"COM_SETTINGS&StoreSelect", "chkStoredSelect", "TS_RepBaseSettings", "gbDefRepPeriod",
     "Запоминать выбранные в отчет записи", Kind::Check},
    // Sending reports by e-mail.
    {"E-MAIL&SendRepFldr", "eSendRepFolder", "TS_RepByEmail", "grbxEmailFolder",
     "Каталог для отправляемых отчетов", Kind::Folder},
    {"E-MAIL&Srv", "eSMTPServer", "TS_RepByEmail", "grbxSMTP", "Сервер исходящей почты",
     Kind::Text},
    {"E-MAIL&Port", "eSMTPPort", "TS_RepByEmail", "grbxSMTP", "Порт", Kind::Spin, 0, 0, 65535},
    {"E-MAIL&ISPswrd", "chkSMTPIsPassword", "TS_RepByEmail", "grbxSMTP",
     "Использовать аутентификацию", Kind::Check},
    // Kept as it was stored: the box is never shown.
    {"E-MAIL&MD5", "chkSMTPIsMD5", "TS_RepByEmail", "grbxSMTP", "Безопасную (MD5)", Kind::Check},
    {"E-MAIL&Usr", "eSMTPUser", "TS_RepByEmail", "grbxSMTP", "Пользователь", Kind::Text},
    {"_SMTPPassword", "eSMTPPassword", "TS_RepByEmail", "grbxSMTP", "Пароль", Kind::Password},
    {"FIRM_OF_EML", "chkUseFirmName_eml", "TS_RepByEmail", "grbxSignature", "Название фирмы в ОЦ",
     Kind::InvertedCheck},
    {"EML_FIRM_NAME", "eEmailSpecialFirmName", "TS_RepByEmail", "grbxSignature", "Организация",
     Kind::Text, 100},
    {"USER_OF_EML", "chkUseUserName_eml", "TS_RepByEmail", "grbxSignature", "Ф.И.О. сотрудника",
     Kind::InvertedCheck},
    {"EML_USER_NAME", "eEmailSpecialUserName", "TS_RepByEmail", "grbxSignature", "Отправитель",
     Kind::Text, 100},
    {"E-MAIL&From", "eEmailFrom", "TS_RepByEmail", "grbxMail", "Адрес отправителя", Kind::Text},
    {"E-MAIL&Copy", "eEmailCopy", "TS_RepByEmail", "grbxMail", "Адрес копии", Kind::Text},
    {"E-MAIL&Sbct", "eSubjectOfLetter", "TS_RepByEmail", "grbxMail", "Тема письма", Kind::Text,
     1000},
    {"E-MAIL&Txt", "memTxtLetter", "TS_RepByEmail", "grbxMail", "Текст письма", Kind::CommaMemo},
    // The options of sending by e-mail, edited in their own dialog ("Параметры").
    {"E-MAIL&Pack", "chkToPack", "TFrmByEmailParams", "gbEmailFiles", "Упаковывать отправляемые",
     Kind::Check},
    {"E-MAIL&RClr", "chkRecyClear", "TFrmByEmailParams", "gbEmailFiles",
     "Удалять в корзину отправленные", Kind::Check},
    {"E-MAIL&ErrTimeOut", "spedSecond", "TFrmByEmailParams", "gbEmailError",
     "Приостановить отправку на (сек.)", Kind::Spin, 0, 1, 86400},
    {"E-MAIL&ErrRptCnt", "spedCount", "TFrmByEmailParams", "gbEmailError",
     "Остановить рассылку, если количество попыток восстановления отправки составило",
     Kind::StopCount, 0, 1, 999},
    {"E-MAIL&LettersCount", "seSessionLettersCount", "TFrmByEmailParams", "gbEmailMass",
     "Количество писем, отправляемых за сессию (0 - неограниченно)", Kind::Spin, 0, 0, 9999},
    {"E-MAIL&SessionInterval", "seSessionInterval", "TFrmByEmailParams", "gbEmailMass",
     "Интервал между сессиями рассылки (мин.)", Kind::Spin, 0, 0, 86400},
    // Issuer data: read-only rows are never written.
    {"EMITENT_ID", "eEmitentNum", "TS_Emitent", "grbxEmitent", "№ Эмитента", Kind::IssuerNumber, 4},
    {"FILIAL_ID", "eFilialNum", "TS_Emitent", "grbxEmitent", "№ Филиала (0 - нет филиала)",
     Kind::ReadOnly, 4},
    {"EMITENT_NAME", "eEmitentName", "TS_Emitent", "grbxEmitent", "Название эмитента",
     Kind::ReadOnly},
    {"CHANGE_EMITENT", "eEmOwnerNum", "TS_Emitent", "grbxEmOwner_PC", "Номер", Kind::OwnerNumber,
     4},
    {"MANAGER", "eOfficeManager", "TS_Emitent", "grbxOfficeManager", "Руководитель", Kind::Text,
     100},
    {"USE_CONTACT_FACE", "chkboxUseContaceFace", "TS_Emitent", "grbxOfficeManager",
     "Контактное лицо", Kind::Check},
    {"MANAGER_RP", "edMng_rp", "TS_Emitent", "grbxOfficeManager", "Руководитель (Р.П.)", Kind::Text,
     50},
    {"MGR_JOBTITLE", "eJobTitle", "TS_Emitent", "grbxOfficeManager", "Должность руководителя",
     Kind::Text, 30},
    {"MGR_JOBTITLE_RP", "edMngJob_rp", "TS_Emitent", "grbxOfficeManager", "Должность рук. (Р.П.)",
     Kind::Text, 50},
    {"MAINBUH", "eBuhName", "TS_Emitent", "grbxOfficeManager", "Гл. бухгалтер", Kind::Text, 50},
    {"MB_JOBTITLE", "eBuhJobTitle", "TS_Emitent", "grbxOfficeManager", "Должность гл. бухгалтера",
     Kind::Text, 100},
    {"FIRM_NAME", "eFirmName", "TS_Emitent", "grbxFirm", "Название фирмы", Kind::ReadOnly},
    {"FIRM_INN", "eINN", "TS_Emitent", "grbxFirm", "ИНН", Kind::ReadOnly},
    {"FIRM_OKPO", "eOKPO", "TS_Emitent", "grbxFirm", "ОКПО", Kind::ReadOnly},
    {"FIRM_ADDRESS", "reAddr", "TS_Emitent", "grbxFirm", "Адрес", Kind::Memo},
    // Folders of the exchange with the processing centre (the workstation's).
    {"COM_SETTINGS&LoadFolder", "ePCLoadFolder", "TS_PC", "grbxPCFolder", "Каталог загрузки",
     Kind::Folder},
    {"COM_SETTINGS&UnLoadFolder", "ePCUnLoadFolder", "TS_PC", "grbxPCFolder", "Каталог выгрузки",
     Kind::Folder},
    // Client reports: the saved file's name and folder, the firm and operation names.
    {"FACT_AUTOSAVE&UseData", "chkAmntUseDate", "TS_RepBaseSettings", "grbxClientRepFileName",
     "Дата", Kind::Check},
    choice("FACT_AUTOSAVE&AmntRepName", "RG_AmntRepName", "TS_RepBaseSettings",
           "grbxClientRepFileName", "", Kind::Bounded, {"Договор", "Название клиента"}),
    {"FACT_AUTOSAVE&AddNameToPath", "chbAddClientNameToPath", "TS_RepBaseSettings",
     "grbxClientRepFileName", "Сохранять в каталог с именем клиента", Kind::Check},
    {"USE_NAME_FOR_REPORT", "chkUseNameForReport", "TS_RepBaseSettings", "grbxClientReports",
     "Фирмы - использовать \"Название для отчетов\"", Kind::Check},
    choice("OPERATION_NAME_TYPE", "rgOperationName", "TS_RepBaseSettings", "grbxClientReports",
           "  Название операции  ", Kind::Radio, {"Короткое", "Длинное"}),
    {"IS_CITY_IN_DESC_BANK", "chkIsCityInBankDesc", "TS_RepBaseSettings", "grbxClientReports",
     "Отображать город в реквизитах банка", Kind::Check},
    // Written after the confirmation, with the templates converted (or the old one back). The
    // two formats the report layer writes: 0 a workbook (.xlsx), 1 one with macros (.xlsm).
    choice("EXPORT_TYPE", "rgExpFormat", "TS_RepBaseSettings", "gbExpFormat", " Экспорт в формате ",
           Kind::ExportFormat, {"MS Excel 2007 (.xlsx)", "MS Excel 2007 (.xlsm)"}),
    // Report and compensation flags.
    choice("MARK", "grbxMark", "TS_RepFollowUp", "grbxMarkPrices", "  Знаки  ", Kind::Radio,
           {"Минус - только для операций возврата",
            "Стандартный \"-\" - обслуживание; \"+\" - возврат"}),
    choice("TPRICE_FOR_EK", "rgTPRICE_FOR_EK", "TS_RepFollowUp", "grbxMarkPrices", " ЭК ",
           Kind::FlagRadio, {"Клиента*", "Терминала"}),
    choice("TPRICE_FOR_LS", "rgTPRICE_FOR_LS", "TS_RepFollowUp", "grbxMarkPrices", " ЛС ",
           Kind::FlagRadio, {"Клиента*", "Терминала"}),
    choice("TPRICE_FOR_OUT_CLIENT", "rgTPRICE", "TS_RepFollowUp", "grbxMarkPrices",
           " Чужие клиенты ", Kind::FlagRadio, {"Клиента", "Терминала"}),
    {"PRICE_ZERO", "chkPriceZero", "TS_RepFollowUp", "grbxMarkPrices",
     "* - Если 0, то цена терминала", Kind::Check},
    {"ZQK_USE_TRN", "chkZQKUseTrn", "TS_BuhFollowUp", "gbZqkTrn", "Учитывать товарные транзакции",
     Kind::Check},
    choice("ZQK_VAT_MEASUREMENT", "rgZqkVatMeasurement", "TS_BuhFollowUp", "gbZqkTrn",
           " НДС и Ед. измерения ", Kind::Radio, {"Из списка услуг", "Из товарных транзакций"}),
    {"ZQK_DELTA_TIME", "eZQKDeltaTime", "TS_RepFollowUp", "gbRepCalc",
     "Смещение поиска транзакции (сек.)", Kind::Spin, 0, 0, 9999},
    {"TRN_DENSITY_DELTA_TIME", "sedTrnDensityDeltaTime", "TS_RepFollowUp", "gbTrnDensity",
     "Смещение поиска транзакции (сек.)", Kind::Spin, 0, 0, 9999},
    {"POSITION_EXT_SIGN", "edPositionExtSign", "TS_RepFollowUp", "gbExtSign", "Должность",
     Kind::Text, 30},
    {"FIO_EXT_SIGN", "edFIOExtSign", "TS_RepFollowUp", "gbExtSign", "Ф.И.О.", Kind::Text, 40},
    {"REASON_EXT_SIGN", "edReasonExtSign", "TS_RepFollowUp", "gbExtSign",
     "Подписывает на основании", Kind::Text, 50},
    choice("EXT_SIGN_FOR_NEW_CLIENTS", "rgExtSignForNewClients", "TS_RepFollowUp", "gbExtSign",
           "По умолчанию для новых клиентов", Kind::Radio,
           {"Руководитель организации", "Дополнительное лицо"}),
    {"USE_POSTPONED", "chkUSE_POSTPONED", "TS_RepFollowUp", "gbRepCalc",
     "Учет транзакций формирования ОП: входящих/исходящих остатков счетов/кошельков карт "
     "клиентов",
     Kind::Check},
    {"WITH_ACC_CORRECT", "chkWithAccCorrect", "TS_RepFollowUp", "gbRepCalc",
     "Учет транзакций корректировки счета", Kind::Check},
    {"WITH_CRD_CORRECT", "chkWithCrdCorrect", "TS_RepFollowUp", "gbRepCalc",
     "Учет транзакций корректировки карт", Kind::Check},
    {"WITH_ACC_CHANGE_ON_TRM", "chkWithAccChangeOnTrm", "TS_RepFollowUp", "gbRepCalc",
     "Изменение счета клиента при пополнении/списании с кошелька карты на терминале", Kind::Check},
    {"COMPENS_FP", "chkRepCompensationFixPrice", "tsCompensation", "gbCompensation",
     "Компенсировать транзакции по ФЦ", Kind::Check},
    {"COMPENS_PRICE_ROUND_TO_COUNT", "sedCompensationRoundTo", "tsCompensation", "gbCompensation",
     "Кол-во знаков для дельты цены", Kind::Spin, 0, 2, 4},
    {"COMPENS_PRICE_LOWER_LIMIT", "chkRepCompensationPriceLowerLimit", "tsCompensation",
     "gbCompensation", "Компенсировать транзакции с ценой меньше или равной минимальной",
     Kind::Check},
    {"COMPENS_PRICE_POS_REPEAT", "chkPOSRepeat", "tsCompensation", "gbCompensation",
     "Проверять группы ТО на повтор ТО", Kind::Check},
    choice("COMPENS_ROUND", "rgCompensRound", "tsCompensation", "gbCompensation",
           "Метод округления для VQZ", Kind::Radio,
           {"Округление цены", "Округление компенсации", "Усечение компенсации"}),
    // The accounting documents: the waybill, the reconciliation act, other documents.
    {"FACT_SETTINGS&NaklGoodsResolverTitle", "eResolverTitle", "TS_BuhDocument", "grbxNaklResolver",
     "Должность:", Kind::Text, 255},
    {"FACT_SETTINGS&NaklGoodsResolverName", "eResolverName", "TS_BuhDocument", "grbxNaklResolver",
     "Расшифровка подписи:", Kind::Text, 255},
    {"FACT_SETTINGS&NaklGoodsReleasorTitle", "eNaklReleasorTitle", "TS_BuhDocument",
     "grbxNaklReleasor", "Должность:", Kind::Text, 255},
    {"FACT_SETTINGS&NaklGoodsReleasorName", "eNaklReleasorName", "TS_BuhDocument",
     "grbxNaklReleasor", "Расшифровка подписи:", Kind::Text, 255},
    {"FACT_SETTINGS&PrintNumPact", "chkPrintNumPact", "TS_BuhDocument", "gbFoundation",
     "Печатать № договора", Kind::Check},
    {"SET_INVOICE_WITHOUT_FACT", "chkSetNaklIndepenFact", "TS_BuhDocument", "gbFoundation",
     "Нумеровать накладные независимо от счетов-фактур", Kind::Check},
    {"FACT_SETTINGS&CheckAct_NotOnlyAccount", "chkNotONLYACCOUNT", "TS_BuhDocument", "gbCheckAct",
     "Учитывать остатки на кошельках карт", Kind::Check},
    {"FACT_SETTINGS&CheckAct_UseCorr", "chkUSE_CORR", "TS_BuhDocument", "gbCheckAct",
     "Учитывать изменения счета по корректировке", Kind::Check},
    choice("FACT_SETTINGS&CheckAct_Service", "RadioGroupSERVICE", "TS_BuhDocument", "gbCheckAct",
           " Услуги ", Kind::Radio, {"Без расшифровки", "С расшифровкой", "По документам"}),
    {"FACT_SETTINGS&CheckAct_UseBadOP", "chkUseBadOP_ACT", "TS_BuhDocument", "gbCheckAct",
     "Учитывать сформированные и отправленные ОП", Kind::Check},
    {"FACT_SETTINGS&CheckAct_UseFCRest", "chkUseFCRest_ACT", "TS_BuhDocument", "gbCheckAct",
     "Учитывать остатки ФЦ как средства 1-ого счета", Kind::Check},
    {"FACT_SETTINGS&CheckAct_UseRepGSM", "chkCheckActReportGSM", "TS_BuhDocument", "gbCheckAct",
     "Акт сверки расчетов за ГСМ", Kind::Check},
    {"FACT_SETTINGS&PlaceCounting", "ePlaceCounting", "TS_BuhDocument", "gbCountingFrontMoney",
     "Место получения платежа", Kind::Text, 100},
    {"FACT_SETTINGS&ShowHolder", "chkShowHolder", "TS_BuhDocument", "gbAgentReport",
     "Отображать держателей карт", Kind::Check},
    {"ZARN_INVOICE_COMMENT", "memZarnInvoiceComment", "TS_BuhDocument", "gbZarnInvoiceComment",
     "Комментарий в правом верхнем углу", Kind::TextMemo},
    {"SEPARATE_GOODS_SRV", "chkSeparateGoodsSrv", "TS_BuhDocument", "gbOtherDocs",
     "Разделять документы для товаров и услуг", Kind::Check},
    // Numbering, price precision, the waybill's parties, cancelled VAT, contracts.
    {"FACT_SETTINGS&UsePrefix", "chkUsePrefix", "TS_BuhFollowUp", "gbPrefix",
     "Использовать префикс для №", Kind::Check},
    {"FACT_SETTINGS&Prefix", "edPrefix", "TS_BuhFollowUp", "gbPrefix", "Префикс", Kind::Text, 8},
    {"FACT_SETTINGS&PrefDivider", "edPrefDivider", "TS_BuhFollowUp", "gbPrefix", "Разделитель",
     Kind::Text, 1},
    {"FACT_SETTINGS&UseSuffics", "chkUseSuffics", "TS_BuhFollowUp", "gbSuffics",
     "Использовать суффикс для №", Kind::Check},
    {"FACT_SETTINGS&Suffics", "eSuffics", "TS_BuhFollowUp", "gbSuffics", "Суффикс", Kind::Text, 8},
    {"FACT_SETTINGS&SuffDivider", "edSuffDivider", "TS_BuhFollowUp", "gbSuffics", "Разделитель",
     Kind::Text, 1},
    {"FACT_SETTINGS&Precision", "ePrecision", "TS_BuhFollowUp", "gbPrefix",
     "Кол-во знаков для цены за ед. изм.", Kind::Spin, 0, 2, 8},
    {"FACT_SETTINGS&SplitGoods", "chkSplit", "TS_BuhFollowUp", "grbxFactNakl",
     "Грузополучатель/Грузоотправитель - другая фирма", Kind::Check},
    {"FACT_SETTINGS&PrintDogovorNumber", "chkPrintContentNum", "TS_BuhFollowUp", "grbxFactNakl",
     "Печатать № договора", Kind::Check},
    {"FACT_SETTINGS&PrintContractType", "chkPrintContractType", "TS_BuhFollowUp", "grbxFactNakl",
     "Печатать тип договора", Kind::Check},
    {"FACT_SETTINGS&UseOtherClientForBuyer", "chkUseOtherClientForBuyer", "TS_BuhFollowUp",
     "grbxFactNakl", "Покупатель - другая фирма", Kind::Check},
    {"USE_BUYER_CONTRACT", "chkUseClientContract", "TS_BuhFollowUp", "grbxFactNakl",
     "Использовать договор клиента", Kind::InvertedCheck},
    {"USE_ABORTED_VAT", "chkAbortedVat", "TS_BuhFollowUp", "gbSeparateInvoice",
     "Учитывать отмененный НДС", Kind::Check},
    {"SEPARATE_INVOICE", "chkSeparateInvoice", "TS_BuhFollowUp", "gbSeparateInvoice",
     "В отдельный документ", Kind::Check},
    {"SEPARATE_INVOICE_FP", "chkSeparateInvoiceFP", "TS_BuhFollowUp", "gbSeparateInvoice",
     "Разбивать транзакции по ФЦ", Kind::Check},
    {"BREAK_BY_CONTRACT", "chkBreakByContract", "TS_BuhFollowUp", "gbBreakByContract",
     "Разбивать по договорам", Kind::Check},
    choice("USE_CONTRACT_INTERVAL", "rgContractBreak", "TS_BuhFollowUp", "gbBreakByContract", "",
           Kind::FlagRadio,
           {"По привязкам транзакций к договорам", "По периодам действия договоров"}),
    {"INCLUDE_NOT_BY_CONTRACT", "chkIncludeNotByContract", "TS_BuhFollowUp", "gbBreakByContract",
     "Учитывать транзакции вне договоров", Kind::Check},
    {"IGNORE_EMPTY_HIS_CONTRACTS", "chkIgnoreEmptyHisContracts", "TS_BuhFollowUp",
     "gbBreakByContract", "Формировать документы независимо от наличия истории договоров",
     Kind::Check},
    {"BREAK_BY_POS_GROUP", "chkBreakByPOSGroup", "TS_BuhFollowUp", "gbBreakByContract",
     "Разбивать по группам ТО в одном документе", Kind::Check},
    {"USE_ALTERNATIVE_MES", "chkUseAlternativeMeasurement", "TS_BuhFollowUp", "gbBreakByContract",
     "Учитывать альтернативные единицы измерения услуг на ТО", Kind::Check},
    // The invoice's payment document, payment orders, numbering and seller.
    choice(
        "FACT_SETTINGS&AskUseRemark", "rgAskUseRemark", "tbsheetInvoice", "grbxFactPaymentList", "",
        Kind::Bounded,
        {"Использовать договор", "Использовать строку", "Использовать список платежных поручений"}),
    {"FACT_SETTINGS&FieldVal", "eRemarkStr", "tbsheetInvoice", "grbxFactPaymentList", "Строка",
     Kind::Text, 1822},
    {"AUTO_SET_DATEOF_PAY", "chkAutoSetDateOfPay", "tbsheetInvoice", "grbxFactPaymentList",
     "Выставление даты оплаты счета-фактуры при создании", Kind::Check},
    {"PREPAYMENT_ZIV_SRVNAME", "edPREPAYMENT_ZIV_SRVNAME", "tbsheetInvoice", "gbPREPAYMENT_ZIV",
     "Наименование товара", Kind::Text, 255},
    choice("PAYMENT_ORDER_NEW_STYLE", "rgTakeFrom", "tbsheetInvoice", "gbPaymentList", "",
           Kind::Radio, {"из пополнений", "из п/п"}),
    {"PAYMENT_PREFIX", "edPaymentPrefix", "tbsheetInvoice", "gbPaymentList", "Префикс п/п",
     Kind::Text, 10},
    {"USE_SENT_TO_ROC_PAYMENT", "chkUseSentToROCPayment", "tbsheetInvoice", "gbPaymentList",
     "Учитывать п/п, отправленные в РОЦ", Kind::Check},
    choice("PAYMENT_ORDER_LIST_TERM", "gbPayList_include_operations", "tbsheetInvoice",
           "gbPaymentList", "Включать операции", Kind::ExactFlagRadio,
           {"с учетом вх. остатка", "за период"}),
    {"FACT_SETTINGS&PaymentOnlyToEnd", "chkPaymentOnlyToEnd", "tbsheetInvoice", "gbPaymentList",
     "Ограничиться платежными поручениями, пришедшими до даты формирования счет-фактуры "
     "включительно",
     Kind::Check},
    {"SHOW_MANAGER_IN_FACT", "chkShowManagerInFact", "tbsheetInvoice", "gbFactPrint",
     "Отображать должность руководителя", Kind::Check},
    {"NULL_NUMBERS_NY", "chkNullNumbersNY", "tbsheetInvoice", "gbFactPrint",
     "Обнулять номер СФ в начале года", Kind::Check},
    {"NULL_PAY_NUMBERS_NY", "chkNullPayNumbersNY", "tbsheetInvoice", "gbFactPrint",
     "Обнулять номер счета в начале года", Kind::Check},
    {"CHECK_UNIQUE_SF_NUM", "chkUniqueSFNum", "tbsheetInvoice", "gbFactPrint",
     "Проверка уникальности номера СФ", Kind::Check},
    {"INVOICE_SRV_PRICE_AMOUNT", "chkInvoicePriceAmount", "tbsheetInvoice", "gbFactPrint",
     "Для типа \"Услуги\" количество брать из числа транзакций", Kind::Check},
    {"INVOICE_SERVICE", "chkInvoiceService", "tbsheetInvoice", "gbFactPrint",
     "Ставить прочерки в СФ на сервисное обслуживание", Kind::Check},
    {"SHOW_CLIENT_NUMBER_IN_FACT", "chkShowClientNumberInFact", "tbsheetInvoice",
     "gbFactPrintLocal", "Отображать № клиента в левом верхнем углу", Kind::Check},
    {"NAME_SELLER_FOR_INVOICE", "edNAME_SELLER_FOR_INVOICE", "tbsheetInvoice", "gbFactSeller",
     "Название продавца в СФ", Kind::Text, 300},
    // Invoices under a commission contract.
    {"FACT_SETTINGS&Commis_Enabled", "chkCFEnabled", "tbsheetInvoice", "gbCFEnabled",
     "Формировать для клиентских СФ", Kind::Check},
    {"FACT_SETTINGS&Commis_ENumber", "chkCFESign", "tbsheetInvoice", "gbCFEnabled",
     "Использовать электронную подпись", Kind::Check},
    {"ZIV_COMMISSION_ZERO_YEAR", "chkCFSetNull", "tbsheetInvoice", "gbCFNumbers",
     "Обнулять номер СФ в начале года", Kind::Check},
    {"FACT_SETTINGS&Commis_ManagerFIO", "edtCFManager", "tbsheetInvoice", "gbSign", "Руководитель",
     Kind::Text, 100},
    {"FACT_SETTINGS&Commis_ManagerProxy", "edtCFManagProxy", "tbsheetInvoice", "gbSign",
     "На основании доверенности", Kind::ProxyText, 200},
    {"FACT_SETTINGS&Commis_BuhFIO", "edtCFBuh", "tbsheetInvoice", "gbSign", "Гл. бухгалтер",
     Kind::Text, 100},
    {"FACT_SETTINGS&Commis_BuhProxy", "edtCFBuhProxy", "tbsheetInvoice", "gbSign",
     "На основании доверенности", Kind::ProxyText, 200},
    {"FACT_SETTINGS&Commis_SellerName", "edtSellerName", "tbsheetInvoice", "gbCFSeller", "Имя",
     Kind::Text, 100},
    {"FACT_SETTINGS&Commis_SellerAdr", "edtSellerAddr", "tbsheetInvoice", "gbCFSeller", "Адрес",
     Kind::Text, 255},
    {"FACT_SETTINGS&Commis_SellerINN", "edtSellerINN", "tbsheetInvoice", "gbCFSeller", "ИНН",
     Kind::DigitText, 20},
    {"FACT_SETTINGS&Commis_SellerKPP", "edtSellerKPP", "tbsheetInvoice", "gbCFSeller", "КПП",
     Kind::DigitText, 20},
    // Proxies: who signs for the manager, the chief accountant and the goods' releaser.
    {"PROXY_DOC_TEXT", "edProxyDocText", "tsProxy", "gbProxyDoc", "Документ", Kind::Text, 50},
    {"USE_MANAGER_BY_PROXY", "chkUseManagerByProxy", "tsProxy", "gbManagerByProxy",
     "Подписывает за руководителя", Kind::Check},
    {"MANAGER_BY_PROXY_NUM", "edProxyMNum", "tsProxy", "gbManagerByProxy", "№", Kind::Text, 10},
    {"MANAGER_BY_PROXY_DATE", "dtpProxyMDate", "tsProxy", "gbManagerByProxy", "От",
     Kind::DayNumberDate},
    {"MANAGER_BY_PROXY_NAME", "edProxyMName", "tsProxy", "gbManagerByProxy", "ФИО", Kind::Text,
     100},
    {"USE_ACCOUNTANT_BY_PROXY", "chkUseAccountantByProxy", "tsProxy", "gbAccountantByProxy",
     "Подписывает за бухгалтера ", Kind::Check},
    {"ACCOUNTANT_BY_PROXY_NUM", "edProxyANum", "tsProxy", "gbAccountantByProxy", "№", Kind::Text,
     10},
    {"ACCOUNTANT_BY_PROXY_DATE", "dtpProxyADate", "tsProxy", "gbAccountantByProxy", "От",
     Kind::DayNumberDate},
    {"ACCOUNTANT_BY_PROXY_NAME", "edProxyAName", "tsProxy", "gbAccountantByProxy", "ФИО",
     Kind::Text, 100},
    {"USE_GOODS_RESOLVER_BY_PROXY", "chkUseGoodsResolverByProxy", "tsProxy",
     "gbGoodsResolverByProxy", "Подписывает за разрешающего отпуск в накладной", Kind::Check},
    {"GOODS_RESOLVER_BY_PROXY_NUM", "edProxyGRNum", "tsProxy", "gbGoodsResolverByProxy", "№",
     Kind::Text, 10},
    {"GOODS_RESOLVER_BY_PROXY_DATE", "dtpProxyGRDate", "tsProxy", "gbGoodsResolverByProxy", "От",
     Kind::DayNumberDate},
    {"GOODS_RESOLVER_BY_PROXY_NAME", "edProxyGRName", "tsProxy", "gbGoodsResolverByProxy", "ФИО",
     Kind::Text, 100},
    // The section of further signatories (their lists: SettingsLists.cpp).
    {"USE_ADDITIONAL_SIGNATORIES", "chkUseSignatories", "tsSignPersons", "grpAdditionalSign",
     "Выводить секцию \"дополнительные подписывающие лица\"", Kind::Check},
    // Autosave folders and print copies of the accounting documents (the workstation's).
    {"FACT_AUTOSAVE&Path", "eFactFolder", "TS_BuhDir", "gbAutoSaveFolders", "Счет-фактура",
     Kind::Folder},
    {"NAKL_AUTOSAVE&Path", "eNaklFolder", "TS_BuhDir", "gbAutoSaveFolders", "Товарная накладная",
     Kind::Folder},
    {"INVOICEUKR_AUTOSAVE&Path", "eInvoiceUkrFolder", "TS_BuhDir", "gbAutoSaveFolders",
     "Накладная (укр.)", Kind::Folder},
    {"KAZAKHINVOICE_AUTOSAVE&Path", "edtKazInvoiceSaveFolder", "TS_BuhDir", "gbAutoSaveFolders",
     "Счет-фактура (казах.)", Kind::Folder},
    {"ZARNINVOICE_AUTOSAVE&Path", "edZarnInvoiceSaveFolder", "TS_BuhDir", "gbAutoSaveFolders",
     "Ведомость отпуска", Kind::Folder},
    {"PREPINVOICE_AUTOSAVE&Path", "edPrepInvoiceSaveFolder", "TS_BuhDir", "gbAutoSaveFolders",
     "Счет-фактура на авансовые платежи", Kind::Folder},
    {"ACCEPTANCEREP_AUTOSAVE&Path", "edAcceptanceRepSaveFolder", "TS_BuhDir", "gbAutoSaveFolders",
     "Акт сдачи-приемки работ", Kind::Folder},
    {"ACCEPTANCEREP2_AUTOSAVE&Path", "edAcceptanceRep2SaveFolder", "TS_BuhDir", "gbAutoSaveFolders",
     "Акт сдачи-приемки работ 2", Kind::Folder},
    {"CHECKACT_AUTOSAVE&Path", "edCheckActRepSaveFolder", "TS_BuhDir", "gbAutoSaveFolders",
     "Акт сверки", Kind::Folder},
    {"CHECKACT2_AUTOSAVE&Path", "edCheckActRepSaveFolder2", "TS_BuhDir", "gbAutoSaveFolders",
     "Акт сверки 2", Kind::Folder},
    {"ACCOUNT_AUTOSAVE&Path", "eAccountFolder", "TS_BuhDir", "gbAutoSaveFolders",
     "Счет на предоплату", Kind::Folder},
    {"AGENT_AUTOSAVE&Path", "eAgentFolder", "TS_BuhDir", "gbAutoSaveFolders", "Отчет агента",
     Kind::Folder},
    {"DECAGENT_AUTOSAVE&Path", "eDecAgentFolder", "TS_BuhDir", "gbAutoSaveFolders",
     "Расшифровка к отчету агента", Kind::Folder},
    {"FACT_SETTINGS&DivideClient", "chkSaveFolderOfClientName", "TS_BuhDir", "gbAutoSaveFolders",
     "Сохранять в каталог с именем клиента", Kind::Check},
    {"ACTSALE_AUTOSAVE&Path", "edActSaleRepSaveFolder", "TS_BuhDir", "gbAutoSaveFolders",
     "Акт реализации", Kind::Folder},
    {"FACT_AUTOSAVE&NumCopies", "eFactCopies", "TS_BuhDir", "gbPrintCopies", "Счет-фактура",
     Kind::Spin, 0, 0, 99},
    {"NAKL_AUTOSAVE&NumCopies", "eNaklCopies", "TS_BuhDir", "gbPrintCopies", "Товарная накладная",
     Kind::Spin, 0, 0, 99},
    {"INVOICEUKR_AUTOSAVE&NumCopies", "eInvoiceUkrCopies", "TS_BuhDir", "gbPrintCopies",
     "Накладная (укр.)", Kind::Spin, 0, 0, 99},
    {"KAZAKHINVOICE_AUTOSAVE&NumCopies", "spedtKazInvoiceCopyCount", "TS_BuhDir", "gbPrintCopies",
     "Счет-фактура (казах.)", Kind::Spin, 0, 0, 99},
    {"ACCOUNT_AUTOSAVE&NumCopies", "eAccountCopies", "TS_BuhDir", "gbPrintCopies",
     "Счет на предоплату", Kind::Spin, 0, 0, 99},
    {"AGENT_AUTOSAVE&NumCopies", "eAgentCopies", "TS_BuhDir", "gbPrintCopies", "Отчет агента",
     Kind::Spin, 0, 0, 99},
    {"DECAGENT_AUTOSAVE&NumCopies", "eDecAgentCopies", "TS_BuhDir", "gbPrintCopies",
     "Расшифровка к отчету агента", Kind::Spin, 0, 0, 99},
    {"ZARNINVOICE_AUTOSAVE&NumCopies", "eZarnInvoiceCopies", "TS_BuhDir", "gbPrintCopies",
     "Ведомость отпуска", Kind::Spin, 0, 0, 99},
    {"PREPINVOICE_AUTOSAVE&NumCopies", "ePrepInvoiceCopies", "TS_BuhDir", "gbPrintCopies",
     "Счет-фактура на авансовые платежи", Kind::Spin, 0, 0, 99},
    {"ACCEPTANCEREP_AUTOSAVE&NumCopies", "eAcceptanceRepCopies", "TS_BuhDir", "gbPrintCopies",
     "Акт сдачи-приемки работ", Kind::Spin, 0, 0, 99},
    {"ACCEPTANCEREP2_AUTOSAVE&NumCopies", "eAcceptanceRepCopies2", "TS_BuhDir", "gbPrintCopies",
     "Акт сдачи-приемки работ 2", Kind::Spin, 0, 0, 99},
    {"CHECKACT_AUTOSAVE&NumCopies", "eCheckActRepCopies", "TS_BuhDir", "gbPrintCopies",
     "Акт сверки", Kind::Spin, 0, 0, 99},
    {"ACTSALE_AUTOSAVE&NumCopies", "seActSale", "TS_BuhDir", "gbPrintCopies", "Акт реализации",
     Kind::Spin, 0, 0, 99},
    {"CHECKACT2_AUTOSAVE&NumCopies", "eCheckActRepCopies2", "TS_BuhDir", "gbPrintCopies",
     "Акт сверки 2", Kind::Spin, 0, 0, 99},
    choice("USE_FACT_ADDRESS_FOR_RESIEVER", "rgAddressGoodsReciever", "TS_BuhFollowUp",
           "gbBuhAddress", "Адрес грузополучателя/грузоотправителя", Kind::Radio,
           {"Юридический адрес", "Фактический адрес"}),
    // Documents of other states (the workstation's).
    {"FACT_SETTINGS&KZKH_KBe", "edtKZKH_KBe", "tbsheetKazakhInvoice", "gbKazakhInvoice", "КБе",
     Kind::OptionalNumber, 2},
    {"FACT_SETTINGS&KZKH_PayCondition", "cboxKZKH_PayCondition", "tbsheetKazakhInvoice",
     "gbKazakhInvoice", "Условия оплаты", Kind::PayCondition},
    {"FACT_SETTINGS&KZKH_SendMode", "edtKZKH_SendMode", "tbsheetKazakhInvoice", "gbKazakhInvoice",
     "Способ отправления", Kind::SendMode},
    {"FACT_SETTINGS&KZKH_IsByProxy", "chkKZKH_ByProxy", "tbsheetKazakhInvoice", "gbKazakhInvoice",
     "По доверенности (при отсутствии договора)", Kind::Check},
    {"FACT_SETTINGS&KZKH_CertificateEnabled", "chkKZKH_Certificate", "tbsheetKazakhInvoice",
     "gbKazakhInvoice", "Свидетельство о постановке на учет по НДС", Kind::Check},
    {"FACT_SETTINGS&KZKH_CertificateSeries", "edtKZKH_CertificateSeries", "tbsheetKazakhInvoice",
     "gbKazakhInvoice", "Серия", Kind::OptionalNumber, 9},
    {"FACT_SETTINGS&KZKH_CertificateNumber", "edtKZKH_CertificateNumber", "tbsheetKazakhInvoice",
     "gbKazakhInvoice", "Номер", Kind::OptionalNumber, 9},
    {"FACT_SETTINGS&KZKH_CertificateDate", "pledtKZKH_CertificateDate", "tbsheetKazakhInvoice",
     "gbKazakhInvoice", "От даты", Kind::Date},
    {"FACT_SETTINGS&UKR_ShowPriceWithVat", "chkUkrShowPriceWithVat", "tbsheetKazakhInvoice",
     "gbUkrInvoice", "Столбец цен с НДС", Kind::Check},
    {"FACT_SETTINGS&UKR_UseInterval", "chkUkrUseInterval", "tbsheetKazakhInvoice", "gbUkrInvoice",
     "Период вместо даты документа", Kind::Check},
    {"FACT_SETTINGS&UKR_ShowVatInWords", "chkUkrShowVatInWords", "tbsheetKazakhInvoice",
     "gbUkrInvoice", "Итоговую сумму НДС прописью", Kind::Check},
    {"FACT_SETTINGS&UKR_ShowVatColumn", "chkUkrShowVatColumn", "tbsheetKazakhInvoice",
     "gbUkrInvoice", "Столбец НДС (ставка и сумма)", Kind::Check},
};

// The pages in menu order, by side-bar group.
struct PageSpec {
    // Links the page to its rows through SettingRow::page. showPage also finds the page's widget
    // by it, in pageWidgets_.
    const char* name;
    // Stored as the window title of the page's scroll area, from where addMenuGroup reads it for
    // the side bar.
    const char* caption;
};
// One group of the side bar with its pages. Its position in kMenu becomes its index in groups_ and
// the number that GoMenu takes.
struct MenuSpec {
    // Turned into text when buildPages adds the group, not when the table is set up.
    const textbank::NamedText* caption;
    std::vector<PageSpec> pages;
};
// The debug group has to stay first and the general settings second: buildPages hides
// groups_.front() where debugging is not allowed, the DBG button calls GoMenu(0, -1), and
// kGeneralGroup is 1.
const MenuSpec kMenu[] = {
    {&texts::rstr_SettingsForDebug,
     {{"TS_Info", "Информация"}, {"TS_Preferences", "Специальные настройки"}}},
    {&texts::rstr_GeneralSettings,
     {{"TS_Emitent", "Данные эмитента"}, {"TS_PC", "Обмен с ПЦ"}, {"TS_SRV", "Услуги"}}},
    {&texts::rstrTuReports,
     {{"TS_RepBaseSettings", "Настройки"},
      {"TS_RepFollowUp", "Дополнительно"},
      {"TS_RepByEmail", "Отправка по электронной почте"},
      {"tsCompensation", "Компенсации"}}},
    {&texts::rstr_AccountDepartment,
     {{"tbsheetInvoice", "Cчет-фактура"},
      {"TS_BuhDocument", "Документ"},
      {"TS_BuhDir", "Настройка каталогов и печати"},
      {"TS_BuhFollowUp", "Дополнительно"},
      {"tbsheetKazakhInvoice", "Документы других государств"},
      {"tsProxy", "Доверенности"},
      {"tsSignPersons", "Подписывающие лица"}}},
};

// Controls of issuer boxes that keep their own state when the issuer right is granted.
const char* const kIssuerExclusions[] = {"eEmitentName", "eEmitentNum", "eFilialNum",
                                         "eOfficeManager", "edMng_rp", "edMngJob_rp", "eFirmName",
                                         "eINN", "eOKPO", "eJobTitle", "eBuhJobTitle", "reAddr",
                                         "eBuhName", "chkboxUseContaceFace",
                                         // The undo follows its action.
                                         "sbtnUnDoOfficeManager"};

// The password is typed under a name of the window's own and kept in the secret store.
constexpr const char* kPasswordKey = "_SMTPPassword";
// The ampersand makes isLocalName count the password among the workstation's settings, which the
// name it is typed under, having none, would not.
constexpr const char* kPasswordSetting = "E-MAIL&Wrd";
// Eight line feeds: what the password edit shows until a person types; no password holds one.
const QString kPasswordPlaceholder(8, QChar('\n'));

// Needed wherever a row meets params_ for writing; the registry and controls_ keep using row.key.
// For "_SMTPPassword" the answer is "E-MAIL&Wrd", for any other row the key itself.
std::string storageName(const SettingRow& row) {
    return row.kind == Kind::Password ? kPasswordSetting : row.key;
}

// Divides an apply in two: "E-MAIL&Port" is local, "PRICE_ZERO" belongs to the database.
// "EXPORT_TYPE" has no ampersand and is named outright, which keeps its template conversion out of
// the database transaction.
bool isLocalName(std::string_view name) {
    return name.find('&') != std::string_view::npos || core::sameText(name, "EXPORT_TYPE");
}

// These three kinds are registered at load like the others, so they appear in the list of
// settings, but ApplySettings skips them even if the registry should report a change.
bool isWritten(const SettingRow& row) {
    return row.kind != Kind::ReadOnly && row.kind != Kind::IssuerNumber && row.kind != Kind::Memo;
}

// Drops the typed characters a rule refuses, with a beep where the rule asks for one.
class KeyRule : public QObject {
public:
    // The edit becomes the rule's parent and deletes it, which is why the callers create it with
    // `new` and keep no pointer. `refuses` gets the first character of a key press and answers
    // true to drop it.
    KeyRule(QObject* edit, std::function<bool(QChar)> refuses, bool beep)
        : QObject(edit), refuses_(std::move(refuses)), beep_(beep) {
        edit->installEventFilter(this);
    }

protected:
    // Only key presses are tested. Text that arrives by a menu paste or by setText passes
    // unchecked, so controlValue must still cope with letters in a number's edit.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Keys without text, such as the arrows, and permitted characters answer false and go on
        // to the edit.
        if (text.isEmpty() || !refuses_(text.at(0))) return false;
        if (beep_) core::beep();
        // True ends the event here, so the edit never sees the character.
        return true;
    }

private:
    std::function<bool(QChar)> refuses_;
    bool beep_;
};

// Whole-number keys: digits, Backspace and control characters pass; any other key beeps.
void wholeNumberKeys(QLineEdit* edit) {
    // The minus sign is refused as well, so the -1 of an OptionalNumber is entered by emptying the
    // edit. The control characters have to pass because Backspace, Enter and the Ctrl combinations
    // arrive as such characters.
    new KeyRule(
        edit, [](QChar c) { return !c.isDigit() && c.category() != QChar::Other_Control; }, true);
}

// Folder-name keys: the characters that no folder name holds are dropped without a sound.
void folderNameKeys(QLineEdit* edit) {
    // The slash is not in the set, since a whole path is typed here and not a single name.
    new KeyRule(
        edit, [](QChar c) { return QStringLiteral("\"*:<>?[]|").contains(c); }, false);
}

// A stored whole number; a setting never set (null or an empty text) reads as 0, any other text
// that is no number stops the load.
std::int64_t wholeNumberOf(core::TMyParam& p) {
    // The empty text must be caught before GetAsInteger is asked, for it is no number. A stored "
    // " gives 0 here, while "12" goes on and is read as 12.
    if (p.GetValue().type() == core::VariantType::Text && core::trim(p.GetAsString()).empty())
        return 0;
    return p.GetAsInteger();
}

// The text as a whole number ("007" -> "7"); a text that is no whole number becomes "0".
QString wholeNumberText(const QString& text) {
    bool ok = false;
    // The conversion also fails for an empty text and for a number beyond 64 bits, so "", "12a"
    // and a row of thirty nines all become "0", while " 12 " becomes "12".
    const qlonglong n = text.trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : QStringLiteral("0");
}

// The installed Office's version as Officeconv tells it; 12 without the library.
int officeVersion() {
    // Bound for this one call; the function pointer found in it must not be kept after the binding
    // has gone.
    framework::LibraryBinding officeconv("Officeconv.so");
    using Version = std::int32_t (*)();
    auto version = reinterpret_cast<Version>(officeconv.find("GetVersionMSOffice"));
    // Also answered when the library is there without this entry. 12 is the lowest version loadRow
    // accepts for the export formats, so both buttons stay enabled then.
    return version ? version() : 12;
}

// The report templates converted to the stored export format by Officeconv. Without the library
// there is nothing to convert: the templates are .xlsx workbooks, which the report layer fills
// into either format, so they already are in the one stored.
bool convertTemplates() {
    framework::LibraryBinding officeconv("Officeconv.so");
    // True counts as converted, so writeExportFormat keeps the newly stored format instead of
    // putting the old one back.
    if (!officeconv.available()) return true;
    // False from the library is not an error but a refusal: writeExportFormat then restores the
    // former format without an exception.
    return officeconv.entry<bool (*)(std::int32_t)>("ConversionMSTemplate")(1);
}

// A proxy's stored date: the text of a day number ("45323"), else a date text of the
// workstation's ("01.02.2024"), else 1 January 1980.
core::DateTime dayNumberOf(const std::string& stored) {
    // The number is tried first. "45323" is one, while "01.02.2024" with its two points is not and
    // goes on to the date test. An empty text fails both tests and ends at 1980.
    bool number = false;
    const double days = QString::fromStdString(stored).trimmed().toDouble(&number);
    // The cast cuts a time of day off: "45323.75" gives the same day as "45323".
    if (number) return core::DateTime::fromDayNumber(std::int64_t(days));
    const QDate date = QDate::fromString(QString::fromStdString(stored).trimmed(), "dd.MM.yyyy");
    if (date.isValid()) return core::DateTime::fromDate(date.year(), date.month(), date.day());
    return core::DateTime::fromDate(1980, 1, 1);
}

// Where the last window of the module stood: the next one opens there, with the same way back.
struct MenuPosition {
    // In all five fields -1 means none. FormShow compares each of them with the menu as it is
    // then, because GoMenu throws for an index that is too large.
    int group = -1;
    int item = -1;
    int previousGroup = -1;
    int previousItem = -1;  // the page the group before remembered
    int itemBefore = -1;    // the page shown before the last one in the same group
};
// Shared by all windows of the module while the program runs: FormClose writes it, and the first
// FormShow of the next window reads it. Nothing puts it on disk.
MenuPosition savedPosition;

// The side bar's groups: the debug group first, then the general settings.
constexpr int kGeneralGroup = 1;

}  // namespace

// The order of construction counts. The strip and the actions must exist before buildPages, which
// moves the debug switch into the strip, and updateActions comes last because it sets the actions,
// the DBG button and the state of the menu groups.
TFrmOC_Settings::TFrmOC_Settings(const framework::FormArgs& args) : TMainBaseForm(args) {
    setObjectName("FrmOC_Settings");
    resize(900, 600);
    auto* body = new QHBoxLayout;
    sideBar_ = new QTreeWidget(this);
    sideBar_->setObjectName("dxSideBar_Menu");
    sideBar_->setHeaderHidden(true);
    sideBar_->setFixedWidth(230);
    pages_ = new QStackedWidget(this);
    pages_->setObjectName("PageControlOfSettings");
    body->addWidget(sideBar_);
    body->addWidget(pages_, 1);
    clientLayout()->addLayout(body, 1);

    actApplyData_ = new QAction(this);
    actApplyData_->setObjectName("actApplyData");
    actRefreshData_ = new QAction(this);
    actRefreshData_->setObjectName("actRefreshData");
    actGoBackMenu_ = new QAction(this);
    actGoBackMenu_->setObjectName("actGoBackMenu");
    actGoBackSubMenu_ = new QAction(this);
    actGoBackSubMenu_->setObjectName("actGoBackSubMenu");
    auto* strip = new QHBoxLayout;
    // Kept because buildPages later inserts the debug switch into this layout at position 3,
    // behind the two back buttons and the DBG button added first.
    strip_ = strip;
    strip->setObjectName("Pan_PgCtrl");
    auto* back = new QPushButton(this);
    back->setObjectName("SpeedButton1");
    back->setText("<<");
    strip->addWidget(back);
    auto* backItem = new QPushButton(this);
    backItem->setObjectName("SpeedButton2");
    backItem->setText("<");
    strip->addWidget(backItem);
    debugButton_ = new QToolButton(this);
    debugButton_->setObjectName("spdbtnDBGSettings");
    debugButton_->setText("DBG");
    debugButton_->setToolTip(QStringLiteral("перейти на \"Настройки для отладки\" "));
    strip->addWidget(debugButton_);
    strip->addStretch(1);
    auto* apply = new QPushButton(this);
    apply->setObjectName("btnApply");
    auto* cancel = new QPushButton(this);
    cancel->setObjectName("btnCancel");
    strip->addWidget(apply);
    strip->addWidget(cancel);
    clientLayout()->addLayout(strip);
    // The push buttons only trigger the actions; the work hangs on the actions' own handlers
    // below. Code that enables or disables an action need not know its button, because the
    // `changed` handlers copy the state over.
    connect(apply, &QPushButton::clicked, actApplyData_, &QAction::trigger);
    connect(cancel, &QPushButton::clicked, actRefreshData_, &QAction::trigger);
    connect(back, &QPushButton::clicked, actGoBackMenu_, &QAction::trigger);
    connect(backItem, &QPushButton::clicked, actGoBackSubMenu_, &QAction::trigger);
    // Besides the state the tool tip is copied, since updateActions writes the name of the page
    // that the way back leads to into the action's tip.
    connect(actGoBackSubMenu_, &QAction::changed, backItem, [this, backItem] {
        backItem->setEnabled(actGoBackSubMenu_->isEnabled());
        backItem->setToolTip(actGoBackSubMenu_->toolTip());
    });
    connect(actGoBackSubMenu_, &QAction::triggered, this, [this] { goBackItem(); });
    // Group 0 is the debug group; -1 asks for the page it showed last.
    connect(debugButton_, &QToolButton::clicked, this, [this] { GoMenu(0, -1); });
    connect(actApplyData_, &QAction::changed, apply,
            [this, apply] { apply->setEnabled(actApplyData_->isEnabled()); });
    connect(actRefreshData_, &QAction::changed, cancel,
            [this, cancel] { cancel->setEnabled(actRefreshData_->isEnabled()); });
    connect(actGoBackMenu_, &QAction::changed, back, [this, back] {
        back->setEnabled(actGoBackMenu_->isEnabled());
        back->setToolTip(actGoBackMenu_->toolTip());
    });

    connect(actApplyData_, &QAction::triggered, this, [this] {
        // After a failed apply the window is not reloaded, so the edits remain in the controls and
        // can be corrected and applied again.
        if (!ApplySettings()) return;
        if (Confirm(textbank::text(texts::rstr_DoViewChangeCloseAllWndws) + "\n" +
                    textbank::text(texts::rstr_cnf_CloseAllWindows)))
            SendServiceCmd(TESS_CMD_CLOSE_OTHERS);
        // Done whether or not the other windows were closed. The load clears the registry and
        // registers what is now stored, so the values just written become the unchanged state and
        // Apply turns off again.
        runAction("TFrmOC_Settings.Reload", [this] { RefreshSettings(); });
    });
    // Cancel drops the window's own edits: the window has written nothing before an apply.
    connect(actRefreshData_, &QAction::triggered, this,
            [this] { runAction("TFrmOC_Settings.Cancel", [this] { RefreshSettings(); }); });
    connect(actGoBackMenu_, &QAction::triggered, this, [this] { goBackGroup(); });
    // A click on a page shows it; a click on a group's caption goes to the page last shown in that
    // group.
    connect(sideBar_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        if (item->parent())
            showPage(item);
        else
            GoMenu(sideBar_->indexOfTopLevelItem(item), -1);
    });

    buildPages();
    updateActions();
}

TFrmOC_Settings::~TFrmOC_Settings() = default;

// Creates a scrolling page for each entry of kMenu and hands it the rows that name it. The options
// dialog is built by the same means, so after this call every row on a known page has its control
// in controls_.
void TFrmOC_Settings::buildPages() {
    for (const MenuSpec& group : kMenu) {
        std::vector<const char*> names;
        for (const PageSpec& page : group.pages) {
            std::vector<const SettingRow*> rows;
            // The rows keep the order of kRows, which is therefore the order on the page as well
            // as that of load and save.
            for (const SettingRow& row : kRows)
                if (std::string_view(row.page) == page.name) rows.push_back(&row);
            // A page scrolls when its rows are more than the window shows.
            auto* scroll = new QScrollArea(pages_);
            scroll->setObjectName(page.name);
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidget(buildPage(page.name, rows));
            // The title is never seen as one: it carries the caption to addMenuGroup, which is
            // called once all pages of the group are stored in pageWidgets_.
            scroll->setWindowTitle(QString::fromUtf8(page.caption));
            pageWidgets_[page.name] = scroll;
            pages_->addWidget(scroll);
            names.push_back(page.name);
        }
        // Must follow the inner loop, because the menu items take their captions from the pages
        // just built.
        addMenuGroup(textbank::text(*group.caption), names);
    }
    // The dialog's rows belong to no menu page, so without this call they would have no control
    // when RefreshSettings loads the table.
    buildEmailOptions();
    // The debug group is there only where Settings.ini allows debugging.
    groups_.front().item->setHidden(!settings::LocalSettings::forCurrentProgram().GetDbgCan());
    // "Применять специальные настройки" stands on the strip of back buttons, in red.
    if (QWidget* apply = controls_["DBG_SETTINGS&Appl"]) {
        // The switch keeps its entry in controls_ and its handlers; just its place changes. It
        // must leave the form layout of its box before the strip takes it, and position 3 puts it
        // behind the two back buttons and the DBG button.
        apply->setStyleSheet("color: red");
        if (QLayout* page = apply->parentWidget()->layout()) page->removeWidget(apply);
        strip_->insertWidget(3, apply);
    }
}

// Builds the content of one page from its rows: a group box per box name, a form layout in it and
// a control per row, which is then named, stored in controls_ and bound. Pages that hold lists or
// buttons besides settings get them from their own functions, called by the page's name.
QWidget* TFrmOC_Settings::buildPage(const char* page, const std::vector<const SettingRow*>& rows) {
    auto* widget = new QWidget(pages_);
    widget->setObjectName(QString(page) + "Content");
    auto* layout = new QVBoxLayout(widget);
    if (std::string_view(page) == "TS_Info") {
        buildInfoPage(widget, layout);
    } else if (std::string_view(page) == "TS_SRV") {
        buildServicesPage(widget, layout);
    }
    // Boxes of this page by name. The rows of a box need not stand together: "ZQK_DELTA_TIME"
    // opens gbRepCalc, rows of two other boxes follow, and "USE_POSTPONED" is still added to the
    // gbRepCalc made before.
    std::map<std::string, QFormLayout*> boxes;
    for (const SettingRow* row : rows) {
        auto found = boxes.find(row->box);
        if (found == boxes.end()) {
            auto* box = new QGroupBox(widget);
            box->setObjectName(row->box);
            for (const BoxSpec& spec : kBoxes)
                if (std::string_view(spec.name) == row->box) {
                    box->setTitle(QString::fromUtf8(spec.caption));
                    // applyAccessRights reads the tag back through this property. The group boxes
                    // made for radio buttons have none, which reads as 0, so they are governed by
                    // the box around them.
                    box->setProperty("tag", spec.tag);
                }
            layout->addWidget(box);
            found = boxes.emplace(row->box, new QFormLayout(box)).first;
        }
        QFormLayout* form = found->second;
        // The box itself; a control created under it is reached by findChildren and is enabled
        // together with it.
        QWidget* parent = form->parentWidget();
        const QString caption = QString::fromUtf8(row->caption);
        QWidget* control = nullptr;
        // Each case leaves the widget that holds the value in `control`. Where an edit is wrapped
        // together with a button, that is the edit and not the holder, because load, registration
        // and enabling all work on the value's own widget.
        switch (row->kind) {
            case Kind::Text:
            case Kind::ReadOnly:
            case Kind::IssuerNumber:
            case Kind::OwnerNumber:
            case Kind::Folder:
            case Kind::OptionalNumber:
            case Kind::DigitText:
            case Kind::ProxyText:
            case Kind::Password: {
                auto* edit = new QLineEdit(parent);
                // Named already here, before the common naming below, since withFolderButton
                // derives the name of its button from it: "eRepSaveDir" gives "eRepSaveDirBtn".
                edit->setObjectName(row->control);
                if (row->kind == Kind::Password) edit->setEchoMode(QLineEdit::Password);
                if (row->maxLength) edit->setMaxLength(row->maxLength);
                // A number of the issuer is read-only too, so controlValue meets just the text
                // that was loaded when it turns it into a number.
                edit->setReadOnly(row->kind == Kind::ReadOnly || row->kind == Kind::IssuerNumber);
                if (row->kind == Kind::OwnerNumber || row->kind == Kind::OptionalNumber ||
                    row->kind == Kind::DigitText)
                    wholeNumberKeys(edit);
                if (std::string_view(row->control) == "eOfficeManager")
                    form->addRow(caption, withUndoButton(edit));
                else if (std::string_view(row->key) == "EML_FIRM_NAME" ||
                         std::string_view(row->key) == "EML_USER_NAME")
                    form->addRow(caption, withSignatureUndo(edit, row->key));
                else if (row->kind == Kind::Folder)
                    form->addRow(caption, withFolderButton(edit, caption));
                else if (row->kind == Kind::ProxyText)
                    form->addRow(proxyBox(*row, parent), edit);
                else
                    form->addRow(caption, edit);
                control = edit;
                break;
            }
            // The text shown is only the method's name. Its id lies in the dynamic property
            // "sendModeId" of the edit, which reads as 0 until setSendMode sets it.
            case Kind::SendMode: {
                auto* edit = new QLineEdit(parent);
                edit->setReadOnly(true);
                auto* holder = new QWidget(parent);
                auto* line = new QHBoxLayout(holder);
                line->setContentsMargins(0, 0, 0, 0);
                edit->setParent(holder);
                line->addWidget(edit, 1);
                auto* choose = new QToolButton(holder);
                choose->setObjectName("btnKZKH_SendMode");
                choose->setText("...");
                line->addWidget(choose);
                // The row is captured as a pointer into kRows, so it stays valid for every later
                // click.
                connect(choose, &QToolButton::clicked, this, [this, edit, row] {
                    runAction("TFrmOC_Settings.SelectSendMode", [&] {
                        // A 0 from the dialog stands for no new choice: the id shown before is
                        // then set again.
                        const std::int64_t chosen =
                            SelectSendMode(this, GetSession(), GetShema(),
                                           edit->property("sendModeId").toLongLong());
                        // The name again: the list may have renamed the method shown.
                        setSendMode(
                            *row, chosen != 0 ? chosen : edit->property("sendModeId").toLongLong());
                    });
                });
                auto* clear = new QToolButton(holder);
                clear->setObjectName("btnKZKH_SendModeClear");
                clear->setText("X");
                clear->setToolTip(QStringLiteral("Очистить"));
                line->addWidget(clear);
                // setSendMode registers 0 first; the text is emptied afterwards because a method
                // with the id 0 might be listed and have put its name there.
                connect(clear, &QToolButton::clicked, this, [this, edit, row] {
                    runAction("TFrmOC_Settings.actKZKHSendModeClear", [&] {
                        setSendMode(*row, 0);
                        edit->clear();  // no method, whatever the list calls 0
                    });
                });
                form->addRow(caption, holder);
                control = edit;
                break;
            }
            case Kind::Date:
            case Kind::DayNumberDate: {
                auto* date = new widgets::TDateTimeSelector(parent);
                date->setFormat("dd.MM.yyyy");
                // The same day that dayNumberOf falls back to, so an unreadable stored date can
                // still be shown.
                date->setMinimumDate(QDate(1980, 1, 1));
                form->addRow(caption, date);
                control = date;
                break;
            }
            case Kind::PayCondition: {
                // The item data count the other way round than the stored values: data 0,
                // cashless, is stored as 1 and data 1, cash, as 0. controlValue and loadRow each
                // do that turn.
                auto* combo = new QComboBox(parent);
                combo->addItem(qs(texts::rstr_ForCaslesshSettlement), 0);
                combo->addItem(qs(texts::rstr_ForCashSettlement), 1);
                form->addRow(caption, combo);
                control = combo;
                break;
            }
            case Kind::Memo:
            case Kind::CommaMemo:
            case Kind::TextMemo: {
                auto* memo = new QPlainTextEdit(parent);
                memo->setReadOnly(row->kind == Kind::Memo);
                memo->setFixedHeight(row->kind == Kind::Memo ? 48 : 96);
                form->addRow(caption, memo);
                control = memo;
                break;
            }
            case Kind::Check:
            case Kind::InvertedCheck: {
                QCheckBox* check = nullptr;
                if (std::string_view(row->control) == "chkbxDBGApply") {
                    // The debug switch is the flat box whose caption turns bold under the mouse.
                    auto* flat = new framework::TCheckBoxAsFlat(parent);
                    flat->setText(caption);
                    flat->setHot(true);
                    check = flat;
                } else {
                    check = new QCheckBox(caption, parent);
                }
                form->addRow(check);
                // The hidden box is still loaded and registered like the others.
                if (std::string_view(row->control) == "chkSMTPIsMD5") check->hide();
                control = check;
                break;
            }
            case Kind::Radio:
            case Kind::FlagRadio:
            case Kind::Bounded:
            case Kind::ExactFlagRadio:
            case Kind::ExportFormat: {
                auto* group = new QGroupBox(caption, parent);
                auto* inner = new QVBoxLayout(group);
                int index = 0;
                // The buttons are created in the order of `items`, and findChildren returns them
                // in that order. Load and save rely on it when they take a button's index as the
                // stored number, so no other radio button may be put into the group.
                for (const char* item : row->items) {
                    auto* button = new QRadioButton(QString::fromUtf8(item), group);
                    button->setObjectName(QString("%1Item%2").arg(row->control).arg(index++));
                    inner->addWidget(button);
                }
                form->addRow(group);
                control = group;
                break;
            }
            case Kind::StopCount: {
                auto* stop = new QCheckBox(caption, parent);
                // The row's key leads to the spin box in controls_, so loadRow, controlValue and
                // applyAccessRights find this check box by its object name. It must stay unique in
                // the window.
                stop->setObjectName("chklnterval");
                auto* spin = new QSpinBox(parent);
                spin->setRange(row->low, row->high);
                form->addRow(stop, spin);
                // The box is no setting of its own: toggling it registers the count anew, as -1
                // when it is now unchecked or as the number in the spin box when it is checked.
                connect(stop, &QCheckBox::toggled, this, [this, row] {
                    registry_.setParamValue(row->key, controlValue(*row));
                    applyAccessRights();
                });
                control = spin;
                break;
            }
            case Kind::Spin: {
                auto* spin = new QSpinBox(parent);
                spin->setRange(row->low, row->high);
                // Wide ranges, such as seconds up to 86400 or a port up to 65535, move by 5 for
                // each arrow click; ranges up to 100, such as the print copies, move by 1.
                if (row->high > 100) spin->setSingleStep(5);
                form->addRow(caption, spin);
                control = spin;
                break;
            }
        }
        control->setObjectName(row->control);
        // Stored before the binding, since controlValue, which the handlers call, finds the
        // control through this map.
        controls_[row->key] = control;
        // Connected after the control has its range and items, so setting these up registers
        // nothing.
        bindControl(*row, control);
    }
    if (std::string_view(page) == "TS_RepByEmail") {
        auto* options = new QPushButton("Параметры", widget);
        options->setObjectName("btnByEmailParams");
        // emailOptions_ does not exist yet at this point; buildPages creates it after the pages,
        // and the member is read at the click.
        connect(options, &QPushButton::clicked, this, [this] { emailOptions_->exec(); });
        auto* send = new QPushButton("Отправка из каталога", widget);
        send->setObjectName("btnByEmailDlg");
        send->setToolTip("Диалог отправки файлов");
        connect(send, &QPushButton::clicked, this, [this] {
            runAction("TFrmOC_Settings.actByEmailDlg", [this] { sendFromFolder(); });
        });
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(options);
        buttons->addWidget(send);
        buttons->addStretch(1);
        layout->addLayout(buttons);
    }
    // The remaining pages but TS_SRV end in a stretch, which holds their boxes at the top when the
    // window is taller than the rows. The pages named here are finished by their list functions.
    if (std::string_view(page) == "TS_PC")
        buildExchangeLists(widget, layout);
    else if (std::string_view(page) == "tsSignPersons")
        buildSignatories(widget, layout);
    else if (std::string_view(page) == "tbsheetInvoice")
        buildInvoiceForms(widget, layout), buildCommissionServices(widget, layout);
    else if (std::string_view(page) != "TS_SRV")
        layout->addStretch(1);
    return widget;
}

// Every change of a control registers the value it now holds under the setting's name.
// The workstation's settings files, opened where they lie, and the list of the loaded settings.
void TFrmOC_Settings::buildInfoPage(QWidget* page, QVBoxLayout* layout) {
    auto* box = new QGroupBox("Информация", page);
    box->setObjectName("gbInfo");
    auto* row = new QHBoxLayout(box);
    const std::pair<const char*, const char*> files[] = {
        {"BitBtn_FileConsole", "Console.ini"},
        {"BitBtn_FileSettings", "Settings.ini"},
        {"BitBtn_FileComFormGFG", "ComFormGFG.ini"}};
    // Each button gets its own copy of the file name. The folder is asked for at the click, not
    // when the page is built.
    for (auto [name, file] : files) {
        QPushButton* button =
            framework::operationButton(*this, box, name, [fileName = std::string(file)] {
                host::DesktopService::instance().openFile(
                    (ini::LocalFolders::current().local / fileName).string());
            });
        button->setText(file);
        button->setToolTip("Просмотреть файл");
        row->addWidget(button);
    }
    // Shows the values registered at the last load, so edits not yet applied are missing from the
    // list.
    QPushButton* list =
        framework::operationButton(*this, box, "btnSaveFromFile", [this] { showSettingsList(); });
    list->setText("Список");
    list->setToolTip("Список функциональных настроек");
    row->addWidget(list);
    layout->addWidget(box);
}

// The loaded values, one "name=value" line each, in a file only this user can read; the
// password typed on the e-mail page is not among them.
void TFrmOC_Settings::showSettingsList() {
    // The six X in the name are replaced by Qt with characters that make it unique, so two lists
    // can be open side by side.
    QTemporaryFile file(QDir::temp().filePath(objectName() + "-XXXXXX.txt"));
    // The file has to outlast this function's object, because another program shows it; the person
    // is asked about its removal below.
    file.setAutoRemove(false);
    if (!file.open())
        throw core::Error(
            core::ErrorCategory::External,
            textbank::format(texts::rstr_fmtErrorDelFile, {file.fileTemplate().toStdString()}));
    // Besides the rows of kRows the registry may hold names of the window's own, such as those
    // that mark a changed list; they are written as well.
    for (const std::string& name : registry_.names()) {
        if (name == kPasswordKey) continue;
        // A null value has no text to convert, so it is written as "name=" with nothing behind the
        // sign.
        const core::Variant value = registry_.loadedValue(name);
        file.write(
            (name + "=" + (value.isNull() ? std::string() : value.toString()) + "\n").c_str());
    }
    // Closed before it is opened elsewhere, so that all lines are on disk when the other program
    // reads it.
    file.close();
    const std::string path = file.fileName().toStdString();
    host::DesktopService::instance().openFile(path);
    // With No the file stays in the folder for temporary files.
    if (!Confirm(textbank::text(texts::rstr_DelFile) + ": \"" + path + "\" ?")) return;
    if (!QFile::remove(file.fileName()))
        ShowMsgKind(textbank::format(texts::rstr_fmtErrorDelFile, {path}),
                    core::MessageKind::Notification);
}

// Connects the control of a row to the registry. The kinds that need special care, the password,
// the dates and the signature names, leave early with their own handler, and the rest is told
// apart by the widget's class.
void TFrmOC_Settings::bindControl(const SettingRow& row, QWidget* control) {
    // Registers what the control holds now and lets Apply, Cancel and the undo buttons follow. It
    // is copied into each connection and holds a reference to the row, which stays valid because
    // the row lies in kRows.
    auto changed = [this, &row] {
        registry_.setParamValue(row.key, controlValue(row));
        updateActions();
    };
    // Without a handler of its own the placeholder would be registered together with the first
    // typed character. The event filter lets Esc bring the placeholder back.
    if (row.kind == Kind::Password) {
        auto* edit = static_cast<QLineEdit*>(control);
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { passwordEdited(edit); });
        edit->installEventFilter(this);
        return;
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
        connect(memo, &QPlainTextEdit::textChanged, this, changed);
        return;
    }
    // The selector reports changes through one function member instead of a signal, so there is
    // room for one handler; loadRow takes it out while it sets a date.
    if (row.kind == Kind::DayNumberDate || row.kind == Kind::Date) {
        static_cast<widgets::TDateTimeSelector*>(control)->OnChange = changed;
        return;
    }
    // While the box is checked the edit shows the firm's or the user's own name. Registering that
    // text would make it the special name at the next apply. The test needs the box to exist
    // already, so "FIRM_OF_EML" and "USER_OF_EML" must stand before their names in kRows.
    if (row.kind == Kind::Text && signatureBoxOf(row.key)) {
        // A signature name counts only while its box is unchecked (the special name is used).
        auto* edit = static_cast<QLineEdit*>(control);
        connect(edit, &QLineEdit::textChanged, this, [this, &row, changed] {
            if (!signatureBoxOf(row.key)->isChecked()) changed();
        });
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        if (row.kind == Kind::OwnerNumber) {
            // setText runs this handler a second time. For "007" the first pass finds "7" to be
            // different and sets it; the second finds text and whole number equal and registers
            // "7". An emptied edit becomes "0" in the same way.
            connect(edit, &QLineEdit::textChanged, this, [edit, changed](const QString& text) {
                const QString whole = wholeNumberText(text);
                if (whole != text) {
                    edit->setText(whole);  // registers through the same handler
                    return;
                }
                changed();
            });
        } else {
            connect(edit, &QLineEdit::textChanged, this, changed);
        }
        if (std::string_view(row.control) == "eJobTitle" ||
            std::string_view(row.control) == "eBuhName")
            edit->setPlaceholderText("***");  // a hint for an empty title, never a value
    } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
        // `toggled` also fires when code sets the box, so a load and the boxes cleared by
        // documentRules are registered as well.
        connect(check, &QCheckBox::toggled, this, changed);
        // `clicked` comes from the person alone, so the consequences for other boxes are not drawn
        // while stored values are being loaded, which would alter settings nobody touched.
        connect(check, &QCheckBox::clicked, this, [this, &row] { documentRules(row.key); });
        if (std::string_view(row.control) == "chkboxUseContaceFace")
            connect(check, &QCheckBox::clicked, this, [this] { contactFaceClicked(); });
        if (std::string_view(row.key) == "FIRM_OF_EML" ||
            std::string_view(row.key) == "USER_OF_EML")
            connect(check, &QCheckBox::clicked, this, [this, &row] { signatureClicked(row); });
        if (std::string_view(row.control) == "chkSMTPIsPassword" ||
            std::string_view(row.control) == "chkKZKH_Certificate" ||
            std::string_view(row.control) == "chkCFEnabled" ||
            std::string_view(row.control) == "chkUseSignatories" ||
            std::string_view(row.box).ends_with("ByProxy"))
            connect(check, &QCheckBox::toggled, this, [this] { applyAccessRights(); });
        if (std::string_view(row.control) == "chkZQKUseTrn")
            connect(check, &QCheckBox::toggled, this,
                    [this](bool on) { controls_["ZQK_VAT_MEASUREMENT"]->setEnabled(on); });
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        connect(combo, &QComboBox::currentIndexChanged, this, changed);
    } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
        connect(spin, &QSpinBox::valueChanged, this, changed);
    } else if (std::string_view(row.key) == "USE_FACT_ADDRESS_FOR_RESIEVER") {
        // The hint names the address chosen and the one printed when it is missing.
        auto* hint = new QLabel(control);
        hint->setObjectName("stxtAddressInfo");
        hint->setWordWrap(true);
        control->layout()->addWidget(hint);
        const auto buttons = control->findChildren<QRadioButton*>();
        for (QRadioButton* button : buttons)
            connect(button, &QRadioButton::toggled, this, [changed, hint, buttons](bool on) {
                // One choice toggles two buttons, the old one off and the new one on; only the
                // second signal is used, when the state of both is settled.
                if (!on) return;
                changed();
                // Works for exactly two buttons: with the second one chosen, `chosen` is 1 and 1 -
                // chosen is 0, so the text names the actual address first and the legal one as its
                // replacement.
                const int chosen = buttons[0]->isChecked() ? 0 : 1;
                hint->setText(qs(textbank::format(texts::rstr_fmt_AddressInfo,
                                                  {buttons[chosen]->text().toStdString(),
                                                   buttons[1 - chosen]->text().toStdString()})));
            });
    } else if (qobject_cast<QGroupBox*>(control)) {
        // The invoice's choices decide which of their neighbours are typed.
        const bool rules = std::string_view(row.key) == "FACT_SETTINGS&AskUseRemark" ||
                           std::string_view(row.key) == "PAYMENT_ORDER_NEW_STYLE" ||
                           std::string_view(row.key) == "PAYMENT_ORDER_LIST_TERM";
        for (QRadioButton* button : control->findChildren<QRadioButton*>())
            connect(button, &QRadioButton::toggled, this, [this, changed, rules](bool on) {
                // The button that goes off is ignored. The value is registered before
                // applyAccessRights looks at the buttons, and by then the new one is checked.
                if (!on) return;
                changed();
                if (rules) applyAccessRights();
            });
    }
}

void TFrmOC_Settings::addMenuGroup(const std::string& caption,
                                   const std::vector<const char*>& pages) {
    // The tree takes ownership of the group, and the group of its items. Groups are added in the
    // order of kMenu, which keeps the index in groups_ equal to the index in the tree.
    auto* group = new QTreeWidgetItem(sideBar_, {textbank::qs(caption)});
    for (const char* page : pages) {
        auto* item = new QTreeWidgetItem(group, {pageWidgets_[page]->windowTitle()});
        // The page's object name travels with the item; showPage reads it back to find the widget.
        item->setData(0, Qt::UserRole, QString(page));
    }
    // The first page counts as the one remembered, so opening a group for the first time shows it.
    // A group without pages keeps -1, and GoMenu does nothing for it.
    groups_.push_back({group, pages.empty() ? -1 : 0});
}

// `item` is the page's index in the group, or a negative number for the page remembered there.
// Indexes beyond the menu throw, so callers that hold a saved position check it first.
void TFrmOC_Settings::GoMenu(int group, int item) {
    if (group < 0 || group >= int(groups_.size()))
        throw core::InternalError("TFrmOC_Settings.GoMenu",
                                  "wrong menu index \"" + std::to_string(group) + "\"");
    Group& g = groups_[group];
    if (item >= g.item->childCount())
        throw core::InternalError("TFrmOC_Settings.GoMenu",
                                  "wrong item index \"" + std::to_string(item) + "\"");
    // Set before the test below, so a group is shown whenever a page was named.
    if (item >= 0) g.remembered = item;
    if (g.remembered < 0) return;
    showPage(g.item->child(g.remembered));
}

// All ways to a page end here: the menu, the back buttons, DBG and the restored position. It
// updates the page remembered by the group and the two steps back, then shows the page.
void TFrmOC_Settings::showPage(QTreeWidgetItem* item) {
    QTreeWidgetItem* groupItem = item->parent();
    const int group = sideBar_->indexOfTopLevelItem(groupItem);
    groups_[group].remembered = groupItem->indexOfChild(item);
    // The way back between groups changes only when the group does; moving between pages of one
    // group leaves it as it was.
    if (group != currentGroup_) {
        previousGroup_ = currentGroup_;
        currentGroup_ = group;
    }
    // Showing the current page again must not overwrite the way back with that page itself.
    if (item != currentItem_) {
        previousItem_ = currentItem_;
        currentItem_ = item;
    }
    // The way back to an item leads only within the group shown.
    if (previousItem_ && previousItem_->parent() != groupItem) previousItem_ = nullptr;
    // Leaves only the group of the page shown unfolded.
    for (Group& g : groups_) g.item->setExpanded(g.item == groupItem);
    // Selecting by code sends no itemClicked, so this does not lead back into showPage.
    sideBar_->setCurrentItem(item);
    const std::string page = item->data(0, Qt::UserRole).toString().toStdString();
    // The number is taken from the edit and not from the stored setting, so an owner issuer typed
    // a moment ago is already named in the caption.
    if (page == "TS_PC") {
        // The change types are those passed on to the owner issuer typed on the issuer page.
        const QString caption = qs(textbank::format(
            texts::rstr_fmtElementForChangingWitnEmt,
            {static_cast<QLineEdit*>(controls_["CHANGE_EMITENT"])->text().toStdString()}));
        findChild<QGroupBox*>("grbxChgEmitents")->setTitle(" " + caption + " ");
        changeTypes_.grid->setToolTip(caption);
    }
    pages_->setCurrentWidget(pageWidgets_[page]);
    updateActions();
}

// showPage makes the group just left the previous one, so pressing the button again leads forward:
// it swaps between two groups and is no longer history.
void TFrmOC_Settings::goBackGroup() {
    if (previousGroup_ >= 0 && previousGroup_ != currentGroup_) GoMenu(previousGroup_, -1);
}

// Like goBackGroup it swaps between two pages. The parent is compared because the item must belong
// to the group shown for its index to mean anything in GoMenu.
void TFrmOC_Settings::goBackItem() {
    if (!previousItem_ || previousItem_->parent() != groups_[currentGroup_].item) return;
    GoMenu(currentGroup_, previousItem_->parent()->indexOfChild(previousItem_));
}

// Three procedures receive a right each: the issuer's first, then the common one, then the local
// one. Nothing but this order tells the framework which is which. Each keeps its flag and
// recomputes all controls, because many rules combine a right with a switch.
void TFrmOC_Settings::FillFuncAccessList() {
    AddAccessProc([this](bool on) {
        issuerRight_ = on;
        applyAccessRights();
    });
    AddAccessProc([this](bool on) {
        commonRight_ = on;
        applyAccessRights();
    });
    AddAccessProc([this](bool on) {
        localRight_ = on;
        applyAccessRights();
    });
}

// A box of a tag is editable with that tag's right; the issuer's read-only requisites and the
// controls that follow their own rules keep their state when the right is granted.
void TFrmOC_Settings::applyAccessRights() {
    // The boxes are done as a whole first, then single controls by their own rules. The order
    // cannot be turned round, since the first pass enables everything in a box. For the same
    // reason each later rule repeats the right it needs: a switch alone must not enable a control.
    std::vector<QWidget*> issuerExclusions;
    for (const char* name : kIssuerExclusions)
        if (auto* w = findChild<QWidget*>(name)) issuerExclusions.push_back(w);
    // Includes the boxes of the e-mail options dialog, which is a child of the window.
    for (QGroupBox* box : findChildren<QGroupBox*>()) {
        const int tag = box->property("tag").toInt();
        if (tag == 0) continue;
        // Whatever is neither the issuer's nor common counts as local.
        const bool right = tag == kIssuer   ? issuerRight_
                           : tag == kCommon ? commonRight_
                                            : localRight_;
        framework::EnableControls(
            box, right, tag == kIssuer ? issuerExclusions : std::vector<QWidget*>{}, true);
    }
    // The mail options and the sending from the folder are the workstation's mail settings.
    for (const char* name : {"btnByEmailParams", "btnByEmailDlg"})
        if (auto* button = findChild<QWidget*>(name)) button->setEnabled(localRight_);
    // The manager's edit is among the exclusions above, so it is set here: typed with the issuer
    // right and without the contact person.
    if (auto* manager = controls_["MANAGER"]) {
        auto* contact = static_cast<QCheckBox*>(controls_["USE_CONTACT_FACE"]);
        framework::SetControlEnabled(manager, issuerRight_ && !contact->isChecked(), true);
    }
    // The certificate's series and number are typed only while the certificate is in use.
    if (auto* certificate =
            qobject_cast<QCheckBox*>(controls_["FACT_SETTINGS&KZKH_CertificateEnabled"]))
        for (const char* key :
             {"FACT_SETTINGS&KZKH_CertificateSeries", "FACT_SETTINGS&KZKH_CertificateNumber",
              "FACT_SETTINGS&KZKH_CertificateDate"})
            framework::SetControlEnabled(controls_[key], commonRight_ && certificate->isChecked(),
                                         true);
    // The user and the password are typed only for a server that asks for them.
    if (auto* authentication = qobject_cast<QCheckBox*>(controls_["E-MAIL&ISPswrd"]))
        for (const char* key : {"E-MAIL&Usr", kPasswordKey})
            framework::SetControlEnabled(controls_[key], localRight_ && authentication->isChecked(),
                                         true);
    // A signature name is typed only while its box leaves the special name in use.
    if (auto* firmBox = signatureBoxOf("EML_FIRM_NAME")) {
        // The firm's box follows the issuer right although its group has the local tag, so the
        // result of the box pass is overwritten here. The user's name needs the common right.
        firmBox->setEnabled(issuerRight_);
        framework::SetControlEnabled(controls_["EML_FIRM_NAME"],
                                     issuerRight_ && !firmBox->isChecked(), true);
        framework::SetControlEnabled(controls_["EML_USER_NAME"],
                                     commonRight_ && !signatureBoxOf("EML_USER_NAME")->isChecked(),
                                     true);
    }
    // The state left by the box pass is kept and the switch can only take it away, so the choice
    // needs both.
    if (auto* vat = controls_["ZQK_VAT_MEASUREMENT"])
        vat->setEnabled(vat->isEnabled() &&
                        static_cast<QCheckBox*>(controls_["ZQK_USE_TRN"])->isChecked());
    // The invoice's string is typed only when it is the payment document; the payment orders'
    // prefix and the centre's orders count when the list is made of payment orders; the
    // limit to the invoice's date holds for a list with the opening balance.
    if (controls_["FACT_SETTINGS&AskUseRemark"]) {
        // Whether the button of this index is the chosen one. The index is the stored number, so 1
        // for "FACT_SETTINGS&AskUseRemark" is the button for the string.
        auto chosen = [this](const char* key, int index) {
            return controls_[key]->findChildren<QRadioButton*>().value(index)->isChecked();
        };
        framework::SetControlEnabled(controls_["FACT_SETTINGS&FieldVal"],
                                     localRight_ && chosen("FACT_SETTINGS&AskUseRemark", 1), true);
        for (const char* key : {"PAYMENT_PREFIX", "USE_SENT_TO_ROC_PAYMENT"})
            framework::SetControlEnabled(
                controls_[key], commonRight_ && chosen("PAYMENT_ORDER_NEW_STYLE", 1), true);
        framework::SetControlEnabled(controls_["FACT_SETTINGS&PaymentOnlyToEnd"],
                                     commonRight_ && chosen("PAYMENT_ORDER_LIST_TERM", 0), true);
    }
    // The mailing stops after a count of attempts only while its box is checked.
    if (auto* stop = findChild<QCheckBox*>("chklnterval"))
        framework::SetControlEnabled(controls_["E-MAIL&ErrRptCnt"],
                                     localRight_ && stop->isChecked(), true);
    // The accounting documents' dependencies.
    if (controls_["BREAK_BY_CONTRACT"]) {
        // Shorthand for the rules below, which name a control by its setting and give the whole
        // condition.
        auto enable = [this](const char* key, bool on) {
            framework::SetControlEnabled(controls_[key], on, true);
        };
        for (const char* key : {"FACT_SETTINGS&Prefix", "FACT_SETTINGS&PrefDivider"})
            enable(key, localRight_ && checkedBox("FACT_SETTINGS&UsePrefix"));
        for (const char* key : {"FACT_SETTINGS&Suffics", "FACT_SETTINGS&SuffDivider"})
            enable(key, localRight_ && checkedBox("FACT_SETTINGS&UseSuffics"));
        enable("SEPARATE_INVOICE", localRight_ && checkedBox("USE_ABORTED_VAT"));
        enable("USE_BUYER_CONTRACT",
               commonRight_ && checkedBox("FACT_SETTINGS&UseOtherClientForBuyer"));
        for (const char* key : {"INCLUDE_NOT_BY_CONTRACT", "IGNORE_EMPTY_HIS_CONTRACTS"})
            enable(key, commonRight_ && checkedBox("BREAK_BY_CONTRACT"));
        enable("USE_CONTRACT_INTERVAL",
               commonRight_ && checkedBox("BREAK_BY_CONTRACT") && checkedBox("USE_BUYER_CONTRACT"));
    }
    // A proxy's number, date and name are typed while its switch is on.
    for (const SettingRow& row : kRows) {
        // The switch of a proxy is found as the Check row in the same box, so a box whose name
        // ends with "ByProxy" needs one such row, and every other row in it is taken as dependent
        // on it. gbProxyDoc has a different ending and is not touched.
        const std::string_view box = row.box;
        if (!box.ends_with("ByProxy") || row.kind == Kind::Check) continue;
        for (const SettingRow& switchRow : kRows)
            if (switchRow.box == box && switchRow.kind == Kind::Check)
                framework::SetControlEnabled(
                    controls_[row.key],
                    commonRight_ && static_cast<QCheckBox*>(controls_[switchRow.key])->isChecked(),
                    true);
    }
    enableSignatories();
    // The commission invoice's inputs follow its switch; a proxy is typed while its box is
    // checked.
    if (auto* commission = qobject_cast<QCheckBox*>(controls_["FACT_SETTINGS&Commis_Enabled"])) {
        // The switch itself is skipped below: it lies in gbCFEnabled, from which only the row for
        // the electronic signature is taken. Otherwise switching the commission off would also
        // disable the box needed to switch it on again.
        const bool on = commission->isChecked();
        for (const SettingRow& row : kRows) {
            const std::string_view box = row.box;
            const bool local = box == "gbSign" || box == "gbCFSeller" ||
                               std::string_view(row.key) == "FACT_SETTINGS&Commis_ENumber";
            // gbCFNumbers is the one box here that needs the common right instead of the local
            // one.
            if (!local && box != "gbCFNumbers") continue;
            bool enabled = on && (local ? localRight_ : commonRight_);
            // Two steps: the check box of the proxy follows the commission switch, and the text
            // follows both that switch and the check box.
            if (row.kind == Kind::ProxyText) {
                proxyBoxOf(row)->setEnabled(enabled);
                enabled = enabled && proxyBoxOf(row)->isChecked();
            }
            framework::SetControlEnabled(controls_[row.key], enabled, true);
        }
        enableCommissionServices();
    }
    // The undo actions depend on whether their edits can be typed in, which has just been decided
    // anew.
    updateActions();
}

// Checked: the manager is the contact person of the issuer's firm ("***" when it has none),
// and the name is not typed.
void TFrmOC_Settings::contactFaceClicked() {
    // Runs on a click and also from loadRow. There it comes after the manager's own row, as
    // "USE_CONTACT_FACE" stands behind "MANAGER" in kRows, so the contact person's name is what
    // remains in the edit.
    auto* contact = static_cast<QCheckBox*>(controls_["USE_CONTACT_FACE"]);
    auto* manager = static_cast<QLineEdit*>(controls_["MANAGER"]);
    framework::SetControlEnabled(manager, issuerRight_ && !contact->isChecked(), true);
    // Unchecked, the name stays as it is and can be typed over.
    if (!contact->isChecked()) return;
    const core::Variant firm = paramByName("FIRM_ID").GetValue();
    db::RowSet rows =
        GetSession()->fetch("SELECT CL.CONTACT_FACE FROM " + GetShema() +
                                ".V_BGLCLIENT CL WHERE CL.WHO = 1 AND CL.ID = :PID_FIRM",
                            {{"PID_FIRM", firm}});
    // setText registers the name through the edit's handler, so a contact person who differs from
    // the stored manager shows up as a change to be applied.
    manager->setText(rows.empty() || rows.row(0)[0].isNull()
                         ? QStringLiteral("***")
                         : textbank::qs(rows.row(0)[0].toString()));
}

// The dispatch method `id` shown by its name (empty for a method no longer listed) and
// registered.
void TFrmOC_Settings::setSendMode(const SettingRow& row, std::int64_t id) {
    // Used by the load, the choice and the clearing alike, so the id, the name shown and the
    // registered value are kept together in one place.
    auto* edit = static_cast<QLineEdit*>(controls_[row.key]);
    const db::RowSet name = GetSession()->fetch(
        "SELECT SEND_MODE_NAME FROM " + GetShema() + ".V_KAZAKH_SEND_MODE WHERE SEND_MODE_ID = :ID",
        {{"ID", core::Variant(id)}});
    // Must come before setText: the edit's handler registers controlValue, and that reads this
    // property.
    edit->setProperty("sendModeId", qlonglong(id));
    edit->setText(name.empty() ? QString() : textbank::qs(name.row(0)[0].toString()));
    // Registered expressly as well, since setText sends no signal when the new method's name
    // equals the text already shown.
    registry_.setParamValue(row.key, controlValue(row));
    updateActions();
}

bool TFrmOC_Settings::checkedBox(const char* key) {
    // Answers for the box as shown, not for the stored value; for an InvertedCheck the two are
    // opposite. A key without a check box gives false.
    auto* box = qobject_cast<QCheckBox*>(controls_[key]);
    return box && box->isChecked();
}

// What a click on an accounting document's box takes with it: switched off, the boxes that
// depend on it are cleared (each registered), then every rule of enabling is applied again.
void TFrmOC_Settings::documentRules(std::string_view key) {
    // setChecked sends `toggled`, which registers the new state, but no `clicked`, so
    // documentRules is not entered again for the target.
    auto set = [this](const char* target, bool on) {
        auto* box = static_cast<QCheckBox*>(controls_[target]);
        if (box->isChecked() != on) box->setChecked(on);
    };
    // With the buyer no longer another firm the contract in use is the client's, so that box is
    // checked again. key.data() is a complete C string here because the key comes from the literal
    // in the row.
    if (key == "FACT_SETTINGS&UseOtherClientForBuyer" && !checkedBox(key.data()))
        set("USE_BUYER_CONTRACT", true);
    // Without the client's contract the second choice, the contracts' validity periods, is set,
    // and applyAccessRights then disables the choice.
    if (key == "USE_BUYER_CONTRACT" && !checkedBox("USE_BUYER_CONTRACT"))
        controls_["USE_CONTRACT_INTERVAL"]->findChildren<QRadioButton*>().value(1)->setChecked(
            true);
    // Neither of the two has a meaning while documents are not divided by contract.
    if (key == "BREAK_BY_CONTRACT" && !checkedBox("BREAK_BY_CONTRACT")) {
        set("INCLUDE_NOT_BY_CONTRACT", false);
        set("IGNORE_EMPTY_HIS_CONTRACTS", false);
    }
    if (key == "USE_ABORTED_VAT" && !checkedBox("USE_ABORTED_VAT")) set("SEPARATE_INVOICE", false);
    applyAccessRights();
}

// The dialog of the e-mail sending options: its edits are pending changes of the window like
// any other (Close keeps them); Apply stores just these options at once, Refresh shows the stored
// ones again.
void TFrmOC_Settings::buildEmailOptions() {
    // The rows come from the same table and their controls enter the same maps as those of the
    // pages. So the main Apply, Cancel and the question on closing take these options into account
    // without any code of their own.
    std::vector<const SettingRow*> rows;
    for (const SettingRow& row : kRows)
        if (std::string_view(row.page) == "TFrmByEmailParams") rows.push_back(&row);
    // Created once and owned by the window; each opening runs the same dialog with the state it
    // had when it was closed.
    emailOptions_ = new QDialog(this);
    emailOptions_->setObjectName("TFrmByEmailParams");
    emailOptions_->setWindowTitle("Параметры");
    auto* layout = new QVBoxLayout(emailOptions_);
    layout->addWidget(buildPage("TFrmByEmailParams", rows));
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName("pnlButtons");
    buttons->addStretch(1);
    auto button = [&](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), emailOptions_);
        b->setObjectName(name);
        // Keeps Enter with the default button, which is Close; otherwise Enter on a focused button
        // would make that one the default.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* apply = button("ApplyBtn", "Применить");
    QPushButton* refresh = button("RefreshBtn", "Обновить");
    QPushButton* exit = button("ExitBtn", "Закрыть");
    exit->setDefault(true);
    layout->addLayout(buttons);
    connect(exit, &QPushButton::clicked, emailOptions_, &QDialog::reject);
    // The vector is copied into the handler, since the local one is gone by the time of the click.
    connect(apply, &QPushButton::clicked, this, [this, rows] {
        runAction("TFrmByEmailParams.Apply", [&] {
            for (const SettingRow* row : rows)
                if (registry_.isParamChanged(row->key)) {
                    core::TMyParam& p = paramByName(row->key);
                    // The parameters are locked after they are read, so each has to be opened
                    // before it takes a value.
                    p.SetReadOnly(false);
                    // Two forms of one value: the parameter gets the stored one, such as 1 for a
                    // checked box, and the registry the one it compares with, true. After the
                    // reset the row no longer counts as changed.
                    p.SetValue(storedForm(*row));
                    registry_.resetParamValue(row->key, controlValue(*row));
                }
        });
        updateActions();
    });
    // loadRow takes the values from params_ and registers them; the other pages and their pending
    // edits are left alone.
    connect(refresh, &QPushButton::clicked, this, [this, rows] {
        runAction("TFrmByEmailParams.Refresh", [&] {
            for (const SettingRow* row : rows) loadRow(*row);
        });
        updateActions();
    });
}

// The check box beside a proxy's edit ("edtCFManagProxy" beside "chkCFManagProxy"); checking
// or unchecking it registers the proxy anew.
QCheckBox* TFrmOC_Settings::proxyBox(const SettingRow& row, QWidget* parent) {
    auto* box = new QCheckBox(QString::fromUtf8(row.caption), parent);
    // The object name is the only link from the box to its row; proxyBoxOf builds it again in the
    // same way.
    box->setObjectName("chk" + QString(row.control).mid(3));
    // Unchecking registers an empty text but leaves the typed one in the edit, so checking the box
    // again brings it back.
    connect(box, &QCheckBox::toggled, this, [this, &row] {
        registry_.setParamValue(row.key, controlValue(row));
        applyAccessRights();
    });
    return box;
}

QCheckBox* TFrmOC_Settings::proxyBoxOf(const SettingRow& row) const {
    return findChild<QCheckBox*>("chk" + QString(row.control).mid(3));
}

// A folder's edit with the button that chooses the folder; characters no folder name holds
// are not typed.
QWidget* TFrmOC_Settings::withFolderButton(QLineEdit* edit, const QString& caption) {
    // The holder stands in the form where the edit would; the edit moves into it and remains the
    // control of the row.
    auto* holder = new QWidget(edit->parentWidget());
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    edit->setParent(holder);
    folderNameKeys(edit);
    row->addWidget(edit, 1);
    auto* button = new QToolButton(holder);
    button->setObjectName(edit->objectName() + "Btn");
    button->setText("...");
    button->setToolTip("Выбрать каталог");
    row->addWidget(button);
    connect(button, &QToolButton::clicked, this, [this, edit, caption] {
        // The variable takes the text of the edit in and the chosen folder out. When the dialog is
        // cancelled the edit is not touched.
        QString folder = edit->text();
        if (widgets::BrowseDirectory(this, caption, {}, folder))
            edit->setText(chosenFolder(edit, folder));
    });
    return holder;
}

// The report and sending folders may be written relative to the working folder: the dialog
// gives such a folder back as its full path, and the person decides whether that replaces it.
QString TFrmOC_Settings::chosenFolder(QLineEdit* edit, QString folder) {
    // Returns the text to put into the edit: the chosen folder, or what was written there before
    // if the person prefers it.
    const QString written = edit->text();
    static const QStringList asking = {"eRepTemplatesDir", "eRepSaveDir", "eSendRepFolder"};
    // An empty edit has nothing to preserve, and the other folder edits take the choice as it
    // comes.
    if (written.isEmpty() || !asking.contains(edit->objectName())) return folder;
    // Both sides get their trailing slash first, otherwise "/work/reports" and "/work/reports/"
    // would count as different folders.
    if (!folder.endsWith('/')) folder += '/';
    // In the working folder /work a written "reports/" becomes "/work/reports/". If just that
    // folder is chosen, the question is asked and No keeps "reports/"; a different folder replaces
    // the text at once, as does a choice equal to what was written.
    QString full = QDir::cleanPath(QDir::current().absoluteFilePath(written));
    if (!full.endsWith('/')) full += '/';
    if (folder != written && folder.compare(full, Qt::CaseInsensitive) == 0 &&
        !Confirm(textbank::text(texts::rstr_Replace) + " <" + written.toStdString() + ">\n" +
                 core::lowerCase(textbank::text(texts::rstr_TO)) + "\t <" + folder.toStdString() +
                 ">?"))
        return written;
    return folder;
}

// The manager's edit with the button that takes a typed name back to the stored one.
QWidget* TFrmOC_Settings::withUndoButton(QLineEdit* edit) {
    auto* holder = new QWidget(edit->parentWidget());
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    edit->setParent(holder);
    row->addWidget(edit, 1);
    // Null until the issuer page is built, which updateActions allows for.
    actUnDoOfficeManager_ = new QAction("↶", this);
    actUnDoOfficeManager_->setObjectName("actUnDoOfficeManager");
    actUnDoOfficeManager_->setToolTip("Отменить изменения Esc");
    auto* button = new QToolButton(holder);
    button->setObjectName("sbtnUnDoOfficeManager");
    // The button takes its text, tip and enabled state from the action.
    button->setDefaultAction(actUnDoOfficeManager_);
    row->addWidget(button);
    // Lets eventFilter turn Esc in this edit into the same undo.
    edit->installEventFilter(this);
    // The text goes in through setText, so the stored name is registered like a typed one and the
    // change disappears from the count.
    connect(actUnDoOfficeManager_, &QAction::triggered, this,
            [this, edit] { edit->setText(textbank::qs(paramByName("MANAGER").GetAsString())); });
    return holder;
}

// Sends the files of the stored sending folder (not an unsaved edit) through the common sending
// dialog, with the server, the signature and the letter as the page shows them.
void TFrmOC_Settings::sendFromFolder() {
    // The folder alone is taken from params_; the other texts come from the controls and so
    // include edits not yet applied.
    const std::string folder = paramByName("E-MAIL&SendRepFldr").GetAsString();
    if (folder.empty() || !std::filesystem::is_directory(folder)) {
        ShowMsgKind(textbank::format(textbank::rstr_fmtmsg_FldrNotExsts, {folder}) + "!",
                    core::MessageKind::Information);
        return;
    }
    // Works for rows whose control is a line edit; the port and the letter's text are read in
    // their own ways.
    auto text = [this](const char* key) {
        return static_cast<QLineEdit*>(controls_[key])->text().toStdString();
    };
    framework::TSMTPConnectInfo smtp;
    smtp.host = text("E-MAIL&Srv");
    smtp.port = static_cast<QSpinBox*>(controls_["E-MAIL&Port"])->value();
    smtp.authentication = checkedBox("E-MAIL&ISPswrd") ? 1 : 0;
    smtp.mailer = "Tuneup";
    // Without authentication the user and the password stay empty in the connection data, even if
    // the page holds them.
    if (smtp.authentication) {
        smtp.user = text("E-MAIL&Usr");
        // Until a person types a password the edit holds the placeholder, which must not be sent
        // to the server, so the stored one is taken.
        smtp.password =
            passwordChanged_ ? text(kPasswordKey) : paramByName(kPasswordSetting).GetAsString();
    }
    framework::TEMailMessageComInfo com;
    com.charset = "Windows-1251";
    com.fromAddress = text("E-MAIL&From");
    // What the edit shows at the moment: the own name while its box is checked, the special name
    // otherwise. The organization works the same way.
    com.fromName = text("EML_USER_NAME");
    com.organization = text("EML_FIRM_NAME");
    framework::TEMailMessageToInfo to;
    to.copyTo = text("E-MAIL&Copy");
    to.subject = text("E-MAIL&Sbct");
    // controlValue joins the lines of the memo into comma text, so the letter is passed on in the
    // form in which it is stored.
    for (const SettingRow& row : kRows)
        if (std::string_view(row.key) == "E-MAIL&Txt") to.text = controlValue(row).toString();
    // The two flags, packing and clearing to the recycle bin, come from the registry, so a change
    // made in the options dialog counts before it is applied.
    framework::_DlgSendingFilesByEMail_A(folder, false, smtp, com, to,
                                         registry_.getParamValue("E-MAIL&Pack").toBool(),
                                         registry_.getParamValue("E-MAIL&RClr").toBool());
}

// A signature name's edit with the button (and Esc) that takes a typed name back to the stored
// one.
QWidget* TFrmOC_Settings::withSignatureUndo(QLineEdit* edit, const char* key) {
    // The same function serves both names; the key chooses the object names, and the undo works on
    // whichever edit it was given.
    const bool firm = std::string_view(key) == "EML_FIRM_NAME";
    auto* holder = new QWidget(edit->parentWidget());
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    edit->setParent(holder);
    row->addWidget(edit, 1);
    auto* undo = new QAction("↶", this);
    undo->setObjectName(firm ? "actUnDoEMLOrganizationFrom" : "actUnDoEMLNameFrom");
    undo->setToolTip("Отменить изменения Esc");
    auto* button = new QToolButton(holder);
    button->setObjectName(firm ? "spdbtnUnDoEMLOrgFrom" : "spdbtnUnDoEMLNameFrom");
    button->setDefaultAction(undo);
    row->addWidget(button);
    edit->installEventFilter(this);
    // Goes back to the value registered at load. In the edit this is the special name, since the
    // undo is enabled only while the edit can be typed in.
    connect(undo, &QAction::triggered, this,
            [this, edit, key] { edit->setText(qs(registry_.loadedValue(key).toString())); });
    // eventFilter uses this map for Esc and updateActions for enabling; both find the edit by the
    // same key in controls_.
    signatureUndo_[key] = undo;
    return holder;
}

// Called by the load and by Esc. Both leave the page as if no password had been typed: flag
// cleared, placeholder shown and registered.
void TFrmOC_Settings::resetPassword() {
    passwordChanged_ = false;
    auto* edit = static_cast<QLineEdit*>(controls_[kPasswordKey]);
    {
        // Without the blocker passwordEdited would take the placeholder for typed text and strip
        // it.
        QSignalBlocker quiet(edit);
        edit->setText(kPasswordPlaceholder);
    }
    // Because the same placeholder is registered at load, registering it after Esc equals the
    // loaded value and leaves nothing to write.
    registry_.setParamValue(kPasswordKey, core::Variant(kPasswordPlaceholder.toStdString()));
    updateActions();
}

// The first key typed over the placeholder starts a fresh password; every change counts.
void TFrmOC_Settings::passwordEdited(QLineEdit* edit) {
    // The signal comes after the key has taken effect, so the edit holds the eight line feeds and,
    // say, "a"; removing the line feeds leaves "a". Deleting part of the placeholder leaves an
    // empty text, which counts as a new, empty password.
    if (!passwordChanged_) {
        // setText would otherwise call this function again before the flag is set.
        QSignalBlocker quiet(edit);
        QString typed = edit->text();
        typed.remove('\n');
        edit->setText(typed);
        // Puts the cursor behind the typed character, so that the next one follows it.
        edit->setCursorPosition(typed.size());
    }
    // Stays set until resetPassword, even if the text is emptied again.
    passwordChanged_ = true;
    registry_.setParamValue(kPasswordKey, core::Variant(edit->text().toStdString()));
    updateActions();
}

// Turns Esc into an undo in the password, the manager's name and the two signature names. The key
// is consumed only when there is something to take back; otherwise it goes on to the base window
// with its usual effect.
bool TFrmOC_Settings::eventFilter(QObject* watched, QEvent* event) {
    const bool escape = event->type() == QEvent::KeyPress &&
                        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    if (escape && watched == controls_[kPasswordKey] && passwordChanged_) {
        resetPassword();
        return true;
    }
    // The edit is compared first, and it passes only once the issuer page exists, so the action is
    // there when it is asked.
    if (escape && watched == controls_["MANAGER"] && actUnDoOfficeManager_->isEnabled()) {
        actUnDoOfficeManager_->trigger();
        return true;
    }
    for (const auto& [key, undo] : signatureUndo_)
        if (escape && watched == controls_[key] && undo->isEnabled()) {
            undo->trigger();
            return true;
        }
    return TMainBaseForm::eventFilter(watched, event);
}

// Also serves as the test for a signature name: any other key gives null. Null comes back too
// while the box is not built yet, so callers check the answer before using it.
QCheckBox* TFrmOC_Settings::signatureBoxOf(std::string_view key) const {
    const char* box = key == "EML_FIRM_NAME"   ? "FIRM_OF_EML"
                      : key == "EML_USER_NAME" ? "USER_OF_EML"
                                               : nullptr;
    if (!box) return nullptr;
    auto found = controls_.find(box);
    return found == controls_.end() ? nullptr : qobject_cast<QCheckBox*>(found->second);
}

// Checked: the letters are signed with the own name (the firm's, the user's), shown read-only,
// and a name typed before is dropped; unchecked: the stored special name, editable.
void TFrmOC_Settings::signatureClicked(const SettingRow& box) {
    // Runs on a click and, through loadRow, at each load of a name. The box decides which name is
    // shown, and the registered special name returns to the loaded one in both cases.
    const bool firm = std::string_view(box.key) == "FIRM_OF_EML";
    const char* nameKey = firm ? "EML_FIRM_NAME" : "EML_USER_NAME";
    auto* check = static_cast<QCheckBox*>(controls_[box.key]);
    auto* edit = static_cast<QLineEdit*>(controls_[nameKey]);
    // During a load the name has just been registered by loadRow; the test covers the case that it
    // is not known to the registry yet.
    if (registry_.isRegistered(nameKey))
        registry_.setParamValue(nameKey, registry_.loadedValue(nameKey));
    // FIRM_NAME and USER_NAME hold the own names; the special ones are stored under the name's own
    // key.
    const std::string shown = check->isChecked()
                                  ? paramByName(firm ? "FIRM_NAME" : "USER_NAME").GetAsString()
                                  : paramByName(nameKey).GetAsString();
    // With the box checked the handler of the edit ignores this text, so the own name does not
    // reach the registry.
    edit->setText(textbank::qs(shown));
    applyAccessRights();
    updateActions();
}

void TFrmOC_Settings::AfterCreateForm() {
    TMainBaseForm::AfterCreateForm();
    // Without a session there is nothing to ask for parameters, so the rest is left out.
    if (!GetSessionQuietly()) return;
    // Without the parameter module nothing can be loaded or stored: the service does not open.
    if (!framework::GetParamDMInterface(params_, GetSession(), GetShema()) || !params_)
        throw core::Error(core::ErrorCategory::Input, textbank::text(texts::rstrTuNoParams));
    applyAccessRights();
}

void TFrmOC_Settings::FormShow() {
    TMainBaseForm::FormShow();
    // The load and the return to the last page belong to the first showing; a window shown again
    // keeps its page and its unsaved edits.
    if (!loaded_) {
        // Set before the load, so a load that fails is not started again by the next showing.
        loaded_ = true;
        paintListCells();
        runAction("TFrmOC_Settings.FormShow", [this] { RefreshSettings(); });
        // Gives the window a page in any case; the saved position, if it is still valid, then
        // replaces it.
        GoMenu(kGeneralGroup, -1);
        const MenuPosition saved = savedPosition;
        const int groups = int(groups_.size());
        // Replays the visits in their old order, so that showPage rebuilds the ways back. With
        // group 3, item 2, previous group 1, previous item 0 and item before 1, the pages shown
        // are 1/0, 3/1 and 3/2; afterwards one button leads to group 1 and the other to page 1 of
        // group 3.
        if (saved.group >= 0 && saved.group < groups) {
            if (saved.previousGroup >= 0 && saved.previousGroup < groups &&
                saved.previousItem < groups_[saved.previousGroup].item->childCount())
                GoMenu(saved.previousGroup, saved.previousItem);
            const int items = groups_[saved.group].item->childCount();
            // Shown just to be left again: this makes it the previous item of the next call.
            if (saved.itemBefore >= 0 && saved.itemBefore < items)
                GoMenu(saved.group, saved.itemBefore);
            if (saved.item < items) GoMenu(saved.group, saved.item);
        }
    }
}

// Runs when the texts of the program's language are set. The buttons get their captions
// separately, since the `changed` handlers pass on only the state and not the text.
void TFrmOC_Settings::SetTexts() {
    TMainBaseForm::SetTexts();
    actApplyData_->setText(qs(texts::rstrTuApply));
    actRefreshData_->setText(qs(texts::rstrTuCancel));
    findChild<QPushButton*>("btnApply")->setText(qs(texts::rstrTuApply));
    findChild<QPushButton*>("btnCancel")->setText(qs(texts::rstrTuCancel));
    ExcludeFromTranslation(sideBar_);
    // The edits and memos hold data; translating them would alter what is registered and stored.
    for (const auto& [key, control] : controls_)
        if (qobject_cast<QLineEdit*>(control) || qobject_cast<QPlainTextEdit*>(control))
            ExcludeFromTranslation(control);
}

void TFrmOC_Settings::FormClose() {
    TMainBaseForm::FormClose();
    // Nothing is saved if no page was ever shown, so an earlier position survives.
    if (currentGroup_ >= 0)
        savedPosition = {
            currentGroup_, groups_[currentGroup_].remembered, previousGroup_,
            previousGroup_ >= 0 ? groups_[previousGroup_].remembered : -1,
            previousItem_ ? groups_[currentGroup_].item->indexOfChild(previousItem_) : -1};
}

bool TFrmOC_Settings::FormCloseQuery() {
    if (!TMainBaseForm::FormCloseQuery()) return false;
    // Counts edits of the pages and of the options dialog together, as they share the registry.
    if (registry_.changedCount() == 0) return true;
    return Confirm(textbank::text(texts::rstr_SettingChangeButNotSave) + "\n" +
                   textbank::text(texts::rstr_CloseWithoutSaving));
}

// Callers get a reference in any case and need no test for null. A missing name is reported once
// per call, and then the parameter "STUB" or, failing that, the window's own stub_ answers.
core::TMyParam& TFrmOC_Settings::paramByName(const std::string& name) {
    if (params_)
        if (core::TMyParam* p = params_->FindParam(name)) return *p;
    core::showMessage(
        "TBaseProjectSettingsFrm.GetParamByName: parameter \"" + name + "\" not found", {},
        core::MessageKind::Notification);
    // The stand-in of a missing setting reads "0" and refuses every write.
    if (params_)
        if (core::TMyParam* stub = params_->FindParam("STUB")) return *stub;
    // Filled at the first use only: the read-only flag tells that it is done, and after that a
    // write would be refused anyway.
    if (!stub_.ReadOnly()) {
        stub_.SetValue(core::Variant(std::string("0")));
        stub_.SetReadOnlyAlways();
    }
    return stub_;
}

void TFrmOC_Settings::RefreshSettings() {
    // Every page shows what is stored now, whatever another window or workstation changed.
    params_->Refresh();
    // Reset before the rows are loaded; loading the manager's row decides it anew.
    managerChanged_ = false;
    // What is registered until loading ends is taken as the loaded state, against which later
    // edits are compared.
    registry_.setLoading(true);
    registry_.clear();
    // Ends the loading state on every way out. A row can throw, for example an issuer number that
    // is no number, and later edits would otherwise be taken for loaded values.
    struct Done {
        SettingsRegistry& r;
        ~Done() { r.setLoading(false); }
    } done{registry_};
    // The order of the table matters, because some rows look at boxes loaded before them:
    // "SEPARATE_INVOICE" at "USE_ABORTED_VAT", "USE_BUYER_CONTRACT" at the other buyer's box, a
    // signature name at its own box.
    for (const SettingRow& row : kRows) loadRow(row);
    refillList(changeTypes_);
    refillList(posGroups_);
    refillServices();
    refillForms();
    loadCommissionServices();
    refillSignatories();
    {
        // Comes after the rows because clearStoredSelect asks the box "COM_SETTINGS&StoreSelect",
        // which must show the stored state by then.
        db::Transaction clear(*GetSession());
        clearStoredSelect();
        clear.commit();
    }
    std::string caption =
        textbank::text(textbank::NamedText{"", texts::A, "", "Настройки", "Settings"});
    setWindowTitle(textbank::qs(
        caption + " (" + textbank::text(texts::rstr_OC) + ") (" +
        textbank::format(texts::rstr_fmt_DBVer, {paramByName("DB_VERSION").GetAsString()}) + ")"));
    KeepOwnCaption();
    // The load has set the switches without clicks, so the controls that depend on them are
    // brought into line here.
    applyAccessRights();
    updateActions();
}

// Brings one setting from params_ into its control and registers it. Also used by the Refresh
// button of the options dialog for its rows alone.
void TFrmOC_Settings::loadRow(const SettingRow& row) {
    if (row.kind == Kind::Password) {
        resetPassword();  // the stored password is never read into the page
        return;
    }
    core::TMyParam& p = paramByName(row.key);
    // Handled apart because the edit may show a different name than the one stored. Its box is
    // already loaded, as it stands earlier in kRows, and signatureClicked chooses the text by it.
    if (QCheckBox* box = signatureBoxOf(row.key)) {
        // The stored special name is what was loaded, whichever name the box shows.
        registry_.setParamValue(row.key, core::Variant(p.GetAsString()));
        // signatureClicked needs the row of the box, found here by the control's name.
        for (const SettingRow& boxRow : kRows)
            if (boxRow.control == box->objectName()) signatureClicked(boxRow);
        return;
    }
    QWidget* control = controls_[row.key];
    switch (row.kind) {
        // -1 is shown as an empty edit, and controlValue turns an empty edit into -1 again, so
        // "not set" survives a load and a save.
        case Kind::OptionalNumber:
            static_cast<QLineEdit*>(control)->setText(
                wholeNumberOf(p) == -1 ? QString() : textbank::qs(p.GetAsString()));
            break;
        case Kind::PayCondition:
            // Stored 1 is cashless (the first item); 0 and any other number cash.
            static_cast<QComboBox*>(control)->setCurrentIndex(wholeNumberOf(p) == 1 ? 0 : 1);
            break;
        // Shown as it is stored. The trailing slash is added in controlValue, so a stored
        // "reports" stays "reports" on the page and is registered as "reports/".
        case Kind::Folder:
            static_cast<QLineEdit*>(control)->setText(textbank::qs(p.GetAsString()));
            break;
        case Kind::Password:
            return;
        // The stored comma text is taken apart into one line per element, the reverse of what
        // controlValue does.
        case Kind::CommaMemo: {
            QStringList lines;
            for (const std::string& line : core::CommaTextToList(p.GetAsString()))
                lines << textbank::qs(line);
            static_cast<QPlainTextEdit*>(control)->setPlainText(lines.join('\n'));
            break;
        }
        // Stored 1 means unchecked. "USE_BUYER_CONTRACT" needs both conditions: with 1 stored but
        // the buyer's box off, the box is shown checked and 0 is registered.
        case Kind::InvertedCheck: {
            bool checked = !p.GetAsBoolean();
            // The client's contract is used unless the buyer is another firm with its own.
            if (std::string_view(row.key) == "USE_BUYER_CONTRACT")
                checked = !(p.GetAsBoolean() && checkedBox("FACT_SETTINGS&UseOtherClientForBuyer"));
            static_cast<QCheckBox*>(control)->setChecked(checked);
            break;
        }
        case Kind::Text:
        case Kind::ReadOnly:
        case Kind::IssuerNumber:
        case Kind::OwnerNumber:
        case Kind::DigitText:
            static_cast<QLineEdit*>(control)->setText(textbank::qs(p.GetAsString()));
            break;
        case Kind::SendMode:
            setSendMode(row, wholeNumberOf(p));
            break;
        case Kind::Date:
        case Kind::DayNumberDate: {
            auto* date = static_cast<widgets::TDateTimeSelector*>(control);
            // setDate would call the handler and register the date in the midst of the load. Moved
            // out, the handler is absent during the call and is put back right after.
            const std::function<void()> change = std::move(date->OnChange);
            date->setDate(row.kind == Kind::Date ? p.GetAsDateTime()
                                                 : dayNumberOf(p.GetAsString()));
            date->OnChange = change;
            break;
        }
        case Kind::ProxyText: {
            // The box is checked while a proxy is stored; it is no setting of its own.
            const QString text = textbank::qs(p.GetAsString());
            QCheckBox* box = proxyBoxOf(row);
            // The toggle handler would register the proxy while the edit still holds the previous
            // text. The edit itself is not blocked; its handler finds the box already right.
            QSignalBlocker quiet(box);
            box->setChecked(!text.trimmed().isEmpty());
            static_cast<QLineEdit*>(control)->setText(text);
            break;
        }
        case Kind::Memo:
        case Kind::TextMemo:
            static_cast<QPlainTextEdit*>(control)->setPlainText(textbank::qs(p.GetAsString()));
            break;
        // Where the stored flags contradict each other, "SEPARATE_INVOICE" at 1 and
        // "USE_ABORTED_VAT" at 0, the box is shown unchecked.
        case Kind::Check: {
            auto* check = static_cast<QCheckBox*>(control);
            // A separate document of cancelled VAT is off while cancelled VAT is not counted.
            const bool separate = std::string_view(row.key) == "SEPARATE_INVOICE";
            check->setChecked(separate && !checkedBox("USE_ABORTED_VAT") ? false
                                                                         : p.GetAsBoolean());
            // The contact person is looked up at each load, so a change in the firm's data reaches
            // the manager's edit.
            if (std::string_view(row.control) == "chkboxUseContaceFace") contactFaceClicked();
            break;
        }
        case Kind::Radio:
        case Kind::FlagRadio:
        case Kind::Bounded:
        case Kind::ExactFlagRadio:
        case Kind::ExportFormat: {
            // Three readings of the number: FlagRadio takes any true value as the second button,
            // ExactFlagRadio takes 1 alone, and the rest use the number as the index. A stored 2
            // therefore chooses the first button of an ExactFlagRadio.
            int index = row.kind == Kind::FlagRadio        ? (p.GetAsBoolean() ? 1 : 0)
                        : row.kind == Kind::ExactFlagRadio ? (wholeNumberOf(p) == 1 ? 1 : 0)
                                                           : int(wholeNumberOf(p));
            // Only a Bounded row falls back to its first button. In a Radio or ExportFormat row a
            // number without a button leaves none chosen, and controlValue then registers -1.
            if (row.kind == Kind::Bounded && (index < 0 || index >= int(row.items.size())))
                index = 0;
            const auto buttons = control->findChildren<QRadioButton*>();
            if (row.kind == Kind::ExportFormat) {
                // A format is offered when the installed Office reads it: both are Office Open
                // XML, which needs Office 2007 (12).
                const int office = officeVersion();
                // Below version 12 both buttons are disabled; the stored choice is still shown.
                for (QRadioButton* b : buttons) b->setEnabled(12 <= office);
            }
            // A group of exclusive radio buttons does not let its checked button be switched off
            // by code, so the exclusiveness is lifted for the moment. Otherwise the button of an
            // earlier load would stay on when the stored number has no button.
            for (QRadioButton* b : buttons) {
                b->setAutoExclusive(false);
                b->setChecked(false);
                b->setAutoExclusive(true);
            }
            // Sets off the handler of the button, which registers the choice.
            if (index >= 0 && index < buttons.size()) buttons[index]->setChecked(true);
            break;
        }
        // The spin box limits the number to its range: for "FACT_SETTINGS&Precision", from 2 to 8,
        // a stored 1 is shown and registered as 2. As this happens during the load it does not
        // count as an edit.
        case Kind::Spin:
            static_cast<QSpinBox*>(control)->setValue(int(wholeNumberOf(p)));
            break;
        case Kind::StopCount: {
            const std::int64_t count = wholeNumberOf(p);
            auto* stop = findChild<QCheckBox*>("chklnterval");
            {
                // The toggle handler would register the count before the spin box has its new
                // number.
                QSignalBlocker quiet(stop);
                stop->setChecked(count > 0);
            }
            // A stored -1 is raised to 1, the low end of the range, so that checking the box
            // starts from a usable count.
            static_cast<QSpinBox*>(control)->setValue(int(count));
            break;
        }
    }
    // Registered once more at the end, whatever the handlers did: a control whose value does not
    // change sends no signal, and after registry_.clear() such a setting would be missing from the
    // registry.
    if (std::string_view(row.key) == "MANAGER")
        // The undo of the manager's name follows whether it differs from the stored one.
        registry_.setParamValueNotify(row.key, controlValue(row), [this](const core::Variant& v) {
            managerChanged_ = v.toString() != paramByName("MANAGER").GetAsString();
        });
    else
        registry_.setParamValue(row.key, controlValue(row));
}

// The value the control holds, as the registry keeps it.
core::Variant TFrmOC_Settings::controlValue(const SettingRow& row) const {
    // Throws for a row without a control instead of adding an empty entry, which a constant method
    // could not do anyway.
    QWidget* control = controls_.at(row.key);
    switch (row.kind) {
        // An empty edit is -1. A text that is no number, which can get in by pasting, converts to
        // 0.
        case Kind::OptionalNumber: {
            const QString text = static_cast<QLineEdit*>(control)->text().trimmed();
            return core::Variant(std::int64_t(text.isEmpty() ? -1 : text.toLongLong()));
        }
        // The combo's data 0, cashless, gives 1, and data 1, cash, gives 0.
        case Kind::PayCondition:
            return core::Variant(
                std::int64_t(static_cast<QComboBox*>(control)->currentData().toInt() == 0 ? 1 : 0));
        case Kind::Folder: {
            // Spaces at both ends are dropped and a slash is added where it is missing: "/srv/out
            // " becomes "/srv/out/". An empty edit stays empty and does not turn into the root
            // folder.
            std::string folder = core::trim(static_cast<QLineEdit*>(control)->text().toStdString());
            if (!folder.empty() && folder.back() != '/') folder += '/';
            return core::Variant(folder);
        }
        case Kind::Password:
            return core::Variant(static_cast<QLineEdit*>(control)->text().toStdString());
        // An empty memo must give no lines at all; splitting an empty text would give one empty
        // line.
        case Kind::CommaMemo: {
            std::vector<std::string> lines;
            const QString text = static_cast<QPlainTextEdit*>(control)->toPlainText();
            if (!text.isEmpty())
                for (const QString& line : text.split('\n')) lines.push_back(line.toStdString());
            return core::Variant(core::ListToCommaText(lines));
        }
        case Kind::InvertedCheck:
            return core::Variant(
                std::int64_t(static_cast<QCheckBox*>(control)->isChecked() ? 0 : 1));
        // Read with the en-US format, so the result does not depend on the number format of the
        // workstation. A text that is no number throws, which stops the load.
        case Kind::IssuerNumber:
            return core::Variant(
                core::StrToFloat(static_cast<QLineEdit*>(control)->text().toStdString(),
                                 core::FormatSettings::enUS()));
        case Kind::Text:
        case Kind::ReadOnly:
        case Kind::OwnerNumber:
        case Kind::DigitText:
            return core::Variant(static_cast<QLineEdit*>(control)->text().toStdString());
        // The id from the property, not the name shown in the edit.
        case Kind::SendMode:
            return core::Variant(std::int64_t(control->property("sendModeId").toLongLong()));
        // Registered as a floating-point number; storedForm makes a date of it again for the
        // parameter.
        case Kind::Date:
            return core::Variant(
                static_cast<widgets::TDateTimeSelector*>(control)->Date().serial());
        // Always written as the day number, so a date that was stored as "01.02.2024" is in the
        // other form after its next save.
        case Kind::DayNumberDate:
            return core::Variant(std::to_string(
                static_cast<widgets::TDateTimeSelector*>(control)->Date().dayNumber()));
        // The text in the edit counts only while its box is checked, though it stays visible
        // there.
        case Kind::ProxyText:
            return core::Variant(proxyBoxOf(row)->isChecked()
                                     ? static_cast<QLineEdit*>(control)->text().toStdString()
                                     : std::string());
        case Kind::Memo:
        case Kind::TextMemo:
            return core::Variant(
                static_cast<QPlainTextEdit*>(control)->toPlainText().toStdString());
        case Kind::Check:
            return core::Variant(static_cast<QCheckBox*>(control)->isChecked());
        case Kind::Radio:
        case Kind::Bounded:
        case Kind::ExportFormat: {
            const auto buttons = control->findChildren<QRadioButton*>();
            for (int i = 0; i < buttons.size(); ++i)
                if (buttons[i]->isChecked()) return core::Variant(std::int64_t(i));
            // No button is chosen, which happens after a stored number that has none.
            return core::Variant(std::int64_t(-1));
        }
        // One flag for two buttons: true when the second is chosen.
        case Kind::FlagRadio:
        case Kind::ExactFlagRadio:
            return core::Variant(control->findChildren<QRadioButton*>().value(1)->isChecked());
        case Kind::Spin:
            return core::Variant(std::int64_t(static_cast<QSpinBox*>(control)->value()));
        case Kind::StopCount:
            return core::Variant(std::int64_t(findChild<QCheckBox*>("chklnterval")->isChecked()
                                                  ? static_cast<QSpinBox*>(control)->value()
                                                  : -1));
    }
    // Every kind returns from its own case; this line just ends the function for the language.
    return {};
}

// The value as it is stored: flags as 1 or 0, choices as the button's index.
core::Variant TFrmOC_Settings::storedForm(const SettingRow& row) const {
    // The registry holds the serial as a plain number; the parameter is given a date.
    if (row.kind == Kind::Date) return core::Variant(core::DateTime(controlValue(row).toDouble()));
    // The registry keeps these three kinds as true or false, the parameter as a number. The
    // remaining kinds already have the same form in both places.
    if (row.kind == Kind::FlagRadio || row.kind == Kind::ExactFlagRadio || row.kind == Kind::Check)
        return core::Variant(std::int64_t(controlValue(row).toBool() ? 1 : 0));
    return controlValue(row);
}

// Writes what changed and tells whether all of it was stored. The database comes first and as a
// whole; the workstation's settings follow only if that succeeded. They have no transaction, so
// after a failure among them the ones written before it stay, as do the database settings.
bool TFrmOC_Settings::ApplySettings() {
    // The destination is chosen by the storage name: the password is typed under a name without an
    // ampersand and still goes to the local ones.
    std::vector<const SettingRow*> database, local;
    for (const SettingRow& row : kRows)
        if (isWritten(row) && registry_.isParamChanged(row.key))
            (isLocalName(storageName(row)) ? local : database).push_back(&row);
    // The export format last: its conversion may fail after the other keys are written.
    std::stable_partition(local.begin(), local.end(),
                          [](const SettingRow* row) { return row->kind != Kind::ExportFormat; });
    // The lock is taken off before each write; the refresh at the end locks the parameters again.
    auto write = [this](const SettingRow& row) {
        core::TMyParam& p = paramByName(storageName(row));
        p.SetReadOnly(false);
        p.SetValue(storedForm(row));
    };
    // Every database setting in one transaction: all of them are stored or none.
    bool stored = runAction("TFrmOC_Settings.ApplySettings", [&] {
        db::Transaction apply(*GetSession());
        // Uses the box as it is being applied, in the same transaction as the settings, so the
        // marks are deleted only if the new settings are stored too.
        clearStoredSelect();
        for (const SettingRow* row : database) write(*row);
        // The lists and signatories are no rows of kRows and save themselves; they must do so
        // before the commit to share the fate of the settings.
        saveLists();
        saveCommissionServices();
        saveSignatories();
        apply.commit();
    });
    if (stored)
        stored = runAction("TFrmOC_Settings.ApplyLocal", [&] {
            for (const SettingRow* row : local)
                if (row->kind == Kind::ExportFormat)
                    writeExportFormat(*row);
                else
                    write(*row);
        });
    // The module reads every value again (a failed apply left the stored ones) and locks them.
    runAction("TFrmOC_Settings.RefreshParams", [this] { params_->Refresh(); });
    // The button's handler reloads the window on true; on false the edits remain registered as
    // changes.
    return stored;
}

// Without "Запоминать выбранные в отчет записи" no report keeps its chosen rows: every row mark
// the login stored is deleted, after a load and with an apply.
void TFrmOC_Settings::clearStoredSelect() {
    // While the box is checked the marks are kept. The function opens no transaction itself: the
    // load and the apply each call it inside their own.
    if (checkedBox("COM_SETTINGS&StoreSelect")) return;
    framework::schemaPackage(*this, "TEMP_SELECT_PACK")->execProc("CLEAR_ORDER_LINES_REPORT", {});
}

// The new format is stored before the report templates are converted to it; a conversion that
// is refused or fails puts the old format back (stored and shown).
void TFrmOC_Settings::writeExportFormat(const SettingRow& row) {
    // With No nothing is stored or converted and no error is raised, so the apply counts as
    // successful and the reload after it shows the old format again.
    if (!Confirm(textbank::text(texts::rstrConvertTemplate) + "\n" +
                 textbank::text(texts::rstr_cnf_ContinueOperation)))
        return;
    core::TMyParam& p = paramByName(row.key);
    // Read before the new value replaces it, as putBack has no other source for it.
    const std::int64_t old = wholeNumberOf(p);
    p.SetReadOnly(false);
    p.SetValue(storedForm(row));
    // From 0 to 1, for instance: 1 is stored, the conversion answers false, and putBack stores 0
    // and checks the first button. An old number without a button is stored again but not shown.
    auto putBack = [&] {
        p.SetValue(core::Variant(old));
        const auto buttons = controls_[row.key]->findChildren<QRadioButton*>();
        if (old >= 0 && old < buttons.size()) buttons[int(old)]->setChecked(true);
    };
    bool converted = false;
    // The exception goes on after the format is restored, so the apply is reported as failed. An
    // answer of false restores it too, but the apply still counts as successful.
    try {
        converted = convertTemplates();
    } catch (...) {
        putBack();
        throw;
    }
    if (!converted) putBack();
}

// Sets every action and the buttons that follow one from the present state and keeps nothing
// itself, so it can be called after any change and as often as needed.
void TFrmOC_Settings::updateActions() {
    const bool changed = registry_.changedCount() > 0;
    // The name can be taken back only where it could be typed: with the contact person in use the
    // edit is read-only and the undo stays off.
    if (actUnDoOfficeManager_)
        actUnDoOfficeManager_->setEnabled(
            managerChanged_ && !static_cast<QLineEdit*>(controls_["MANAGER"])->isReadOnly());
    // The lists register under names of their own and mark a pending change with the number 1;
    // they have no value that could be compared like a setting.
    auto pending = [this](const char* pseudo) {
        return registry_.getParamValue(pseudo).toInt64() == 1;
    };
    // One test stands for both lists, so the undo of posGroups_ must be created together with that
    // of changeTypes_.
    if (changeTypes_.undo) {
        changeTypes_.undo->setEnabled(pending(changeTypes_.pseudo));
        posGroups_.undo->setEnabled(pending(posGroups_.pseudo));
    }
    if (actEditService_) {
        actUnDoService_->setEnabled(pending("oqSERVICE"));
        // Editing needs the common right, an open list and at least one service in it.
        actEditService_->setEnabled(commonRight_ && services_->active() && !services_->isEmpty());
    }
    // The dialog's two buttons look at its own rows alone, while the window's Apply and Cancel
    // count these changes along with all others.
    if (emailOptions_) {
        bool options = false;
        for (const SettingRow& row : kRows)
            if (std::string_view(row.page) == "TFrmByEmailParams")
                options = options || registry_.isParamChanged(row.key);
        for (const char* name : {"ApplyBtn", "RefreshBtn"})
            emailOptions_->findChild<QPushButton*>(name)->setEnabled(options);
    }
    actApplyData_->setEnabled(changed);
    actRefreshData_->setEnabled(changed);
    // A signature name typed over the stored one, while it can be edited, can be taken back.
    for (const auto& [key, undo] : signatureUndo_) {
        auto* edit = static_cast<QLineEdit*>(controls_[key]);
        // The registration is tested before the loaded value is asked for, since this also runs
        // while the window is built and nothing has been loaded.
        undo->setEnabled(edit && !edit->isReadOnly() && edit->isEnabled() &&
                         registry_.isRegistered(key) &&
                         edit->text().toStdString() != registry_.loadedValue(key).toString());
        // The rights enable the whole box, its undo button too: the button follows the action.
        for (QObject* object : undo->associatedObjects())
            if (auto* button = qobject_cast<QWidget*>(object))
                button->setEnabled(undo->isEnabled());
    }
    // A group that is hidden, as the debug group may be, is no place to go back to, even if a
    // saved position named it.
    const bool back = previousGroup_ >= 0 && previousGroup_ != currentGroup_ &&
                      !groups_[previousGroup_].item->isHidden();
    actGoBackMenu_->setEnabled(back);
    // The hint names the group and behind an arrow the page that goBackGroup would open there,
    // which is the one remembered by the group.
    QString groupHint;
    if (back) {
        const Group& g = groups_[previousGroup_];
        groupHint = QString("Назад\n\"%1\"").arg(g.item->text(0));
        if (g.remembered >= 0 && g.remembered < g.item->childCount())
            groupHint += QString(" -> \"%1\"").arg(g.item->child(g.remembered)->text(0));
    }
    actGoBackMenu_->setToolTip(groupHint);
    // The same conditions that goBackItem tests, so the button is on only when a press has an
    // effect.
    const bool backItem = previousItem_ && !previousItem_->isHidden() && currentGroup_ >= 0 &&
                          previousItem_->parent() == groups_[currentGroup_].item;
    actGoBackSubMenu_->setEnabled(backItem);
    actGoBackSubMenu_->setToolTip(backItem ? QString("Назад\n\"%1\"").arg(previousItem_->text(0))
                                           : QString());
    // The debug switch and the way to its group stand on the strip while the group is shown.
    const bool debug = !groups_.empty() && !groups_.front().item->isHidden();
    if (QWidget* apply = controls_["DBG_SETTINGS&Appl"]) apply->setVisible(debug);
    // In the debug group itself, which has index 0, the button would lead nowhere and is hidden,
    // while the switch beside it stays visible.
    debugButton_->setVisible(debug && currentGroup_ != 0);
}

}  // namespace tuneup
