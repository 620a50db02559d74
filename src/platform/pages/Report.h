#pragma once

#include "pages/PreparedReport.h"
#include "pages/pages_export.h"

#include <memory>
#include <string>

class QPrinter;

namespace pages {

// What the printer is asked to do: pages `firstPage`..`lastPage` (counted from 1; 0 and 0 mean
// the whole report), `copies` times, on the printer named (empty: the default printer).
struct PrintSettings {
    int firstPage = 0;
    int lastPage = 0;
    int copies = 1;
    std::string printerName;
};

// A report that can be previewed: its title, zoom, and its prepared pages once it has been
// prepared (the "printer" of the report). A report made from a page file has no data set and
// prints its prepared pages; a banded report over a data set prints by running again.
class PAGES_EXPORT Report {
public:
    virtual ~Report();

    std::string title;
    int zoom = 100;  // per cent

    // Null until prepared (or given pages).
    PreparedReport* printer() const { return printer_.get(); }
    void setPrinter(std::unique_ptr<PreparedReport> printer) { printer_ = std::move(printer); }
    // Replaces the prepared pages by a fresh run. The base class makes an empty report.
    virtual void prepare();
    virtual bool hasDataSet() const { return false; }
    // With a data set the report runs again before it prints.
    virtual void print(QPrinter& printer, const PrintSettings& settings);

    PrintSettings printSettings;

protected:
    std::unique_ptr<PreparedReport> printer_;
};

}  // namespace pages
