/*
 * Turns command-line arguments into a run request and carries it out. parseArguments flattens
 * argument files into one list, fills the request from it and checks what the arguments alone can
 * tell. runReport loads CSV files and query results into one map of in-memory tables, links them,
 * and hands them to the report engine with the template, locale and bands. Links, the master
 * dataset and the report find their tables by name in that map, so it is filled first and lives
 * until the report is done.
 */
#include "reportrunner/ReportRun.h"

#include "reportrunner/CsvTable.h"

#include "reportengine/TEXLReport.h"
#include "reportengine/TEXLReportBand.h"

#include "schema/core/StandIn.h"

#include "db/Query.h"
#include "db/Session.h"

#include "data/MemTable.h"

#include "sheet/FormulaLocal.h"

#include "core/Error.h"
#include "core/FormatSettings.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace reportrunner {

const char* const kUsage =
    "usage: tess-report --template FILE [--sheet NAME] --out FILE\n"
    "         [--band TYPE,RANGE[,FIELD,FOOTER]] ...   (Title, GroupHeader, MasterData, "
    "DetailHeader,\n"
    "                                                 DetailData, DetailFooter, GroupFooter, "
    "Summary)\n"
    "         --csv NAME=FILE ... | --server DIR [--schema NAME] --user LOGIN --query NAME=SELECT "
    "...\n"
    "         [--master NAME] [--link DETAIL,MASTER,MASTERFIELDS,DETAILFIELDS] [--set NAME=VALUE] "
    "...\n"
    "         [--locale ru|en] [--totals formulas|numbers] [@ARGUMENTFILE]\n"
    "The database password is read from TESS_DB_PASSWORD.\n";

namespace {

// The attribute lets a function such as bandType end with this call instead of a return.
[[noreturn]] void wrong(const std::string& what) {
    throw core::Error(core::ErrorCategory::Input, what);
}

// Empty parts are kept, so the number of parts is the number of separators plus one: "a,,b" gives
// three. The checks on option values rely on this count.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        parts.push_back(
            text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// Splits at the first "=" only, so a query keeps its own: "Q=SELECT A FROM T WHERE A=1" gives the
// name Q and the whole statement. The value may be empty, the name may not.
std::pair<std::string, std::string> nameAndValue(const std::string& option,
                                                 const std::string& text) {
    const size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        wrong(option + " wants NAME=VALUE, not \"" + text + "\"");
    return {text.substr(0, eq), text.substr(eq + 1)};
}

// Puts the lines of an argument file in the place of its "@" argument, so the order of options is
// kept. A line is one whole argument and is not split at blanks; empty lines and those starting
// with "#" are skipped.
void expand(const std::vector<std::string>& arguments, std::vector<std::string>& out, int depth) {
    for (const std::string& a : arguments) {
        if (!a.starts_with("@")) {
            out.push_back(a);
            continue;
        }
        // Stops a file that names itself. Five files may be nested; an "@" argument inside the
        // fifth is refused.
        if (depth > 4) wrong("argument files nest too deep: " + a);
        std::ifstream in(a.substr(1));
        if (!in) wrong("cannot read the argument file " + a.substr(1));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            // std::getline leaves the CR of a Windows line end, which would become part of the
            // argument.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty() && line[0] != '#') lines.push_back(line);
        }
        expand(lines, out, depth + 1);
    }
}

reportengine::TEXLReportBandType bandType(const std::string& name) {
    // Relies on the band types being numbered without gaps from 0 with Summary as the last one; a
    // type placed after it would not be found. The name must match in case too.
    for (int t = 0; t <= int(reportengine::TEXLReportBandType::Summary); ++t)
        if (name == reportengine::bandTypeName(reportengine::TEXLReportBandType(t)))
            return reportengine::TEXLReportBandType(t);
    wrong("unknown band type \"" + name + "\"");
}

}  // namespace

RunRequest parseArguments(const std::vector<std::string>& arguments) {
    std::vector<std::string> args;
    expand(arguments, args, 0);
    RunRequest r;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Moves i on to the value, so the loop does not take it for an option. The reference
        // option still points to the earlier element, as args no longer changes.
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) wrong(option + " wants a value");
            return args[++i];
        };
        if (option == "--template") {
            r.templateFile = value();
        } else if (option == "--sheet") {
            r.sheet = value();
        } else if (option == "--out") {
            r.output = value();
        } else if (option == "--band") {
            const std::vector<std::string> p = split(value(), ',');
            if (p.size() != 2 && p.size() != 4)
                wrong("--band wants TYPE,RANGE or TYPE,RANGE,FIELD,FOOTER");
            // Called only for its check, so a wrong type name is reported before data is loaded;
            // the request keeps the name as text.
            bandType(p[0]);
            r.bands.push_back({p[0], p[1], p.size() == 4 ? p[2] : "", p.size() == 4 ? p[3] : ""});
        } else if (option == "--csv") {
            r.csvFiles.push_back(nameAndValue(option, value()));
        } else if (option == "--query") {
            r.queries.push_back(nameAndValue(option, value()));
        } else if (option == "--server") {
            r.server = value();
        } else if (option == "--schema") {
            r.schema = value();
        } else if (option == "--user") {
            r.user = value();
        } else if (option == "--master") {
            r.master = value();
        } else if (option == "--link") {
            const std::vector<std::string> p = split(value(), ',');
            if (p.size() != 4) wrong("--link wants DETAIL,MASTER,MASTERFIELDS,DETAILFIELDS");
            r.links.push_back({p[0], p[1], p[2], p[3]});
        } else if (option == "--set") {
            // A later value of a name replaces the earlier one (a case's own file, then the
            // command line).
            auto named = nameAndValue(option, value());
            std::erase_if(r.values, [&](const auto& v) { return v.first == named.first; });
            r.values.push_back(std::move(named));
        } else if (option == "--locale") {
            r.locale = value();
            if (r.locale != "ru" && r.locale != "en") wrong("--locale is ru or en");
        } else if (option == "--totals") {
            const std::string& kind = value();
            if (kind != "formulas" && kind != "numbers") wrong("--totals is formulas or numbers");
            r.totalsAsFormulas = kind == "formulas";
        } else {
            wrong("unknown argument \"" + option + "\"");
        }
    }
    // These checks wait until the loop is done because the options may come in any order.
    if (r.templateFile.empty() || r.output.empty()) wrong("--template and --out are needed");
    if (!r.queries.empty() && (r.server.empty() || r.user.empty()))
        wrong("--query needs --server and --user");
    return r;
}

std::string runReport(const RunRequest& request, const std::string& password) {
    const bool russian = request.locale == "ru";
    const core::FormatSettings& fs =
        russian ? core::FormatSettings::ruRU() : core::FormatSettings::enUS();

    std::map<std::string, std::unique_ptr<data::MemTable>> tables;
    // Makes the table for a new name. CSV files and queries share the names, so a slot already
    // filled by either of them is an error.
    const auto table = [&](const std::string& name) -> data::MemTable& {
        auto& slot = tables[name];
        if (slot) wrong("dataset " + name + " is given twice");
        slot = std::make_unique<data::MemTable>();
        slot->setName(name);
        slot->setFormatSettings(fs);
        return *slot;
    };
    for (const auto& [name, file] : request.csvFiles) readCsvFile(file, table(name));
    std::unique_ptr<db::Session> session;
    // Without queries no session is opened, and a run on CSV files alone uses neither server nor
    // password.
    if (!request.queries.empty()) {
        // The embedded server's routines run in this process, registered before a session opens.
        schema::registerStandIn();
        session = std::make_unique<db::Session>();
        session->connect({request.server, request.user, password, request.schema});
        for (const auto& [name, sql] : request.queries) {
            // The query object lasts for one turn of the loop; its rows go into the named table,
            // which stays in the map.
            db::Query query(session.get());
            query.setSql(sql);
            query.setSchema(session->schema());
            query.openInto(table(name));
        }
    }
    const auto find = [&](const std::string& name) -> data::MemTable& {
        // A lookup with [] would add an empty slot for an unknown name, and that slot would later
        // be registered with the report as a null dataset.
        auto it = tables.find(name);
        if (it == tables.end()) wrong("no dataset " + name);
        return *it->second;
    };
    // Links are set once all tables exist, so a CSV table can be the detail of a query result and
    // the other way round.
    for (const auto& link : request.links)
        find(link.detail).setMasterSource(&find(link.master), link.masterFields, link.detailFields);

    // Declared after the tables and so destroyed before them: the report is given plain pointers
    // into the map.
    reportengine::TEXLReport report;
    report.SetTemplate(request.templateFile);
    report.TemplSheet = request.sheet;
    report.SetLocale(fs,
                     russian ? sheet::FunctionNames::russian() : sheet::FunctionNames::english());
    report.Options.set(reportengine::TEXLReportOption::TotalsAsFormula, request.totalsAsFormulas);
    report.ProgramFolder = std::filesystem::current_path().string();
    for (const auto& [name, t] : tables) report.RegisterDataSet(name, t.get());
    if (!request.master.empty()) report.DataSet = &find(request.master);
    for (const auto& [name, value] : request.values) report.Dictionary().Add(name, value);
    std::vector<reportengine::BandDecl> layout;
    // The request holds band types by name, so they are resolved again here. This also checks a
    // request that was not made by parseArguments.
    for (const auto& band : request.bands)
        layout.push_back({bandType(band.type), band.range, band.field, band.footer});
    report.Bands().Define(layout);
    report.Show(request.output);
    return report.ReportFile();
}

}  // namespace reportrunner
