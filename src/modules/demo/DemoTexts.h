#pragma once

#include "textbank/NamedText.h"

// The demonstration module's own texts, shown with textbank::text / textbank::format like every
// text of the catalogue.
namespace demo::texts {

using textbank::NamedText;
using textbank::TextKind;

inline constexpr NamedText rstrDemoCards{"rstrDemoCards", TextKind::Application, "", "Карты", "Cards"};
inline constexpr NamedText rstrDemoClients{"rstrDemoClients", TextKind::Application, "", "Клиенты",
                                           "Clients"};
inline constexpr NamedText rstrDemoAdd{"rstrDemoAdd", TextKind::Application, "", "Добавить", "Add"};
inline constexpr NamedText rstrDemoBlock{"rstrDemoBlock", TextKind::Application, "",
                                         "Блокировать / разблокировать", "Block / unblock"};
inline constexpr NamedText rstrDemoDelete{"rstrDemoDelete", TextKind::Application, "", "Удалить",
                                          "Delete"};
inline constexpr NamedText rstr_fmtcnf_DemoBlockCard{"rstr_fmtcnf_DemoBlockCard",
                                                     TextKind::Application, "s",
                                                     "Заблокировать карту %s?", "Block card %s?"};
inline constexpr NamedText rstr_fmtcnf_DemoUnblockCard{"rstr_fmtcnf_DemoUnblockCard",
                                                       TextKind::Application, "s",
                                                       "Разблокировать карту %s?", "Unblock card %s?"};
inline constexpr NamedText rstr_fmtcnf_DemoDeleteCard{"rstr_fmtcnf_DemoDeleteCard",
                                                      TextKind::Application, "s",
                                                      "Удалить карту %s?", "Delete card %s?"};

inline constexpr NamedText rstrDemoCardList{"rstrDemoCardList", TextKind::Application, "",
                                            "Список карт", "List of cards"};
inline constexpr NamedText rstrDemoMarkedCards{"rstrDemoMarkedCards", TextKind::Application, "",
                                               "Отмеченные карты", "Marked cards"};

inline constexpr NamedText rstrDemoClientReports{"rstrDemoClientReports", TextKind::Application, "",
                                                 "Отчеты по клиентам", "Client reports"};
inline constexpr NamedText rstrDemoReportTitle{"rstrDemoReportTitle", TextKind::Application, "",
                                               "Заголовок отчета", "Report title"};

inline constexpr NamedText rstrDemoReportFolder{"rstrDemoReportFolder", TextKind::Application, "",
                                                "Папка отчетов", "Report folder"};

// Column titles of the grids, by field name.
inline constexpr NamedText rstrDemoColId{"rstrDemoColId", TextKind::Application, "", "Код", "Id"};
inline constexpr NamedText rstrDemoColCardNumber{"rstrDemoColCardNumber", TextKind::Application, "",
                                                 "Номер карты", "Card number"};
inline constexpr NamedText rstrDemoColState{"rstrDemoColState", TextKind::Application, "",
                                            "Состояние", "State"};
inline constexpr NamedText rstrDemoColIssued{"rstrDemoColIssued", TextKind::Application, "",
                                             "Дата выдачи", "Issued"};
inline constexpr NamedText rstrDemoColName{"rstrDemoColName", TextKind::Application, "",
                                           "Наименование", "Name"};
inline constexpr NamedText rstrDemoColInn{"rstrDemoColInn", TextKind::Application, "", "ИНН",
                                          "Taxpayer id"};
inline constexpr NamedText rstrDemoColPhone{"rstrDemoColPhone", TextKind::Application, "",
                                            "Телефон", "Phone"};
inline constexpr NamedText rstrDemoColOverdraft{"rstrDemoColOverdraft", TextKind::Application, "",
                                                "Овердрафт", "Overdraft"};

}  // namespace demo::texts
