#pragma once

#include "reportengine/reportengine_export.h"

#include "core/Error.h"

#include <exception>
#include <string>

namespace reportengine {

// The engine's exceptions. They carry only a message, which is the text the user sees; the
// class name matters because a failure under the progress window is reported as
// "<class name>. <message>".
class REPORTENGINE_EXPORT EEXLReportError : public core::Error {
public:
    explicit EEXLReportError(const std::string& message,
                             core::ErrorCategory category = core::ErrorCategory::Format);
    virtual const char* className() const noexcept { return "EEXLReportError"; }
};

// A cell's mark-up cannot be parsed.
class REPORTENGINE_EXPORT EEXLReportFieldParserError : public EEXLReportError {
public:
    using EEXLReportError::EEXLReportError;
    const char* className() const noexcept override { return "EEXLReportFieldParserError"; }
};

// The bands and the template sheet do not fit together.
class REPORTENGINE_EXPORT EEXLReportTemplParserError : public EEXLReportError {
public:
    using EEXLReportError::EEXLReportError;
    const char* className() const noexcept override { return "EEXLReportTemplParserError"; }
};

// The row planner met a band it cannot place.
class REPORTENGINE_EXPORT EEXLReportCopyManagerError : public EEXLReportError {
public:
    using EEXLReportError::EEXLReportError;
    const char* className() const noexcept override { return "EEXLReportCopyManagerError"; }
};

// The name under which an exception is reported: the engine's own class names, otherwise the
// unqualified C++ type name ("Error", "bad_alloc").
REPORTENGINE_EXPORT std::string exceptionClassName(const std::exception& e);

// The user-facing text of any exception (core::Error's user message, else what()).
REPORTENGINE_EXPORT std::string exceptionMessage(const std::exception& e);

}  // namespace reportengine
