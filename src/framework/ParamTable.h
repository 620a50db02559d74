#pragma once

// Parameter pages as data: each page of a report window is a list of controls (kind, object
// name, caption in both languages, default, limit, items), which framework::ParamControls makes
// and finds by name. A module writes its pages with the builders below:
//
//   const std::vector<framework::ParamPage> pages = {
//       {1, {}, {param::check("CB_Detail", {"Показывать транзакции", "Transactions shown"}, true),
//                param::choice("rgSort", {"Сортировка", "Sort"}, {{"По номеру", "By number"}})}}};

#include "framework/ModuleContext.h"
#include "framework/framework_export.h"

#include <string>
#include <vector>

namespace framework {

struct ParamControl {
    enum class Kind {
        Check,   // a check box; value 1: checked
        Choice,  // radio buttons in a group box; value: the item chosen
        Combo,   // a drop-down list of the items; value: the item chosen
        Text,    // a one-line edit of at most `limit` characters (0: any)
        Memo,    // a text of several lines of at most `limit` characters (0: any)
        Number,  // a whole number from 0 to `limit`; value: the default
        Float,   // a number with `decimals` decimals from 0 to `limit`; value: the default
        Date,    // a date (and time) selector shown in `format`
        Period,  // a period selector
        Picker,  // a read-only text with a choose and a delete button; `picker` says what it picks
        Label,   // a text
        Button,  // a push button
        Group,   // a group box holding the controls up to the next End
        End
    };
    Kind kind;
    const char* name;
    Caption caption;
    int value = 0;
    std::vector<Caption> items = {};  // Choice, Combo
    int limit = 0;
    const char* rememberAs = nullptr;  // Text: the form setting that keeps it between sessions
    int picker = 0;                    // Picker: the module's kind of picker
    int decimals = 0;                  // Float
    const char* format = nullptr;      // Date: the display format (default "dd.MM.yyyy")
};

struct ParamPage {
    int number;
    Caption caption;  // the page's group box; empty: the report's caption
    std::vector<ParamControl> controls;
};

namespace param {

FRAMEWORK_EXPORT ParamControl check(const char* name, Caption caption, bool checked = false);
FRAMEWORK_EXPORT ParamControl choice(const char* name, Caption caption, std::vector<Caption> items,
                                     int chosen = 0);
FRAMEWORK_EXPORT ParamControl combo(const char* name, Caption caption, std::vector<Caption> items,
                                    int chosen = 0);
FRAMEWORK_EXPORT ParamControl text(const char* name, Caption caption, int limit = 0,
                                   const char* rememberAs = nullptr);
FRAMEWORK_EXPORT ParamControl memo(const char* name, Caption caption, int limit = 0);
FRAMEWORK_EXPORT ParamControl number(const char* name, Caption caption, int maximum, int value = 0);
FRAMEWORK_EXPORT ParamControl decimal(const char* name, Caption caption, int maximum, int decimals,
                                      int value = 0);
FRAMEWORK_EXPORT ParamControl date(const char* name, Caption caption, const char* format = nullptr);
FRAMEWORK_EXPORT ParamControl period(const char* name, Caption caption);
FRAMEWORK_EXPORT ParamControl picker(const char* name, Caption caption, int kind);
FRAMEWORK_EXPORT ParamControl label(const char* name, Caption caption);
FRAMEWORK_EXPORT ParamControl button(const char* name, Caption caption);
FRAMEWORK_EXPORT ParamControl group(const char* name, Caption caption);
FRAMEWORK_EXPORT ParamControl end();

}  // namespace param

}  // namespace framework
