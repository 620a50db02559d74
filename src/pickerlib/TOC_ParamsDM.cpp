/*
 * Supplies the parameter values of the module from the PARAM_PACK package and from Settings.ini.
 * DeclareParams adds the server and the workstation tables after the inherited groups, and the
 * table entries call back into the read and save operations here. Firm values come from the cursor
 * row kept in infEmitent_, which OpenInfEmitent must fill before ReadIssuerParam runs; most other
 * database values are fetched by name through the package. Mail and server values are written
 * through setParam.
 */
#include "pickerlib/TOC_ParamsDM.h"

#include "core/Error.h"
#include "core/MessageService.h"
#include "core/TextUtils.h"
#include "db/Package.h"
#include "db/Session.h"
#include "settings/SettingParameters.h"
#include "textbank/ComLanguages.h"
#include "textbank/PickerResources.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>

namespace pickerlib {
namespace {

#include "pickerlib/OcParamTables.inc"

using T = core::TMyParamType;

// The issuer's firm whose values may never be written through the module.
constexpr const char* kReadOnlyForGood[] = {"EMITENT_ID", "FILIAL_ID", "FIRM_ID",  "FIRM_NAME",
                                            "FIRM_INN",   "FIRM_OKPO", "FIRM_KPP", "FIRM_ADDRESS"};

// The module belongs in Pickerlib.so, whose cache every caller shares: a copy built into another
// file says so (once, with that file's name as the caption) and goes on.
void checkParamsDMHost() {
    // One check per process, however many modules are made. A normal return counts as done, so a
    // failed dladdr is not tried again.
    static std::once_flag once;
    std::call_once(once, [] {
        Dl_info info{};
        // Looks up the file that contains this very function, which tells which binary the copy
        // was linked into. If that can't be found, nothing is reported.
        if (!dladdr(reinterpret_cast<void*>(&checkParamsDMHost), &info) || !info.dli_fname) return;
        const std::string file = info.dli_fname;
        if (core::sameText(std::filesystem::path(file).filename().string(), "Pickerlib.so")) return;
        core::showMessage(textbank::text(textbank::rstrParamsDMHost), file,
                          core::MessageKind::Error);
    });
}

}  // namespace

// A friend of TOC_ParamsDM, so it calls the private operations directly. The downcasts hold
// because DeclareParams of that class hands these routines out.
struct OcRoutines {
    static ExtractRoutine readServer() {
        return [](TBase_ParamsDM& dm, T type, const std::string& name, core::Variant& value) {
            static_cast<TOC_ParamsDM&>(dm).ReadServerParam(type, name, value);
        };
    }
    static SaveRoutine saveServer() {
        return [](TBase_ParamsDM& dm, const core::TMyParam& param, const core::Variant& value) {
            static_cast<TOC_ParamsDM&>(dm).SaveServerParam(param, value);
        };
    }
    static void openInfEmitent(TBase_ParamsDM& dm) {
        static_cast<TOC_ParamsDM&>(dm).OpenInfEmitent();
    }
};

// The schema is passed to the base as a copy because the body still needs it for the package name,
// whereas `local` is moved on.
TOC_ParamsDM::TOC_ParamsDM(db::Session* session, std::string schema,
                           std::shared_ptr<settings::LocalSettings> local)
    : TBase_ParamsDMOfVintrProject(session, schema, std::move(local)),
      paramPack_(std::make_unique<db::Package>(session, nullptr, "ParamPack", "XXX.PARAM_PACK")) {
    checkParamsDMHost();
    db::setShemaComponent(*paramPack_, schema);
}

// Defined here, where db::Package is complete; the header only declares it, and unique_ptr needs
// the full type to delete it.
TOC_ParamsDM::~TOC_ParamsDM() = default;

std::vector<DeclaredName> TOC_ParamsDM::serverSettings() {
    return {std::begin(kServerSettings), std::end(kServerSettings)};
}

std::vector<DeclaredName> TOC_ParamsDM::localSettings() {
    return {std::begin(kLocalSettings), std::end(kLocalSettings)};
}

// Compares without regard to case, so "firm_id" also gives ID_FIRMY. FIRM_KPP has no entry and
// would come back unchanged; ReadIssuerParam answers it before asking here.
std::string TOC_ParamsDM::ParamNameToInfEmitentField(std::string_view name) {
    static const std::pair<const char*, const char*> map[] = {
        {"EMITENT_ID", "EMITENT"}, {"FILIAL_ID", "FILIAL"},    {"EMITENT_NAME", "EMITENT_NAME"},
        {"FIRM_ID", "ID_FIRMY"},   {"FIRM_NAME", "FIRM_NAME"}, {"FIRM_INN", "INN"},
        {"FIRM_OKPO", "OKPO"},     {"FIRM_ADDRESS", "ADRESS"}};
    for (const auto& [param, field] : map)
        if (core::sameText(param, name)) return field;
    return std::string(name);
}

void TOC_ParamsDM::GetParamGroups(std::uint8_t& groups) {
    TBase_ParamsDMOfVintrProject::GetParamGroups(groups);
    // 0x1C is 4 + 8 + 16: local folders and period, mail, and debug, on top of the issuer flag 2
    // added by the parent.
    groups |= 0x1C;
}

void TOC_ParamsDM::DeclareParams() {
    TBase_ParamsDMOfVintrProject::DeclareParams();
    TParamsArray server;
    for (const DeclaredName& d : kServerSettings)
        server.push_back({d.name, d.type, OcRoutines::readServer(), OcRoutines::saveServer()});
    // The opening routine is the same cursor call the firm group makes through OpenIssuerInfo, so
    // running both simply replaces the stored row set.
    AddParamsDeclares(0, std::move(server), &OcRoutines::openInfEmitent, RoutineStyle::Method,
                      RoutineStyle::Method);
    std::vector<std::string> local;
    for (const DeclaredName& d : kLocalSettings) local.emplace_back(d.name);
    AddParamsDeclares(1, settingsTable(local), {}, RoutineStyle::Function, RoutineStyle::Function);
}

void TOC_ParamsDM::AfterLoadParams() {
    // Locks the identity of the issuer and its firm; the currency parameters of the firm group are
    // not in the list.
    for (const char* name : kReadOnlyForGood) ParamByName(name).SetReadOnlyAlways();
}

void TOC_ParamsDM::OpenInfEmitent() {
    infEmitent_ = paramPack_->execCursor("INF_EMITENT");
}

void TOC_ParamsDM::OpenIssuerInfo() {
    OpenInfEmitent();
}

void TOC_ParamsDM::ReadUserParam(T type, const std::string& name, core::Variant& value) {
    ValueOfDBPackage(type, name, value, *paramPack_);
}

void TOC_ParamsDM::ReadEmitentParam(T type, const std::string& name, core::Variant& value) {
    // The name is translated first because the package uses its own: EMITENT_ID is read as
    // EMITENT. User, mail and server names go through as they stand.
    ValueOfDBPackage(type, ParamNameToInfEmitentField(name), value, *paramPack_);
}

void TOC_ParamsDM::ReadEMailParam(T type, const std::string& name, core::Variant& value) {
    ValueOfDBPackage(type, name, value, *paramPack_);
}

void TOC_ParamsDM::SaveEMailParam(const core::TMyParam& param, const core::Variant& value) {
    setParam(param.Name(), value);
}

// Draws on three sources: FIRM_KPP is always an empty text, the two currency values come from the
// package, and the rest come from the cursor. FIRM_INN, for example, becomes column INN of row 0,
// converted to the declared type. The special names are compared with exact case.
void TOC_ParamsDM::ReadIssuerParam(T type, const std::string& name, core::Variant& value) {
    if (name == "FIRM_KPP") {
        value = std::string();
        return;
    }
    if (name == "CURRENCY_MEASURE" || name == "CURRENCY_NAME") {
        ValueOfDBPackage(type, name, value, *paramPack_);
        return;
    }
    const std::string field = ParamNameToInfEmitentField(name);
    const int column = infEmitent_.columnIndex(field);
    if (column < 0)
        throw core::Error(core::ErrorCategory::Database, "Field '" + field + "' not found");
    // Checked before row(0) is touched, and apart from the missing column, so that the two
    // failures give different messages.
    if (infEmitent_.empty())
        throw core::Error(core::ErrorCategory::Database,
                          "PARAM_PACK.INF_EMITENT gave no row of the own issuer");
    value = convertToDeclaredType(type, infEmitent_.row(0)[std::size_t(column)]);
}

void TOC_ParamsDM::ReadServerParam(T type, const std::string& name, core::Variant& value) {
    ValueOfDBPackage(type, name, value, *paramPack_);
}

void TOC_ParamsDM::SaveServerParam(const core::TMyParam& param, const core::Variant& value) {
    setParam(param.Name(), value);
}

void TOC_ParamsDM::setParam(const std::string& name, const core::Variant& value) {
    db::Transaction scope(*GetSession());
    paramPack_->execProcEx("SET_PARAM", {{"PNAME", name}, {"PVALUE", value}});
    // Comes last, so an exception from SET_PARAM leaves the scope without a commit.
    scope.commit();
}

}  // namespace pickerlib
