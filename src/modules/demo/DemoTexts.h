/*
 * Holds the captions, questions and document names of the module as compile-time constants, each
 * with a Russian and an English wording. Every entry repeats its own constant's name as its first
 * member, then gives the kind, a format signature and the two texts. The forms pass these
 * constants by address into column lists and caption tables. Being inline, each has one address
 * across the program, and it lives as long as the program does.
 */
#pragma once

#include "textbank/NamedText.h"

// The demonstration module's own texts, shown with textbank::text / textbank::format like every
// text of the catalogue.
namespace demo::texts {

using textbank::NamedText;
using textbank::TextKind;

// The first member must match the constant's name; when renaming a text, change both.
inline constexpr NamedText rstrDemoCards{"rstrDemoCards", TextKind::Application, "", "Карты", "Cards"};
// Both the report window and the settings window use this as the hint of their client list, so a
// new wording shows in both.
inline constexpr NamedText rstrDemoClients{"rstrDemoClients", TextKind::Application, "", "Клиенты",
                                           "Clients"};
inline constexpr NamedText rstrDemoAdd{"rstrDemoAdd", TextKind::Application, "", "Добавить", "Add"};
// One caption serves both directions of the action; the questions below are separate for each.
inline constexpr NamedText rstrDemoBlock{"rstrDemoBlock", TextKind::Application, "",
                                         "Блокировать / разблокировать", "Block / unblock"};
inline constexpr NamedText rstrDemoDelete{"rstrDemoDelete", TextKind::Application, "", "Удалить",
                                          "Delete"};
// The "s" goes with the single %s in the texts: with card 4000 the English question reads "Block
// card 4000?". Both languages must keep exactly one %s, or formatting would fit one language and
// not the other.
inline constexpr NamedText rstr_fmtcnf_DemoBlockCard{"rstr_fmtcnf_DemoBlockCard",
                                                     TextKind::Application, "s",
                                                     "Заблокировать карту %s?", "Block card %s?"};
// The opposite question to the one above, with the same single string argument.
inline constexpr NamedText rstr_fmtcnf_DemoUnblockCard{"rstr_fmtcnf_DemoUnblockCard",
                                                       TextKind::Application, "s",
                                                       "Разблокировать карту %s?", "Unblock card %s?"};
// Also takes one string; a second placeholder would need the signature and the callers changed
// too.
inline constexpr NamedText rstr_fmtcnf_DemoDeleteCard{"rstr_fmtcnf_DemoDeleteCard",
                                                      TextKind::Application, "s",
                                                      "Удалить карту %s?", "Delete card %s?"};

// The module's report list spells out the same words for the card list report in its own literals,
// so a new wording has to be made in both places.
inline constexpr NamedText rstrDemoCardList{"rstrDemoCardList", TextKind::Application, "",
                                            "Список карт", "List of cards"};
// Like the card list, this repeats a report name written out in the module's report list.
inline constexpr NamedText rstrDemoMarkedCards{"rstrDemoMarkedCards", TextKind::Application, "",
                                               "Отмеченные карты", "Marked cards"};

// Shorter than the name of the report service in the module's list, which also has the word for
// demonstration in front.
inline constexpr NamedText rstrDemoClientReports{"rstrDemoClientReports", TextKind::Application, "",
                                                 "Отчеты по клиентам", "Client reports"};
// Labels the title edit on pages 1 to 3 of the report window; the cards report's page has none.
inline constexpr NamedText rstrDemoReportTitle{"rstrDemoReportTitle", TextKind::Application, "",
                                               "Заголовок отчета", "Report title"};

// Caption of the folder panel in the settings window, written there by SetTexts.
inline constexpr NamedText rstrDemoReportFolder{"rstrDemoReportFolder", TextKind::Application, "",
                                                "Папка отчетов", "Report folder"};

// Column titles of the grids, by field name.
inline constexpr NamedText rstrDemoColId{"rstrDemoColId", TextKind::Application, "", "Код", "Id"};
// The caption says what the column shows; the field itself is named where a grid lists its
// columns, as in {"NAME", &texts::rstrDemoColName}.
inline constexpr NamedText rstrDemoColCardNumber{"rstrDemoColCardNumber", TextKind::Application, "",
                                                 "Номер карты", "Card number"};
inline constexpr NamedText rstrDemoColState{"rstrDemoColState", TextKind::Application, "",
                                            "Состояние", "State"};
inline constexpr NamedText rstrDemoColIssued{"rstrDemoColIssued", TextKind::Application, "",
                                             "Дата выдачи", "Issued"};
// Title of the NAME column in the client grids of both the report and the settings window.
inline constexpr NamedText rstrDemoColName{"rstrDemoColName", TextKind::Application, "",
                                           "Наименование", "Name"};
// The Russian text is the customary abbreviation, while the English one spells out the meaning;
// the column is the INN field.
inline constexpr NamedText rstrDemoColInn{"rstrDemoColInn", TextKind::Application, "", "ИНН",
                                          "Taxpayer id"};
inline constexpr NamedText rstrDemoColPhone{"rstrDemoColPhone", TextKind::Application, "",
                                            "Телефон", "Phone"};
// Despite its place among the column titles, this also labels the overdraft edit in the settings
// window, so the wording must suit a form field as well.
inline constexpr NamedText rstrDemoColOverdraft{"rstrDemoColOverdraft", TextKind::Application, "",
                                                "Овердрафт", "Overdraft"};

// The document library's page: its controls and the fourteen documents in the order of the
// library's exports.
inline constexpr NamedText rstrDemoDocuments{"rstrDemoDocuments", TextKind::Application, "",
                                             "Документы", "Documents"};
// The singular, for one document; the plural above names the whole set.
inline constexpr NamedText rstrDemoDocument{"rstrDemoDocument", TextKind::Application, "",
                                            "Документ", "Document"};
inline constexpr NamedText rstrDemoBuildDocument{"rstrDemoBuildDocument", TextKind::Application, "",
                                                 "Построить документ", "Build the document"};
// First of the fourteen. Three more documents below begin with the same Russian words, so the part
// that follows them is what tells the entries apart.
inline constexpr NamedText rstrDemoDocFactura{"rstrDemoDocFactura", TextKind::Application, "",
                                              "Счет-фактура", "VAT invoice"};
// The English term returns in the plural in the register further down; keep the two in step.
inline constexpr NamedText rstrDemoDocNakladn{"rstrDemoDocNakladn", TextKind::Application, "",
                                              "Товарная накладная", "Consignment note"};
inline constexpr NamedText rstrDemoDocKazakh{"rstrDemoDocKazakh", TextKind::Application, "",
                                             "Счет-фактура (Казахстан)", "Kazakh invoice"};
// An invoice for an advance already belongs to the invoices here; the prepayment bill below is a
// different document, so the two wordings should stay distinct.
inline constexpr NamedText rstrDemoDocPrepayment{"rstrDemoDocPrepayment", TextKind::Application, "",
                                                 "Счет-фактура на аванс",
                                                 "Advance-payment invoice"};
// The Russian name calls this a tax waybill and the English one an invoice, so the two texts are
// not word-for-word translations.
inline constexpr NamedText rstrDemoDocUkr{"rstrDemoDocUkr", TextKind::Application, "",
                                          "Налоговая накладная (Украина)", "Ukrainian invoice"};
inline constexpr NamedText rstrDemoDocAccount{"rstrDemoDocAccount", TextKind::Application, "",
                                              "Счет на предоплату", "Prepayment bill"};
inline constexpr NamedText rstrDemoDocAgent{"rstrDemoDocAgent", TextKind::Application, "",
                                            "Отчет агента", "Agent report"};
inline constexpr NamedText rstrDemoDocSaleBook{"rstrDemoDocSaleBook", TextKind::Application, "",
                                               "Книга продаж", "Sales book"};
// A list of consignment notes, not a note itself; the English text says "Register" to keep it
// apart from the single document.
inline constexpr NamedText rstrDemoDocInvoiceList{"rstrDemoDocInvoiceList", TextKind::Application,
                                                  "", "Реестр накладных",
                                                  "Register of consignment notes"};
inline constexpr NamedText rstrDemoDocZarn{"rstrDemoDocZarn", TextKind::Application, "",
                                           "Ведомость выдачи", "Issue statement"};
// In a list this stands next to the second act, and the bare name means the first.
inline constexpr NamedText rstrDemoDocAcceptance{"rstrDemoDocAcceptance", TextKind::Application, "",
                                                 "Акт приемки", "Act of acceptance"};
// Only the added word for "second" separates this from the entry above, so it must survive in both
// languages.
inline constexpr NamedText rstrDemoDocAcceptance2{"rstrDemoDocAcceptance2", TextKind::Application,
                                                  "", "Акт приемки (второй)",
                                                  "Second act of acceptance"};
inline constexpr NamedText rstrDemoDocActSale{"rstrDemoDocActSale", TextKind::Application, "",
                                              "Акт реализации", "Act of sale"};
// Last of the fourteen. A further document belongs after it, so that the positions of the earlier
// ones do not shift.
inline constexpr NamedText rstrDemoDocCommission{"rstrDemoDocCommission", TextKind::Application, "",
                                                 "Счет-фактура комиссионера", "Commission invoice"};

}  // namespace demo::texts
