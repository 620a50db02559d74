#pragma once

#include "framework/ListWindow.h"

#include "core/Variant.h"

namespace demo {

// The cards of the stand-in schema in a list whose rows the user marks (space, a click on the
// mark column, or "mark all" / "unmark all" / "invert"); the server keeps the marks per user,
// service and list, so they are there again when the window is opened anew. Its three rights
// switch the buttons that add a card, block or unblock the current one and delete it; each
// change is written through the list's query and committed as one operation. Its two reports
// list every card or the marked ones.
class DemoCardsForm : public framework::ListWindow {
public:
    explicit DemoCardsForm(const framework::FormArgs& args);

    void cardListReport(framework::ReportRequest& request);
    void markedCardsReport(framework::ReportRequest& request);

private:
    void addCard();
    void toggleBlock();
    void deleteCard();
    // Reads the list again and puts the cursor on the card `id`.
    void showCard(const core::Variant& id);
};

// The clients of the stand-in schema: a list without rights.
class DemoClientsForm : public framework::ListWindow {
public:
    explicit DemoClientsForm(const framework::FormArgs& args);
};

}  // namespace demo
