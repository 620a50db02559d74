#pragma once

#include "core/core_export.h"

#include <stdexcept>
#include <string>

namespace core {

// What kind of failure an error is; boundaries decide from it how to report.
enum class ErrorCategory {
    Internal,   // a broken precondition: a programming error
    Input,      // the user's or a file's input is not acceptable
    Database,   // the database refused or failed
    File,       // a file could not be read or written
    Format,     // a file or text is not in the expected format
    External,   // another program, library or peer failed
    UserBreak,  // the user cancelled a long operation: not reported as an error
};

// The one exception type of the system. It carries a message for the user and a technical
// detail for the log (SQL text, parameters, file offsets ...), which is never shown.
//
//   throw core::Error(core::ErrorCategory::File, "Cannot open the report template",
//                     "open(/opt/x/ComReport.xlsx): No such file");
class CORE_EXPORT Error : public std::runtime_error {
public:
    Error(ErrorCategory category, std::string userMessage, std::string detail = {});
    // Out of line, so the vtable lives in this library alone and a module that throws an Error
    // does not keep a copy of it that would pin the module in memory.
    ~Error() override;

    ErrorCategory category() const noexcept { return category_; }
    const std::string& userMessage() const noexcept { return userMessage_; }
    const std::string& detail() const noexcept { return detail_; }

    // Adds context as the error travels up ("while opening query Q_CLIENTS").
    void addContext(const std::string& context);

private:
    ErrorCategory category_;
    std::string userMessage_;
    std::string detail_;
};

// A programming error. Its message begins with the class and operation, as
// "TBaseForm.GetShema: no session".
class CORE_EXPORT InternalError : public Error {
public:
    InternalError(const std::string& classAndOperation, const std::string& message);
    ~InternalError() override;
};

// The user cancelled a long operation. Forms recognise it and say nothing.
class CORE_EXPORT UserBreak : public Error {
public:
    UserBreak();                             // the message "user break"
    explicit UserBreak(std::string message);  // a user break with a message of its own
    ~UserBreak() override;
};

// True for a UserBreak, and for any exception whose message is "user break" in any letter
// case (as raised by code that knows no better type).
CORE_EXPORT bool isUserBreak(const std::exception& e) noexcept;

}  // namespace core
