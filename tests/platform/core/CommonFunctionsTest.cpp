/*
 * Exercises the shared helpers for text, loosely typed numbers and dates, numeric input fields,
 * comma-separated lists, case folding, quoted text, locale formats and message boxes. Most tests
 * are tables of input and expected output, with locale settings passed in explicitly so that the
 * results don't depend on the machine. The message box tests share a fixture that installs a
 * recording service, calls the public functions and then compares the recorded requests. Service,
 * language and translator are global state, so the fixture puts them back after each test.
 */
#include "core/CommonFunctions.h"
#include "core/DateTime.h"
#include "core/FormatSettings.h"
#include "core/LocaleFormats.h"
#include "core/MessageService.h"
#include "core/QuotedText.h"
#include "core/TextUtils.h"
#include "core/Texts.h"
#include "core/Variant.h"

#include <gtest/gtest.h>

using core::FormatSettings;

TEST(CommonFunctions, UserBreakIsRecognised) {
    try {
        core::RaiseUserBreak();
    } catch (const std::exception& e) {
        EXPECT_TRUE(core::IsUserBreak(e));
    }
    EXPECT_TRUE(core::IsUserBreak(core::ETerminated()));
    // A user break is known by its type or by its message. The text has to match: "user break!" in
    // the next check differs in case and by the exclamation mark and is an ordinary error.
    EXPECT_TRUE(core::IsUserBreak(std::runtime_error("User Break")));
    EXPECT_FALSE(core::IsUserBreak(std::runtime_error("user break!")));
    EXPECT_THROW(core::CheckAssigned(nullptr, "pList=nil"), core::Error);
    // The address of errno merely serves as a pointer that is not null.
    EXPECT_NO_THROW(core::CheckAssigned(&errno, "x"));
}

TEST(CommonFunctions, TextConditionsAndNames) {
    // A blank left side counts as no condition, so the result does not begin with a stray AND.
    EXPECT_EQ(core::AddAndCondition("   ", "B=1"), "B=1");
    EXPECT_EQ(core::AddAndCondition("A=1", "B=1"), "A=1 AND B=1");
    EXPECT_TRUE(core::HasHighChars("abc№"));
    // The tilde, 0x7E, is the last printable ASCII character and must still count as low.
    EXPECT_FALSE(core::HasHighChars("abc ~"));
    // Square brackets turn into parentheses, while the colon, guillemets, slash and dot vanish.
    // The letters Ё and ё vanish too, which is why "Отчёт" becomes "Отчт"; they lie outside the
    // Unicode run from А to я.
    EXPECT_EQ(core::CleanName("Отчёт [2024]: «ООО» Ёж/№5_a-b,c.xlsx"), "Отчт (2024) ООО ж№5_a-b,cxlsx");
    // A separator is written only together with the prefix or suffix it joins, so a bare number
    // gets neither.
    EXPECT_EQ(core::MakeDocNumber("", "-", "15", "", "/"), "15");
    EXPECT_EQ(core::MakeDocNumber("A", "-", "15", "B", "/"), "A-15/B");
    const auto& ru = FormatSettings::ruRU();
    // Without a number the replacement text stands alone, with neither "№" nor "от". The date in
    // the next check is written in the format of the settings passed in.
    EXPECT_EQ(core::DocumentCaption("Счёт", "", core::Variant(), "б/н", ru), "Счёт б/н");
    EXPECT_EQ(core::DocumentCaption("Счёт", "15", core::DateTime::fromDate(2024, 1, 5), "б/н", ru),
              "Счёт № 15 от 05.01.2024");
    EXPECT_EQ(core::DocumentCaption(" ", "7", core::Variant(), "", ru), "№ 7 от ");
}

TEST(CommonFunctions, LooselyTypedNumbersAndDates) {
    const auto& ru = FormatSettings::ruRU();
    // Four characters are read as the decimal separator whatever the settings say. The letter "ю"
    // sits on the period key when the Russian keyboard layout is on.
    for (const char* text : {"12.5", "12,5", "12/5", "12ю5"}) EXPECT_EQ(core::TextToFloat(text, ru), 12.5) << text;
    EXPECT_EQ(core::TextToFloat("", ru), 0.0);
    EXPECT_EQ(core::TextToFloat("-3", ru), -3.0);
    // A second separator makes the text unreadable and throws, while empty text above is simply
    // zero.
    EXPECT_THROW(core::TextToFloat("1.2.3", ru), core::Error);
    EXPECT_EQ(core::TextToDateTime("5/1/2024", ru), core::DateTime::fromDate(2024, 1, 5));
    // Hyphens are accepted in the date and a period in the time, so "14.07" is seven minutes past
    // two; the seconds left out become zero.
    EXPECT_EQ(core::TextToDateTime("05-01-2024 14.07", ru),
              core::DateTime::fromDateTime(2024, 1, 5, 14, 7, 0));
    EXPECT_EQ(core::TextToDateTime("", ru), core::DateTime());
    // A date followed by a space but no time is refused, and so is a day the month does not have.
    EXPECT_THROW(core::TextToDateTime("05.01.2024 ", ru), core::InternalError);
    EXPECT_THROW(core::TextToDateTime("31/02/2024", ru), core::Error);
}

TEST(CommonFunctions, NumericKeyFilter) {
    const auto& ru = FormatSettings::ruRU();
    const auto& en = FormatSettings::enUS();
    using core::EditState;
    // An edit state holds the text, the selection start, which is also the caret, and the
    // selection length. An expected nullopt means the key is refused and the field keeps what it
    // had.
    struct Case { EditState edit; char32_t key; const FormatSettings* fs; std::optional<EditState> expected; };
    // What is judged is the text as it would read after the key, not the key alone. In "123" with
    // start 1 and length 2 the "23" is selected, so typing 9 gives "19" with the caret at 2 and
    // nothing selected. For the same reason a minus is accepted over a selection that covers the
    // old sign. Backspace at the very start is accepted and changes nothing.
    const Case cases[] = {
        {{"", 0, 0}, U'5', &ru, EditState{"5", 1, 0}},
        {{"12,34", 5, 0}, U'5', &ru, std::nullopt},  // a third decimal
        {{"12,3", 4, 0}, U'4', &ru, EditState{"12,34", 5, 0}},
        {{"", 0, 0}, U',', &ru, EditState{",", 1, 0}},  // read as 0,
        {{"12,5", 4, 0}, U',', &ru, std::nullopt},      // a second separator
        {{"12", 2, 0}, U'.', &ru, std::nullopt},        // not the Russian separator
        {{"12", 2, 0}, U'.', &en, EditState{"12.", 3, 0}},
        {{"12", 1, 0}, U'a', &en, std::nullopt},
        {{"123", 3, 0}, U'\b', &en, EditState{"12", 2, 0}},
        {{"123", 0, 0}, U'\b', &en, EditState{"123", 0, 0}},
        {{"123", 1, 2}, U'9', &en, EditState{"19", 2, 0}},  // replaces the selection
        {{"123", 1, 2}, U'\b', &en, EditState{"1", 1, 0}},
        {{"1", 1, 0}, U',', &en, std::nullopt},         // a thousands separator makes no number
        {{"", 0, 0}, U'-', &ru, EditState{"-", 1, 0}},  // a negative amount
        {{"1500,5", 0, 0}, U'-', &ru, EditState{"-1500,5", 1, 0}},
        {{"-1500", 0, 5}, U'-', &ru, EditState{"-", 1, 0}},  // over a selected sign
        {{"-15", 1, 0}, U'-', &ru, std::nullopt},            // a second sign
        {{"15", 1, 0}, U'-', &ru, std::nullopt},             // a sign inside
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit.text + " + " + core::fromCodePoint(c.key));
        EXPECT_EQ(core::NumericEditKeyPress(c.edit, c.key, *c.fs), c.expected);
    }
    // The optional check receives the value the new text would have: 9 typed after "9" makes 99
    // and passes, after "99" it makes 999 and the key is refused.
    const auto belowHundred = [](double v) { return v < 100; };
    EXPECT_TRUE(core::NumericEditKeyPress({"9", 1, 0}, U'9', en, belowHundred));
    EXPECT_FALSE(core::NumericEditKeyPress({"99", 2, 0}, U'9', en, belowHundred));
    EXPECT_EQ(core::FormatAmountEdit(",5", ru), "0,50");
    // Unreadable text becomes zero here instead of throwing, unlike TextToFloat with "1.2.3".
    EXPECT_EQ(core::FormatAmountEdit("abc", ru), "0,00");
    EXPECT_EQ(core::FormatAmountEdit("-1500,5", ru), "-1500,50");
    // The half goes up to 13; rounding halves to even would give 12.
    EXPECT_EQ(core::FormatIntegerEdit("12,5", ru), "13");
    EXPECT_EQ(core::FormatIntegerEdit("", ru), "0");
}

TEST(TextUtils, CaseAndCommaText) {
    EXPECT_EQ(core::upperCase("Ёжик abc"), "ЁЖИК ABC");
    EXPECT_EQ(core::lowerCase("ЁЖИК ABC"), "ёжик abc");
    EXPECT_EQ(core::upperFirst("одна"), "Одна");
    EXPECT_TRUE(core::sameText("Emitent", "EMITENT"));
    EXPECT_TRUE(core::sameText("Все", "ВСЕ"));
    EXPECT_EQ(core::trim("  a b \t"), "a b");
    using V = std::vector<std::string>;
    EXPECT_EQ(core::CommaTextToList("a,\"b c\",d"), (V{"a", "b c", "d"}));
    // A space outside quotes separates items just as a comma does, so an item containing a space
    // has to be quoted.
    EXPECT_EQ(core::CommaTextToList("3 5,7"), (V{"3", "5", "7"}));
    // The comma at the end opens one more item, which is empty, whereas empty text below gives no
    // items at all.
    EXPECT_EQ(core::CommaTextToList("\"say \"\"hi\"\"\","), (V{"say \"hi\"", ""}));
    EXPECT_EQ(core::CommaTextToList(""), V{});
    const V items{"a", "b c", "", "q\"x"};
    // Items that are empty or hold a space or a quote are written in quotes, with inner quotes
    // doubled. Without that the next check, reading the list back unchanged, could not hold.
    EXPECT_EQ(core::ListToCommaText(items), "a,\"b c\",\"\",\"q\"\"x\"");
    EXPECT_EQ(core::CommaTextToList(core::ListToCommaText(items)), items);
}

TEST(TextUtils, FoldsLatinGreekAndCyrillicLetters) {
    struct Case {
        const char* text;
        const char* lower;
        const char* upper;
    };
    // Not everything in a letter range is a letter: "×" is U+00D7, among the Latin-1 capitals, and
    // adding the usual 0x20 would turn it into "÷". "ß" has no single capital and stays. In the
    // last row 0xD0 is followed by "Z" instead of a continuation byte, so the byte stays but the
    // "Z" is still folded; 0xC1 0x81 is an overlong "A" and must not be read as one.
    const Case cases[] = {
        {"Tessaron5", "tessaron5", "TESSARON5"},
        {"Схема_Ёлка", "схема_ёлка", "СХЕМА_ЁЛКА"},
        {"ЂЉЏ ђљџ", "ђљџ ђљџ", "ЂЉЏ ЂЉЏ"},
        {"Ü×ß", "ü×ß", "Ü×ß"},
        {"Σίσυφος ΩΣ", "σίσυφος ωσ", "ΣίΣΥΦΟς ΩΣ"},  // accented and final letters stay
        {"/mod.so/OrderBy", "/mod.so/orderby", "/MOD.SO/ORDERBY"},
        // Bytes of no well-formed character (a lone byte, a cut or overlong sequence) stay.
        {"\xFF\xC3", "\xFF\xC3", "\xFF\xC3"},
        {"a\xD0Z\xC1\x81", "a\xD0z\xC1\x81", "A\xD0Z\xC1\x81"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(core::lowerCase(c.text), c.lower);
        EXPECT_EQ(core::upperCase(c.text), c.upper);
    }
    EXPECT_EQ(core::upperFirst("ёж \xFF"), "Ёж \xFF");
    EXPECT_TRUE(core::sameText("TESSARON5/Кабинет.so/Period", "tessaron5/КАБИНЕТ.SO/period"));
    EXPECT_FALSE(core::sameText("Period", "Periods"));
    // "ё" is a letter of its own, not a variant of "е".
    EXPECT_FALSE(core::sameText("е", "ё"));
    EXPECT_FALSE(core::sameText("\xC9", "é"));  // a stray byte is no Latin-1 letter
    // Characters one case bit apart that are no letters stay different; a name that turns
    // to other letters halfway is compared as text from there.
    const struct {
        const char *a, *b;
        bool same;
    } pairs[] = {
        {"A@Z", "a`z", false}, {"[x]", "{X}", false}, {"_ID", "\x7fid", false},
        {"PID", "pid", true},  {"idЖ", "IDж", true},  {"ID\xFF", "id\xFF", true},
        {"IDЖ", "idЗ", false}, {"Ё1", "ё1", true},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(std::string(p.a) + " / " + p.b);
        EXPECT_EQ(core::sameText(p.a, p.b), p.same);
        // Equality and ordering have to agree on every pair, or a sorted list could hold names
        // that a lookup takes for different.
        EXPECT_EQ(core::sameText(p.a, p.b), core::compareText(p.a, p.b) == 0);
    }
}

TEST(TextUtils, ComparesIgnoringCase) {
    EXPECT_EQ(core::compareText("Ёлка", "ёЛКА"), 0);
    // Compared byte by byte this would come out the other way, since "a" (0x61) is above "A"
    // (0x41).
    EXPECT_LT(core::compareText("abc", "ABD"), 0);
    EXPECT_GT(core::compareText("ab", "A"), 0);
    EXPECT_LT(core::compareText("Z", "я"), 0);  // by code point
    // Folded to lower case, "_" sorts before every letter whatever the case.
    EXPECT_LT(core::compareText("A_B", "aa"), 0);
    EXPECT_TRUE(core::startsWithText("Ивановский", "иВАН"));
    EXPECT_TRUE(core::startsWithText("abc", ""));
    // A text shorter than the prefix cannot start with it, even if it matches as far as it goes.
    EXPECT_FALSE(core::startsWithText("Ив", "ива"));
}

// The one reader of quoted text that SQL, filters and formulas share: a doubled quote inside
// stands for one, and a text that ends before its closing quote has none.
TEST(TextUtils, ReadsQuotedText) {
    // Positions are byte offsets of the opening and closing quote; npos stands for a quote that is
    // never closed.
    struct Case {
        std::string_view text;
        std::size_t open;
        std::size_t close;
        std::string inside;
    };
    // In "''''" the quote at 0 opens, those at 1 and 2 are a pair that stands for one, and the one
    // at 3 closes. "Ёлка" takes eight bytes in UTF-8, so its closing quote is at 9. A text ending
    // in a doubled quote is still open, because the pair belongs to its contents.
    const Case cases[] = {
        {"x = 'it''s' or", 4, 10, "it's"},
        {"''", 0, 1, ""},
        {"''''", 0, 3, "'"},
        {"\"a\"\"b\" 'c'", 0, 5, "a\"b"},  // the opening character is the quote
        {"'Ёлка'", 0, 9, "Ёлка"},
        {"'open", 0, std::string_view::npos, ""},
        {"'ends doubled''", 0, std::string_view::npos, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(core::closingQuote(c.text, c.open), c.close);
        // The inner text is asked for only when a closing quote exists, since its position is an
        // argument.
        if (c.close != std::string_view::npos) {
            EXPECT_EQ(core::quotedText(c.text, c.open, c.close), c.inside);
        }
    }
}

TEST(LocaleFormats, ControlNotationAndFourDigitYears) {
    const auto& ru = FormatSettings::ruRU();
    const auto& en = FormatSettings::enUS();
    EXPECT_EQ(core::localeDateFormat(ru), "dd.MM.yyyy");
    EXPECT_EQ(core::localeTimeFormat(ru), "H:mm:ss");
    EXPECT_EQ(core::localeDateFormat(en), "M/d/yyyy");
    EXPECT_EQ(core::localeTimeFormat(en), "h:mm:ss AP");
    // Month letters become capitals because a small "m" means minutes in the target notation; in
    // "hh:mm" below, the "mm" follows the hours and stays small. Quoted text is copied untouched.
    EXPECT_EQ(core::toControlDateFormat("d mmmm yyyy 'г.'", ru), "d MMMM yyyy 'г.'");
    EXPECT_EQ(core::toControlDateFormat("hh:mm", ru), "HH:mm");
    EXPECT_EQ(core::GetLocaleDateTimeFormat(),
              core::GetLocaleDateFormat() + " " + core::GetLocaleTimeFormat());
    // The result is in capitals whatever the input. A two-digit year is widened in place, a
    // missing one is added after the separator, and a year of four digits is not widened again.
    EXPECT_EQ(core::SetFourDigitYear("DD.MM.YY", "."), "DD.MM.YYYY");
    EXPECT_EQ(core::SetFourDigitYear("yy/mm/dd", "/"), "YYYY/MM/DD");
    EXPECT_EQ(core::SetFourDigitYear("DD.MM", "."), "DD.MM.YYYY");
    EXPECT_EQ(core::SetFourDigitYear("dd.mm.yyyy", "."), "DD.MM.YYYY");
}

// Fixture that replaces the message service with a recorder, so that the functions under test
// leave their requests in memory instead of showing anything. GoogleTest builds a new fixture
// object for each test, so the recorder starts empty.
class MessageBoxes : public ::testing::Test {
protected:
    void SetUp() override { core::MessageService::install(boxes); }
    // These settings outlive the test. A language left at English, for instance, would change the
    // captions the next test expects.
    void TearDown() override {
        core::MessageService::install(nullptr);
        core::Texts::setLanguage(core::Language::Russian);
        core::Texts::setTranslator({});
    }
    std::shared_ptr<core::RecordingMessageService> boxes =
        std::make_shared<core::RecordingMessageService>();
};

TEST_F(MessageBoxes, KindsChooseCaptionIconAndModality) {
    using core::MessageIcon;
    using R = core::MessageBoxRequest;
    core::ShowMessageBox("t", 0);
    core::ShowMessageBox("t", 1);
    core::ShowMessageBox("t", 2);
    core::ShowMessageBox("t", 3);
    core::ShowMessageBox("t", 7);
    // The numbers mean different things to the two functions: 3 is an information box in
    // ShowMessageBox, but an error icon here.
    core::ShowMessageBoxEx("t", "C", 3);
    // The caption is looked up when the box is requested, so the earlier ones stay Russian and
    // only the next is "Error".
    core::Texts::setLanguage(core::Language::English);
    core::ShowMessageBox("t", 1);
    const std::vector<R> expected = {
        {"t", "Подтверждение", MessageIcon::Warning, true, false},
        {"t", "Ошибка", MessageIcon::Error, true, true},
        {"t", "Уведомление", MessageIcon::Information, false, false},
        {"t", "Подтверждение", MessageIcon::Information, true, true},
        {"t", "", MessageIcon::Error, false, false},
        {"t", "C", MessageIcon::Error, false, false},
        {"t", "Error", MessageIcon::Error, true, true},
    };
    EXPECT_EQ(boxes->messages, expected);
}

TEST_F(MessageBoxes, WindowKindsTakeTheGivenCaptionOrTheKindsOwn) {
    using core::MessageIcon;
    using core::MessageKind;
    using R = core::MessageBoxRequest;
    // A given caption replaces only the kind's own caption; the icon and both flags still follow
    // the kind. The plain kind has no caption to fall back on.
    const struct {
        std::string caption;
        MessageKind kind;
        R expected;
    } cases[] = {
        {"", MessageKind::Confirmation, {"t", "Подтверждение", MessageIcon::Warning, true, false}},
        {"", MessageKind::Error, {"t", "Ошибка", MessageIcon::Error, true, true}},
        {"Сбой", MessageKind::Error, {"t", "Сбой", MessageIcon::Error, true, true}},
        {"", MessageKind::Notification, {"t", "Уведомление", MessageIcon::Information, false, false}},
        {"C", MessageKind::Information, {"t", "C", MessageIcon::Information, true, true}},
        {"", MessageKind::Plain, {"t", "", MessageIcon::None, false, false}},
        {"C", MessageKind::Plain, {"t", "C", MessageIcon::None, false, false}},
    };
    for (const auto& c : cases) {
        boxes->messages.clear();
        core::showMessage("t", c.caption, c.kind);
        // Stops the test before an empty list is indexed. The list was cleared above, so entry 0
        // belongs to this case.
        ASSERT_EQ(boxes->messages.size(), 1u);
        EXPECT_EQ(boxes->messages[0], c.expected) << c.caption << " " << int(c.kind);
    }
    core::beep();
    EXPECT_EQ(boxes->beeps, 1);
}

// Services are looked up in three steps: the installed one, then the default, then standard error.
// Passing nullptr removes one step and uncovers the next.
TEST_F(MessageBoxes, RemovingTheInstalledServicePutsTheDefaultBack) {
    auto fallback = std::make_shared<core::RecordingMessageService>();
    core::MessageService::installDefault(fallback);
    core::ShowMessageBox("installed", 2);
    core::MessageService::install(nullptr);
    core::ShowMessageBox("default", 2);
    core::MessageService::installDefault(nullptr);
    EXPECT_EQ(core::MessageService::current(), core::MessageService::standardError());
    // With standard error in charge nobody can reply, and the answer is no.
    EXPECT_FALSE(core::AskYesNo("standard error answers", "No"));
    ASSERT_EQ(boxes->messages.size(), 1u);
    EXPECT_EQ(boxes->messages[0].text, "installed");
    ASSERT_EQ(fallback->messages.size(), 1u);
    EXPECT_EQ(fallback->messages[0].text, "default");
}

TEST_F(MessageBoxes, TranslatedBoxesAndQuestions) {
    // The translator answers for one text and returns nullopt for the rest, which then keep their
    // built-in wording; the caption below is therefore still "Ошибка". The "%s" is filled with the
    // field name.
    core::Texts::setTranslator([](std::string_view name) -> std::optional<std::string> {
        if (name == core::textid::kNeedDataByField) return "Заполните «%s»";
        return std::nullopt;
    });
    core::ShowNeedDataByField("Клиент");
    ASSERT_EQ(boxes->messages.size(), 1u);
    EXPECT_EQ(boxes->messages[0].text, "Заполните «Клиент»");
    EXPECT_EQ(boxes->messages[0].caption, "Ошибка");
    EXPECT_EQ(boxes->messages[0].icon, core::MessageIcon::None);
    // Answers are used up in order. The third question finds none left and gets false.
    boxes->answers = {true, false};
    EXPECT_TRUE(core::AskConfirmation("Удалить?"));
    EXPECT_FALSE(core::AskYesNo("Ещё?", "Вопрос"));
    EXPECT_FALSE(core::AskYesNo("Без ответа", "Вопрос"));
    EXPECT_EQ(boxes->questions.at(0).caption, "Подтверждение");
}
