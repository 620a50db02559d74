#pragma once

// The library's one parameter data module: kept for the session and schema it was made for and
// made anew when a caller asks with another session or schema (the schema compared as exact
// text). Holders of an older module keep it until they release it.

#include "framework/IParamDM.h"

#include <string>

namespace pickerlib {

class ParamDMCache {
public:
    // A new reference to the module of the session and schema, made and cached when needed;
    // null when it could not be made (the error box was shown).
    framework::IParamDM* get(db::Session* session, const std::string& schema);
    // Gives up the cached module.
    void release();
    bool holds() const { return bool(module_); }

    // The library's cache, released when the library is unloaded.
    static ParamDMCache& instance();

private:
    framework::InterfacePtr<framework::IParamDM> module_;
    db::Session* session_ = nullptr;
    std::string schema_;
};

}  // namespace pickerlib
