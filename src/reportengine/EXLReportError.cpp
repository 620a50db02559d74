/*
 * Turns an exception into the two texts used to report it: its class name without namespaces, and
 * its message, taken from the error's own user text when it has one.
 */
#include "reportengine/EXLReportError.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace reportengine {

EEXLReportError::EEXLReportError(const std::string& message)
    : core::Error(core::ErrorCategory::Input, message) {}

// Out of line, so the vtable lives in this library alone.
EEXLReportError::~EEXLReportError() = default;

std::string exceptionClassName(const std::exception& e) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), std::free);
    // Demangling can fail, and then the raw typeid name stands in.
    std::string name = status == 0 && demangled ? demangled.get() : typeid(e).name();
    const auto colon = name.rfind("::");
    // From "reportengine::EEXLReportError" the part after the last "::" stays.
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::string exceptionMessage(const std::exception& e) {
    if (auto* error = dynamic_cast<const core::Error*>(&e))
        return error->userMessage();
    return e.what();
}

}  // namespace reportengine
