/*
 * Hands out one shared parameter module, replacing it when the session or schema differs and
 * making it only on demand.
 */
#include "pickerlib/ParamDMCache.h"

#include "pickerlib/TOC_ParamsDM.h"

namespace pickerlib {

framework::IParamDM* ParamDMCache::get(db::Session* session, const std::string& schema) {
    if (module_ && (session_ != session || schema_ != schema)) release();
    if (!module_) {
        framework::IParamDM* made = nullptr;
        if (!GetIntParamDM([&] { return new TOC_ParamsDM(session, schema); }, &made))
            return nullptr;
        *module_.put() = made;
        // Recorded only after success, so a failed attempt leaves the cache empty and the next
        // call tries again.
        session_ = session;
        schema_ = schema;
    }
    // This reference is the caller's to release; the cache keeps its own.
    module_->AddRef();
    return module_.get();
}

void ParamDMCache::release() {
    module_.reset();
    session_ = nullptr;
    schema_.clear();
}

ParamDMCache& ParamDMCache::instance() {
    static ParamDMCache cache;
    return cache;
}

}  // namespace pickerlib
