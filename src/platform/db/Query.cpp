/*
 * Turns a statement text with macros and named binds into what the session runs: rows, a cursor, a
 * plain execution or a block's calls. Setting the text collects its macro and bind names, and the
 * setters refuse a name outside them. A run expands the text first and gathers the binds
 * afterwards, because expansion also refills the binds of the filter. Refreshing a record and
 * running another statement borrow the same macros and parameters.
 */
#include "db/Query.h"

#include "db/FilterCondition.h"

#include "db/AnonymousBlock.h"
#include "db/SqlNames.h"

#include "core/Error.h"
#include "core/TextUtils.h"
#include "core/Texts.h"

#include <algorithm>

namespace db {
namespace {

// Spelled as the statement texts write it; with a corrected spelling hasMacro would no longer find
// &shema and setSchema would throw.
constexpr const char* kSchemaMacro = "Shema";

}  // namespace

Query::Query(Session* session, ComponentOwner* owner, std::string name)
    : Component(session, owner, std::move(name)) {}

Query::~Query() = default;

void Query::setSql(std::string sql) {
    close();
    sql_ = std::move(sql);
    macroNames_ = db::macroNames(sql_);
    // Must be renewed before the erase below, since hasParam looks in bindNames_ and would
    // otherwise judge the values by the old text.
    bindNames_ = db::bindNames(sql_);
    // Values of binds and macros the new text still names are kept, as the original did.
    std::erase_if(params_, [&](const auto& p) { return !hasParam(p.first); });
}

std::vector<std::string> Query::macroNames() const { return macroNames_; }

bool Query::hasMacro(std::string_view name) const {
    return std::any_of(macroNames_.begin(), macroNames_.end(),
                       [&](const std::string& m) { return core::sameText(m, name); });
}

void Query::requireMacro(std::string_view name, const char* operation) const {
    if (!hasMacro(name))
        throw core::InternalError(std::string("TOraQuery.") + operation,
                                  "Macro " + std::string(name) + " not found");
}

void Query::setMacroText(std::string_view name, std::string_view text) {
    requireMacro(name, "MacroByName");
    macros_.setText(name, text);
}

std::string Query::macroText(std::string_view name) const {
    requireMacro(name, "MacroByName");
    return macros_.value(name);
}

void Query::setMacroIdentifier(std::string_view name, std::string_view fields) {
    requireMacro(name, "MacroByName");
    macros_.setIdentifier(name, fields);
}

void Query::setMacroKeyword(std::string_view name, std::string_view keyword) {
    requireMacro(name, "MacroByName");
    macros_.setKeyword(name, keyword);
}

void Query::clearMacro(std::string_view name) {
    requireMacro(name, "MacroByName");
    macros_.clear(name);
}

void Query::setSchema(std::string_view schema) {
    requireMacro(kSchemaMacro, "MacroByName");
    macros_.setSchema(kSchemaMacro, schema);
}

std::vector<std::string> Query::paramNames() const { return bindNames_; }

bool Query::hasParam(std::string_view name) const {
    return std::any_of(bindNames_.begin(), bindNames_.end(),
                       [&](const std::string& b) { return core::sameText(b, name); });
}

void Query::setParam(std::string_view name, core::Variant value) {
    if (!hasParam(name))
        throw core::InternalError("TOraQuery.ParamByName", "Parameter " + std::string(name) + " not found");
    // Names match ignoring case, so ":Id" and ":ID" share one entry, which keeps the spelling it
    // was first set with.
    for (auto& [n, v] : params_)
        if (core::sameText(n, name)) {
            v = std::move(value);
            return;
        }
    params_.emplace_back(std::string(name), std::move(value));
}

core::Variant Query::param(std::string_view name) const {
    if (!hasParam(name))
        throw core::InternalError("TOraQuery.ParamByName", "Parameter " + std::string(name) + " not found");
    for (const auto& [n, v] : params_)
        if (core::sameText(n, name)) return v;
    // The text names the bind but no value was set: an empty Variant, not an error.
    return {};
}

// Right only after expandedSql() has run for the same execution, because that call clears and
// refills filterBinds_.
Binds Query::currentBinds() const {
    Binds binds = params_;
    binds.insert(binds.end(), filterBinds_.begin(), filterBinds_.end());
    return binds;
}

std::vector<std::string> Query::statementColumns() {
    // Declared fields spare the round to the session; without them the statement is described
    // again at each call, as the answer is not kept.
    if (knownFields_) return *knownFields_;
    std::vector<std::string> fields;
    for (const Column& c :
         requireSession("TOraQuery.Open").describe(macros_.expand(sql_, {}, true)))
        fields.push_back(c.name);
    return fields;
}

std::string Query::expandedSql() {
    // Cleared before the first way out, so that binds of an earlier filter do not travel with a
    // text that no longer has one.
    filterBinds_.clear();
    if (!filterSql_.empty()) return filteredSql();
    if (knownFields_) return macros_.expand(sql_, *knownFields_);
    bool hasIdentifier = false;
    // A set macro other than the schema counts here, whatever its kind, so a keyword alone also
    // leads to a description. With just the schema set, the description is skipped.
    for (const std::string& m : macroNames_)
        hasIdentifier |= macros_.isSet(m) && !core::sameText(m, kSchemaMacro);
    if (!hasIdentifier) return macros_.expand(sql_, {});
    // The statement's own columns are the names an identifier macro may use.
    return macros_.expand(sql_, statementColumns());
}

// The statement's rows under the filter: the statement without its order, the condition over
// its rows, then the order and the row limit.
std::string Query::filteredSql() {
    const std::vector<std::string> columns = statementColumns();
    FilterStatement filter = compileFilterCondition(filterSql_, columns);
    // A copy, so that clearing ORDER and FIELD for the inner statement leaves the query's own
    // macros set for the next run.
    Macros inner = macros_;
    std::string order;
    if (hasMacro("ORDER") && hasMacro("FIELD")) {
        order = macros_.bareIdentifiers("FIELD");
        if (!order.empty()) (void)macros_.expand("&FIELD", columns);  // refuses unknown names
        inner.clear("ORDER");
        inner.clear("FIELD");
    }
    // With FIELD set to NAME and a compiled condition C the result reads SELECT * FROM (...) Q$F
    // WHERE C ORDER BY NAME. The order stands outside because the limit must cut the rows after
    // they are filtered and sorted.
    std::string text = "SELECT * FROM (" + inner.expand(sql_, columns) + ") Q$F";
    if (!filter.condition.empty()) text += " WHERE " + filter.condition;
    if (!order.empty()) text += " ORDER BY " + order;
    if (filter.rowLimit) text += " LIMIT " + std::to_string(*filter.rowLimit);
    filterBinds_ = std::move(filter.binds);
    return text;
}

void Query::open() {
    // Done first, so a refused filter or a failing fetch leaves the query inactive and without the
    // old rows.
    close();
    Session& s = requireSession("TOraQuery.Open");
    // Kept as a step of its own: as arguments of one call, the expansion and currentBinds() could
    // be evaluated in either order, and the filter's binds might be missed.
    const std::string text = expandedSql();
    rows_ = s.fetch(text, currentBinds());
    active_ = true;
}

void Query::close() {
    rows_ = RowSet();
    active_ = false;
}

// Leaves rows_ and active_ untouched, so rows opened earlier stay readable.
RowCursor Query::openCursor() {
    Session& s = requireSession("TOraQuery.Open");
    const std::string text = expandedSql();
    return s.cursor(text, currentBinds());
}

std::int64_t Query::execute() {
    Session& s = requireSession("TOraQuery.Execute");
    std::string text = expandedSql();
    if (isAnonymousBlock(text)) {
        Binds binds = currentBinds();
        runAnonymousBlock(s, text, binds);
        // The block worked on a copy of the binds. Values go back for names in the statement's
        // text; binds that belong to the filter alone are passed over, as setParam would throw for
        // them.
        for (const auto& [n, v] : binds)
            if (hasParam(n)) setParam(n, v);
        return 0;
    }
    return s.execute(text, currentBinds());
}

void Query::refreshRecord(std::size_t row) {
    Session& s = requireSession("TOraQuery.RefreshRecord");
    if (!active_ || row >= rows_.size())
        throw core::InternalError("TOraQuery.RefreshRecord", "no current record");
    if (refreshCondition_.empty())
        throw core::InternalError("TOraQuery.RefreshRecord", "no refresh condition");
    // The whole expanded statement is wrapped, filter included, so a row that has stopped meeting
    // the filter counts as gone too.
    std::string text = "SELECT * FROM (" + expandedSql() + ") Q$R WHERE " + refreshCondition_;
    Binds binds = currentBinds();
    for (const std::string& name : db::bindNames(refreshCondition_)) {
        int column = rows_.columnIndex(name);
        // Not a column of the rows: the bind keeps the value of the query's parameter, if it has
        // one.
        if (column < 0) continue;
        // The row's value takes the place of a parameter with the same name. With ID_CFG 7 in the
        // row and 3 as parameter, :ID_CFG is bound to 7, once.
        std::erase_if(binds, [&](const auto& b) { return core::sameText(b.first, name); });
        binds.emplace_back(name, rows_.row(row)[std::size_t(column)]);
    }
    RowSet fresh = s.fetch(text, binds);
    if (fresh.empty())
        s.raise(ora::kNoDataFound, "Refresh failed. Found 0 records", "refresh record", text);
    Row& target = rows_.row(row);
    // Columns are paired by name, not position; one missing from the fresh row keeps its old
    // value.
    for (std::size_t c = 0; c < rows_.columns().size(); ++c) {
        int from = fresh.columnIndex(rows_.columns()[c].name);
        if (from >= 0) target[c] = fresh.row(0)[std::size_t(from)];
    }
}

std::int64_t Query::executeWith(const std::string& sql, const Binds& binds) {
    Session& s = requireSession("TOraQuery.ApplyUpdates");
    std::string text = macros_.expand(sql, {});
    Binds all;
    // Walks the names of the expanded text, so surplus entries in `binds` are dropped, and a name
    // found in neither source is left out of the list.
    for (const std::string& name : db::bindNames(text)) {
        auto given = std::find_if(binds.begin(), binds.end(),
                                  [&](const auto& b) { return core::sameText(b.first, name); });
        if (given != binds.end()) all.emplace_back(name, given->second);
        else if (hasParam(name)) all.emplace_back(name, param(name));
    }
    if (isAnonymousBlock(text)) {
        runAnonymousBlock(s, text, all);
        return 0;
    }
    return s.execute(text, all);
}

void Query::applySchema(const std::string& schema, const MessageSink& sink) {
    try {
        // Throws when the text has no schema macro. That becomes a message for the sink, or
        // nothing without a sink, and the caller goes on.
        setSchema(schema);
    } catch (const core::Error& e) {
        if (sink)
            sink(core::Texts::text(core::textid::kError),
                 "Component: " + name() + ":" + "\r\n" + core::trim(e.userMessage()));
    }
}

}  // namespace db
