#pragma once

#include "reportengine/reportengine_export.h"

#include "core/Error.h"

#include <exception>
#include <string>

namespace reportengine {

// The engine's exceptions carry only a message, the text the user sees. The class name
// matters: a failure under the progress window is reported as "<class name>. <message>".
class REPORTENGINE_EXPORT EEXLReportError : public core::Error {
public:
    explicit EEXLReportError(const std::string& message);
    ~EEXLReportError() override;
};

// A cell's mark-up cannot be parsed.
class REPORTENGINE_EXPORT EEXLReportFieldParserError : public EEXLReportError {
public:
    using EEXLReportError::EEXLReportError;
};

// The bands and the template sheet do not fit together.
class REPORTENGINE_EXPORT EEXLReportTemplParserError : public EEXLReportError {
public:
    using EEXLReportError::EEXLReportError;
};

// The row planner met a band it cannot place.
class REPORTENGINE_EXPORT EEXLReportCopyManagerError : public EEXLReportError {
public:
    using EEXLReportError::EEXLReportError;
};

// The name under which an exception is reported: the unqualified C++ type name
// ("EEXLReportFieldParserError", "Error", "bad_alloc").
REPORTENGINE_EXPORT std::string exceptionClassName(const std::exception& e);

// The user-facing text of any exception (core::Error's user message, else what()).
REPORTENGINE_EXPORT std::string exceptionMessage(const std::exception& e);

}  // namespace reportengine
