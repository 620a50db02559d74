#include "CheckFileReader.h"

#include "CheckRules.h"
#include "GoodsintakeTexts.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/TextCodec.h"
#include "core/TextUtils.h"
#include "fastxml/FastXMLParser.h"
#include "textbank/ComLanguages.h"

namespace goodsintake {

namespace {

constexpr int kCheckList = 2;  // the document element's third child
constexpr std::int64_t kProgressStep = 1000;

core::Error wrongFormat(const std::string& fileName, const std::string& detail) {
    return core::Error(core::ErrorCategory::Format,
                       textbank::text(rstr_msg_WrongFormatXML) + "\r\n" + fileName, detail);
}

// Reasons are each text followed by ";", in the order of the checks.
void addReason(std::string& reasons, const textbank::NamedText& reason) {
    reasons += textbank::text(reason);
    reasons += ';';
}

// A refused value as written: untrimmed, every "," a ".".
std::string asWritten(std::string text) {
    for (char& c : text)
        if (c == ',') c = '.';
    return text;
}

// The check being read: the values of its head, which stay current until the next head, and
// whether its payments are refused (once one is, every later one of the check is too).
struct Check {
    std::string id, objType, objCode, checkNum, deskNum;
    std::optional<core::DateTime> when;
    std::string rawDate;  // set only when the date did not convert
    bool paysRefused = false;
};

}  // namespace

CheckFileReader::CheckFileReader(const CheckLoadSettings& settings, CheckSink& sink)
    : settings_(settings), sink_(sink) {}

FileKind CheckFileReader::read(std::istream& stream, const std::string& fileName, bool largeLines) {
    const core::FormatSettings& fs = *settings_.formats;
    fastxml::TFastXMLParser parser;
    parser.FastReplResChar = true;
    std::optional<FileKind> kind;
    Check check;
    std::int64_t elements = 0;

    // The values of the file are Windows-1251 bytes unless it declares UTF-8.
    auto valueOf = [&parser](fastxml::TXMLItem& item, std::string_view name, bool trimmed = true) {
        const std::string& raw = item.ItemByName(name).Text();
        bool ascii = true;
        for (char c : raw) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        std::string text = ascii || core::sameText(parser.Encoding, "utf-8")
                               ? raw
                               : core::TextCodec::toUtf8(raw, core::Codepage::Windows1251);
        return trimmed ? core::trim(text) : text;
    };

    // The manifest's verdict, with its warning for a goods or foreign file.
    auto judgeManifest = [&]() -> FileKind {
        fastxml::TXMLItem& first = parser.XMLItem().Items(0);
        for (int m = 0; m < first.Count(); ++m) {
            fastxml::TXMLItem& manifest = first.Items(m);
            if (manifest.Name() != "manifest") continue;
            for (int d = 0; d < manifest.Count(); ++d) {
                fastxml::TXMLItem& document = manifest.Items(d);
                if (document.Name() != "document") continue;
                const std::string name = valueOf(document, "name");
                if (name == "check") continue;
                std::string warning = fileName + "\r\n" + textbank::text(rstr_NotFileOfGoodsTrn);
                if (name == "good")
                    warning += "\r\n(" + textbank::text(rstr_msgLoadFileOfGoodTrn) + ")";
                if (onWarning) onWarning(warning);
                return name == "good" ? FileKind::Goods : FileKind::Foreign;
            }
        }
        return FileKind::Checks;
    };

    auto readHead = [&](fastxml::TXMLItem& item) {
        check = Check{};
        check.id = valueOf(item, "ID");
        check.objType = firstChars(valueOf(item, "objType"), 10);
        check.objCode = firstChars(valueOf(item, "objCode"), 10);
        std::string date = valueOf(item, "date");
        for (char& c : date)
            if (c == '/') c = '.';
        const std::string dateTime = date + " " + valueOf(item, "time");
        check.when = localeDateTime(dateTime, fs);
        if (!check.when) check.rawDate = dateTime;
        check.checkNum = firstChars(valueOf(item, "checkNum"), 10);
        check.deskNum = firstChars(valueOf(item, "deskNum"), 10);
    };

    auto readBody = [&](fastxml::TXMLItem& item) {
        if (valueOf(item, "ID", false).empty()) return;
        const std::string id = valueOf(item, "ID");
        const std::string code = valueOf(item, "gdsCode");
        const std::string name = valueOf(item, "gdsName");
        const auto price = numberOf(valueOf(item, "price"), fs);
        const auto qnty = numberOf(valueOf(item, "qnty"), fs);
        std::string reasons;
        if (longerThan(id, 32)) addReason(reasons, rstr_IDMoreThen32);
        if (!numberOf(code, fs)) addReason(reasons, rstr_IncorrectCodeOfGood);
        if (longerThan(code, 20)) addReason(reasons, rstr_LengthCodeOfGoodMore20);
        if (longerThan(name, 200)) addReason(reasons, rstr_LengthNameOfGoodMore200);
        if (!price) addReason(reasons, rstr_IncorrectPriceOfGood);
        if (!qnty) addReason(reasons, rstr_IncorrectCount);
        const std::string bcode = firstChars(valueOf(item, "bcode"), 20);
        const std::string artic = firstChars(valueOf(item, "artic"), 20);
        const std::string prodType = firstChars(valueOf(item, "prodType"), 10);
        const std::string prodCode = firstChars(valueOf(item, "prodCode"), 20);
        auto refused = [&]() -> std::vector<core::Variant> {
            return {id,
                    bcode,
                    code,
                    artic,
                    prodType,
                    prodCode,
                    name,
                    asWritten(valueOf(item, "price", false)),
                    asWritten(valueOf(item, "qnty", false))};
        };
        if (!reasons.empty()) {
            std::vector<core::Variant> line = refused();
            line.push_back(reasons);
            sink_.refuse("INSERT_CANCELED_BODY_PAYS", line);
            return;
        }
        sink_.accept("INSERT_BODY",
                     {id, bcode, code, artic, prodType, prodCode, name, *price, *qnty},
                     "INSERT_CANCELED_BODY_PAYS", refused);
    };

    auto readPays = [&](fastxml::TXMLItem& item) {
        const std::string payCode = valueOf(item, "payCode");
        const std::string card = valueOf(item, "payCard");
        if (settings_.payCodeFilter && !payCode.empty() && payCode != *settings_.payCodeFilter)
            return;
        if (card.empty()) return;
        const auto totSum = numberOf(valueOf(item, "totSum"), fs);
        const auto totBase = numberOf(valueOf(item, "totBase"), fs);
        const auto totRubl = numberOf(valueOf(item, "totRubl"), fs);
        const bool refusedEarlier = check.paysRefused;
        std::string reasons;
        if (!numberOf(card, fs)) {
            addReason(reasons, rstr_IncorrectNumOfCard);
        } else {
            if (longerThan(check.id, 32)) addReason(reasons, rstr_IDMoreThen32);
            if (longerThan(payCode, 10)) addReason(reasons, rstr_LengthCodeOfPaymenMore10);
            if (!totSum) addReason(reasons, rstr_IncorrectCostInCurPayment);
            if (!totBase) addReason(reasons, rstr_IncorrectCostInBasePayment);
            if (!totRubl) addReason(reasons, rstr_IncorrectCostInRubles);
            if (longerThan(card, 16)) addReason(reasons, rstr_LengthNumOfCardMore16);
        }
        check.paysRefused = check.paysRefused || !reasons.empty();
        // The values common to both calls; the refused call's date and sums are texts.
        const std::string currCode = firstChars(valueOf(item, "currCode"), 10);
        const std::string payName = firstChars(valueOf(item, "payName"), 30);
        const std::string currAbbr = firstChars(valueOf(item, "currAbbr"), 10);
        const std::string cashRate = firstChars(valueOf(item, "cashRate"), 10);
        auto refused = [&]() -> std::vector<core::Variant> {
            return {check.id,
                    check.objType,
                    check.objCode,
                    check.when ? core::FormatDateTime("dd.mm.yyyy hh:nn:ss", *check.when, fs)
                               : check.rawDate,
                    check.checkNum,
                    check.deskNum,
                    payCode,
                    currCode,
                    payName,
                    currAbbr,
                    asWritten(valueOf(item, "totSum", false)),
                    asWritten(valueOf(item, "totBase", false)),
                    asWritten(valueOf(item, "totRubl", false)),
                    card,
                    cashRate};
        };
        if (check.paysRefused || !check.rawDate.empty()) {
            // A payment without faults of its own is refused for its check's earlier one.
            if (reasons.empty() && refusedEarlier) addReason(reasons, rstr_CheckRefusedEarlier);
            if (!check.rawDate.empty()) addReason(reasons, rstr_IncorrectDateOfService);
            std::vector<core::Variant> line = refused();
            line.push_back(reasons);
            sink_.refuse("INSERT_CANCELED_HEAD_PAYS", line);
            return;
        }
        if (!sink_.accept(
                "INSERT_HEAD_PAYS",
                {check.id, check.objType, check.objCode, *check.when, check.checkNum, check.deskNum,
                 payCode, currCode, payName, currAbbr, *totSum, *totBase, *totRubl, card, cashRate},
                "INSERT_CANCELED_HEAD_PAYS", refused))
            check.paysRefused = true;
    };

    const fastxml::TFastXMLParser::Visit visit = [&](int child, fastxml::TXMLItem& item) {
        if (child != kCheckList) return;
        if (!kind) kind = judgeManifest();
        if (*kind != FileKind::Checks) return;
        if (onProgress && ++elements % kProgressStep == 0) onProgress(elements);
        const std::string& name = item.Name();
        if (name == "checkHead")
            readHead(item);
        else if (name == "checkBody")
            readBody(item);
        else if (name == "checkPays")
            readPays(item);
    };

    try {
        parser.Encoding = "windows-1251";
        parser.StreamFromStream(stream, largeLines, 1, visit);
    } catch (const fastxml::EParserError&) {
        if (!largeLines) throw;
        throw wrongFormat(fileName, "A line too long even for the large tokenizer");
    } catch (const core::Error& error) {
        if (error.category() != core::ErrorCategory::Format) throw;
        throw wrongFormat(fileName, error.what());
    }
    fastxml::TXMLItem& root = parser.XMLItem();
    if (root.Count() == 0) throw wrongFormat(fileName, "The document element has no children");
    if (!kind) kind = judgeManifest();
    if (*kind == FileKind::Checks && root.Count() <= kCheckList)
        throw wrongFormat(fileName, "The document element has fewer than three children");
    return *kind;
}

}  // namespace goodsintake
