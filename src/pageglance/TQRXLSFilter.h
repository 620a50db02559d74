#pragma once

#include "pages/ExportFilter.h"

#include <optional>

namespace core {
struct FormatSettings;
}

namespace pageglance {

// A workbook of one sheet in binary records (BOF, CODEPAGE, DIMENSIONS, one INTEGER, NUMBER or
// LABEL record per text of the grid, EOF). Each page's grid goes below the previous page's.
class TQRXLSFilter : public pages::GridExportFilter {
public:
    // `fs` gives the decimal separator numbers are read with; system() when null.
    explicit TQRXLSFilter(std::string fileName, const core::FormatSettings* fs = nullptr);

    // The cell record of one text, row and column from 0: INTEGER, NUMBER or LABEL, as the text
    // reads; empty for an empty text.
    std::string cellRecord(std::uint16_t row, const std::string& text, std::uint16_t column) const;
    static std::string recordHeader(std::uint16_t type, std::uint16_t length);

protected:
    void streamCreated() override;
    void storePage() override;
    void closingStream() override;

private:
    const core::FormatSettings& fs_;
};

// A whole 32-bit integer as the workbook filter reads one: optional leading blanks, an optional
// sign, then decimal digits or "$" and hexadecimal digits.
std::optional<std::int32_t> readInteger(const std::string& text);

}  // namespace pageglance
