/*
 * Builds two sample letters, turns them into bytes with mail::writeMime and compares those with
 * golden files, in which the Date field is masked. Further tests check the header encoding, the
 * choice of character set and the date text by themselves. Character set and date depend on
 * environment variables, so these are set before the call and cleared afterwards.
 */
#include "MailTestUtil.h"

#include "core/Error.h"
#include "mail/MailCharset.h"
#include "mail/MimeWriter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using mailtest::LocaleScope;

// The letters of the golden files: one plain and Latin, one Russian with attachments.
mail::MimeMessage latinLetter() {
    mail::MimeMessage m;
    m.charset = "";  // the workstation's set
    m.fromAddress = "ops@example.org";
    // Quotes and a backslash must be escaped inside a quoted name.
    m.fromName = "Ops \"Desk\" \\ 1";
    m.subject = "Monthly report";
    // The four addresses make a To field of more than 78 characters, long enough to need folding.
    m.to = {"a@example.org", "b@example.org", "c.very.long.name@example.org",
            "d.another.long.name@example.org"};
    m.organization = "Fuel Cards Ltd";
    m.bodyLines = {"Hello,", ".a line that starts with a dot", "", "Bye"};
    // A fixed time keeps the letter the same from run to run, but its text still depends on the
    // time zone.
    m.date = 1800000000;
    return m;
}

// Writes the attachments into dir, which must outlive the call of writeMime since the letter holds
// only their paths.
mail::MimeMessage russianLetter(const std::filesystem::path& dir) {
    mail::MimeMessage m;
    m.fromAddress = "ops@example.org";
    m.fromName = "Отдел отчётов";
    m.subject = "Отчёты по топливным картам за ноябрь 2026 года для клиента ООО «Ромашка»";
    m.to = {"client@example.org"};
    m.organization = "ООО «Процессинг»";
    m.bodyLines = {"Добрый день!", "Отчёты во вложении.\r\nС уважением"};
    std::string bytes;
    // 300 bytes cover the 256 byte values and repeat 0 to 43, so NULs and line ends inside an
    // attachment are tried too.
    for (int i = 0; i < 300; ++i) bytes += char(i % 256);
    mailtest::writeBytes(dir / "Отчёт.xlsx", bytes);
    mailtest::writeBytes(dir / "empty.txt", "");
    m.attachments = {{dir / "Отчёт.xlsx"}, {dir / "empty.txt"}};
    m.date = 1800000000;
    return m;
}

TEST(MimeWriter, LatinLetterWithoutAttachments) {
    LocaleScope en("en_US.UTF-8");
    const std::string bytes = mail::writeMime(latinLetter());
    mailtest::expectGolden("latin-plain.eml", bytes);
    EXPECT_NE(bytes.find("Content-Type: text/plain; charset=ISO-8859-1\r\n"), std::string::npos);
    // A letter without attachments goes out as plain text with no MIME-Version field.
    EXPECT_EQ(bytes.find("MIME-Version"), std::string::npos);
}

TEST(MimeWriter, RussianLetterWithAttachments) {
    LocaleScope ru("ru_RU.UTF-8");
    QTemporaryDir dir;
    const std::string bytes = mail::writeMime(russianLetter(dir.path().toStdString()));
    mailtest::expectGolden("russian-attachments.eml", bytes);
    // No line of the letter passes the limit of the format.
    std::size_t start = 0;
    // Each search starts after the last line end found, so the length measured leaves out the CR
    // LF.
    for (auto end = bytes.find("\r\n"); end != std::string::npos; end = bytes.find("\r\n", start)) {
        EXPECT_LE(end - start, 998u);
        start = end + 2;
    }
}

TEST(MimeWriter, MissingAttachmentFails) {
    mail::MimeMessage m = latinLetter();
    m.attachments = {{"/nonexistent/report.xlsx"}};
    // The letter must fail as a whole, not go out without the file.
    EXPECT_THROW(mail::writeMime(m), core::Error);
}

TEST(MimeWriter, HeaderTextsAndAddresses) {
    struct Case {
        const char* text;
        const char* charset;
        const char* expected;
    };
    // The text is UTF-8 and is converted before it is encoded: é becomes the single byte E9 in
    // ISO-8859-1 and so =E9. In the Q form a space is written as an underscore. The last case
    // encodes its line break as =0D=0A, so that "Bcc:" cannot start a header field of its own.
    const Case texts[] = {
        {"Plain subject", "Windows-1251", "Plain subject"},
        {"Отчёт", "Windows-1251", "=?Windows-1251?B?zvL3uPI=?="},
        {"Café report", "ISO-8859-1", "=?ISO-8859-1?Q?Caf=E9_report?="},
        {"Tab\there", "ISO-8859-1", "=?ISO-8859-1?Q?Tab=09here?="},
        {"line\r\nBcc: x@y", "ISO-8859-1", "=?ISO-8859-1?Q?line=0D=0ABcc=3A_x=40y?="},
    };
    for (const auto& c : texts) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(mail::encodeHeaderText(c.text, c.charset), c.expected);
    }
    // A long text is split into words of at most 75 characters on folded lines.
    const std::string longText =
        mail::encodeHeaderText(std::string(40, 'z') + std::string(60, '\xe9'), "ISO-8859-1");
    std::size_t start = 0;
    int words = 0;
    // The loop has no condition because the last word has no separator after it and must still be
    // measured; the break follows the check.
    for (auto end = longText.find("\r\n ");; end = longText.find("\r\n ", start)) {
        const auto word =
            longText.substr(start, end == std::string::npos ? std::string::npos : end - start);
        EXPECT_LE(word.size(), 75u);
        ++words;
        if (end == std::string::npos) break;
        // Skips the CR LF and the space that begins a folded line.
        start = end + 3;
    }
    EXPECT_GT(words, 1);

    EXPECT_EQ(mail::formatAddress("", "a@b.c", "ISO-8859-1"), "a@b.c");
    EXPECT_EQ(mail::formatAddress("A \"B\" \\C", "a@b.c", "ISO-8859-1"),
              "\"A \\\"B\\\" \\\\C\" <a@b.c>");
    // Ж is the single byte C6 in Windows-1251, which base64 writes as xg==.
    EXPECT_EQ(mail::formatAddress("Ж", "a@b.c", "Windows-1251"), "=?Windows-1251?B?xg==?= <a@b.c>");
}

TEST(MimeWriter, CharsetFollowsTheLocale) {
    const std::pair<const char*, const char*> cases[] = {
        {"ru_RU.UTF-8", "Windows-1251"},
        {"uk_UA.UTF-8", "Windows-1251"},
        {"en_US.UTF-8", "ISO-8859-1"},
        {"C", "ISO-8859-1"},
    };
    for (auto [lang, set] : cases) {
        SCOPED_TRACE(lang);
        LocaleScope scope(lang);
        EXPECT_EQ(mail::GetDefaultCharset(), set);
        // Both arguments are overwritten: a blank name gives way to the locale's set, and the
        // encoding becomes B for the Cyrillic set and Q for the Latin one.
        std::string name = "  ";
        char encoding = 0;
        mail::GetHeaderEncoding(encoding, name);
        EXPECT_EQ(name, set);
        EXPECT_EQ(encoding, std::string(set) == "Windows-1251" ? 'B' : 'Q');
    }
    EXPECT_TRUE(mail::IsCyrillicCharset("KOI8-R"));
    EXPECT_FALSE(mail::IsCyrillicCharset("utf-8"));
}

TEST(MimeWriter, InternetDate) {
    setenv("TZ", "Europe/Moscow", 1);
    // Makes the C library take up the new TZ value.
    tzset();
    // The time is 08:00 UTC, hence 11:00 at +0300 and 03:00 at -0500.
    EXPECT_EQ(mail::internetDate(1800000000), "Fri, 15 Jan 2027 11:00:00 +0300");
    setenv("TZ", "America/New_York", 1);
    tzset();
    EXPECT_EQ(mail::internetDate(1800000000), "Fri, 15 Jan 2027 03:00:00 -0500");
    unsetenv("TZ");
    tzset();
}

}  // namespace
