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

// Reasons are each text followed by ";", in the order of the checks.
// The columns of the refused lines hold this many characters; a longer value is cut.
constexpr std::size_t kRefusedColumn = 4000;
// A refused value as written: untrimmed, every "," a ".", cut to its column.
std::string asWritten(std::string text) {
    for (char& c : text)
        if (c == ',') c = '.';
    return firstChars(text, kRefusedColumn);
}

// The text with every byte that starts no UTF-8 character replaced by U+FFFD.
std::string withoutBrokenUtf8(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size();) {
        const auto lead = static_cast<unsigned char>(raw[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length != 0 && i + length <= raw.size() &&
            core::TextCodec::isValidUtf8(raw.substr(i, length))) {
            out.append(raw.substr(i, length));
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

bool isCheckElement(std::string_view name) {
    return name == "checkHead" || name == "checkBody" || name == "checkPays";
}

// The check being read: the values of its head, which stay current until the next head, and
// whether its payments are refused (once one is, every later one of the check is too).
struct Check {
    std::string id, objType, objCode, checkNum, deskNum;
    std::optional<core::DateTime> when;
    std::string rawDate;  // set only when the date did not convert
    bool badText = false;  // a value of the head is no text
    bool paysRefused = false;
};

}  // namespace

core::Error wrongFormatError(const std::string& fileName, const std::string& reason,
                             const std::string& detail) {
    return core::Error(
        core::ErrorCategory::Format,
        textbank::text(rstr_msg_WrongFormatXML) + "\r\n" + fileName + "\r\n" + reason, detail);
}

core::Error wrongFormatError(const std::string& fileName, const core::Error& cause) {
    if (cause.category() == core::ErrorCategory::File)
        return core::Error(core::ErrorCategory::File,
                           textbank::text(rstrFileNotRead) + "\r\n" + fileName, cause.what());
    std::string reason = textbank::text(rstrXmlUnexpectedShape);
    if (const auto* malformed = dynamic_cast<const fastxml::EMalformedXML*>(&cause)) {
        using Fault = fastxml::EMalformedXML::Fault;
        const textbank::NamedText& text =
            malformed->fault() == Fault::LineTooLong     ? rstrXmlLineTooLong
            : malformed->fault() == Fault::ZeroByteInTag ? rstrXmlZeroByteInTag
            : malformed->fault() == Fault::TagNotClosed  ? rstrXmlTagNotClosed
                                                         : rstrXmlContentAfterEnd;
        reason = malformed->fault() == Fault::TooDeep
                     ? textbank::format(rstrXmlTooDeep, {malformed->line(), kMaxXmlDepth})
                     : textbank::format(text, {malformed->line()});
    }
    return wrongFormatError(fileName, reason, cause.what());
}

CheckFileReader::CheckFileReader(const CheckLoadSettings& settings, CheckSink& sink)
    : settings_(settings), sink_(sink) {}

FileKind CheckFileReader::read(std::istream& stream, const std::string& fileName, bool largeLines) {
    const core::FormatSettings& fs = *settings_.formats;
    fastxml::TFastXMLParser parser;
    parser.FastReplResChar = true;
    std::optional<FileKind> kind;
    Check check;
    std::int64_t elements = 0;

    // Set when a value of the element being read is no text: bytes that are no UTF-8 in a file
    // that declares UTF-8 (Windows-1251 letters, "&#200;"), or a NUL ("&#000;"). Such a value
    // is kept with the broken bytes replaced by U+FFFD and the NULs dropped, and refuses its
    // line.
    bool badText = false;
    // The values of the file are Windows-1251 bytes unless it declares UTF-8.
    auto valueOf = [&parser, &badText](fastxml::TXMLItem& item, std::string_view name,
                                       bool trimmed = true) {
        const std::string& raw = item.ItemByName(name).Text();
        bool ascii = true;
        for (char c : raw) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        std::string text;
        if (ascii) {
            text = raw;
        } else if (!core::sameText(parser.Encoding, "utf-8")) {
            text = core::TextCodec::toUtf8(raw, core::Codepage::Windows1251);
        } else if (core::TextCodec::isValidUtf8(raw)) {
            text = raw;
        } else {
            badText = true;
            text = withoutBrokenUtf8(raw);
        }
        if (text.find('\0') != std::string::npos) {
            badText = true;
            std::erase(text, '\0');
        }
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
        badText = false;
        check.id = valueOf(item, "ID");
        check.objType = firstChars(valueOf(item, "objType"), 10);
        check.objCode = firstChars(valueOf(item, "objCode"), 10);
        std::string date = valueOf(item, "date");
        for (char& c : date)
            if (c == '/') c = '.';
        const std::string dateTime = date + " " + valueOf(item, "time");
        check.when = localeDateTime(dateTime, fs);
        if (!check.when) check.rawDate = firstChars(dateTime, kRefusedColumn);
        check.checkNum = firstChars(valueOf(item, "checkNum"), 10);
        check.deskNum = firstChars(valueOf(item, "deskNum"), 10);
        check.badText = badText;
    };

    auto readBody = [&](fastxml::TXMLItem& item) {
        badText = false;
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
        if (!withinColumn(price, kMaxPrice)) addReason(reasons, rstr_PriceOutOfRange);
        if (!withinColumn(qnty, kMaxCount)) addReason(reasons, rstr_CountOutOfRange);
        if (zeroCount(qnty)) addReason(reasons, rstr_ZeroCount);
        const std::string bcode = firstChars(valueOf(item, "bcode"), 20);
        const std::string artic = firstChars(valueOf(item, "artic"), 20);
        const std::string prodType = firstChars(valueOf(item, "prodType"), 10);
        const std::string prodCode = firstChars(valueOf(item, "prodCode"), 20);
        if (badText) addReason(reasons, rstr_InvalidCharacters);
        auto refused = [&]() -> std::vector<core::Variant> {
            return {firstChars(id, kRefusedColumn),
                    bcode,
                    firstChars(code, kRefusedColumn),
                    artic,
                    prodType,
                    prodCode,
                    firstChars(name, kRefusedColumn),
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
        badText = check.badText;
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
            if (!withinColumn(totSum, kMaxSum) || !withinColumn(totBase, kMaxSum) ||
                !withinColumn(totRubl, kMaxSum))
                addReason(reasons, rstr_SumOutOfRange);
        }
        // The values common to both calls; the refused call's date and sums are texts.
        const std::string currCode = firstChars(valueOf(item, "currCode"), 10);
        const std::string payName = firstChars(valueOf(item, "payName"), 30);
        const std::string currAbbr = firstChars(valueOf(item, "currAbbr"), 10);
        const std::string cashRate = firstChars(valueOf(item, "cashRate"), 10);
        if (badText) addReason(reasons, rstr_InvalidCharacters);
        check.paysRefused = check.paysRefused || !reasons.empty();
        auto refused = [&]() -> std::vector<core::Variant> {
            return {firstChars(check.id, kRefusedColumn),
                    check.objType,
                    check.objCode,
                    check.when ? core::FormatDateTime("dd.mm.yyyy hh:nn:ss", *check.when, fs)
                               : check.rawDate,
                    check.checkNum,
                    check.deskNum,
                    firstChars(payCode, kRefusedColumn),
                    currCode,
                    payName,
                    currAbbr,
                    asWritten(valueOf(item, "totSum", false)),
                    asWritten(valueOf(item, "totBase", false)),
                    asWritten(valueOf(item, "totRubl", false)),
                    firstChars(card, kRefusedColumn),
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

    // The check list's shape: check elements outside it, and its elements with how many of them
    // are check elements.
    bool misplaced = false;
    std::int64_t checkElements = 0;
    const fastxml::TFastXMLParser::Visit visit = [&](int child, fastxml::TXMLItem& item) {
        if (child != kCheckList) {
            misplaced = misplaced || isCheckElement(item.Name());
            return;
        }
        if (!kind) kind = judgeManifest();
        if (*kind != FileKind::Checks) return;
        if (++elements % kProgressStep == 0 && onProgress) onProgress(elements);
        const std::string& name = item.Name();
        if (isCheckElement(name)) ++checkElements;
        if (name == "checkHead")
            readHead(item);
        else if (name == "checkBody")
            readBody(item);
        else if (name == "checkPays")
            readPays(item);
    };

    try {
        parser.Encoding = "windows-1251";
        parser.MaxDepth = kMaxXmlDepth;
        parser.StreamFromStream(stream, largeLines, 1, visit);
    } catch (const fastxml::EParserError& error) {
        if (!largeLines) throw;
        throw wrongFormatError(fileName, error);
    } catch (const core::Error& error) {
        const auto category = error.category();
        if (category != core::ErrorCategory::Format && category != core::ErrorCategory::File) throw;
        throw wrongFormatError(fileName, error);
    }
    const auto wrongFormat = [&fileName](const textbank::NamedText& reason, const char* detail) {
        return wrongFormatError(fileName, textbank::text(reason), detail);
    };
    fastxml::TXMLItem& root = parser.XMLItem();
    if (root.Count() == 0)
        throw wrongFormat(rstrXmlNoElements, "The document element has no children");
    if (!kind) kind = judgeManifest();
    if (*kind != FileKind::Checks) return *kind;
    if (root.Count() <= kCheckList)
        throw wrongFormat(rstrXmlTooFewSections,
                          "The document element has fewer than three children");
    // A file whose elements do not nest as written (an element left without its end tag, a
    // CDATA section, which reads as an element that its value's end tag closes), or one cut
    // short, would load in part: it is refused whole, naming the element that is not closed as
    // written, or the line where the file stops.
    if (parser.MismatchedEndTags() > 0)
        throw wrongFormatError(
            fileName, textbank::format(rstrXmlEndTagMismatch, {parser.FirstMismatchLine()}),
            "An end tag closes another element than it names");
    if (!parser.DocumentClosed())
        throw wrongFormatError(fileName, textbank::format(rstrXmlNotClosed, {parser.LastLine()}),
                               "The document element is not closed");
    // So is a file whose check list is not the document element's third child.
    for (int c = 0; c < root.Count(); ++c) {
        misplaced = misplaced || isCheckElement(root.Items(c).Name());
        if (c == 0)
            for (int m = 0; m < root.Items(0).Count(); ++m)
                misplaced = misplaced || isCheckElement(root.Items(0).Items(m).Name());
    }
    if (misplaced || (elements > 0 && checkElements == 0))
        throw wrongFormat(rstrXmlChecksMisplaced,
                          "The check list is not the document element's third child");
    return *kind;
}

}  // namespace goodsintake
