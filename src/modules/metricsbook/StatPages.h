#pragma once

#include "textbank/NamedText.h"

#include <vector>

class QGroupBox;
class QWidget;

// The parameter pages of the statistical reports as a table: per report the controls of its
// page, each named as the window's code and the tests find it, captioned from the catalogue.
namespace metricsbook {

enum class ControlKind {
    Check,     // a check box; `initial` 1 ticks it
    Radios,    // a group of radio buttons <name>Item<n>; `initial` the chosen item
    Panel,     // an edit panel with a picker (and a delete button with `canDelete`)
    DateTime,  // a date and time selector
    Date,      // a date selector
    Period,    // a period of two date and time selectors
    Number,    // a number edit up to `maximum` with `decimals`; `initial` its value
    Spin,      // whole numbers 1 to `maximum`; `initial` its value
    Combo,     // a drop-down list of `items`; `initial` the chosen item
    Text,      // a line of text
    Label,     // a caption alone
};

struct ControlSpec {
    ControlKind kind;
    const char* name;
    textbank::NamedText caption;
    std::vector<textbank::NamedText> items = {};
    double initial = 0;
    double maximum = 0;
    int decimals = 0;
    bool canDelete = true;
};

struct PageSpec {
    int report;
    std::vector<ControlSpec> controls;
};

const std::vector<PageSpec>& statPages();

// Lays the page's controls into the report's parameter box.
void buildPage(QGroupBox& box, const PageSpec& page);

}  // namespace metricsbook
