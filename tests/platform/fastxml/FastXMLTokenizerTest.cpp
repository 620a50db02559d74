/*
 * Feeds raw bytes to the XML tokenizers and checks the kinds, cleaned texts, line numbers and
 * errors that come out. Whole token lists are gathered by tokenize(); tests about lines, faults
 * and the stream position drive a tokenizer by hand. The default tokenizer gives up on over-long
 * lines with EParserError where TXMLLargeTokenizer reads on, while malformed markup is reported as
 * EMalformedXML with a fault and a line.
 */
#include "fastxml/FastXMLTokenizer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using fastxml::TXMLTokenKind;
using Tokens = std::vector<std::pair<TXMLTokenKind, std::string>>;

// The tokenizer is a parameter so that the large one can be held to the same expected list. An
// error while reading passes to the caller, and the tokens gathered so far are lost.
template <class Tokenizer = fastxml::TXMLTokenizer>
Tokens tokenize(const std::string& bytes) {
    std::istringstream in(bytes);
    Tokenizer tokens(in);
    Tokens out;
    // The constructor already stands on the first token, so its kind is taken before NextToken()
    // is called; starting with NextToken() would drop that token.
    for (auto kind = tokens.TokenKind(); kind != fastxml::xtEnd; kind = tokens.NextToken())
        out.emplace_back(kind, tokens.TokenString());
    return out;
}

TEST(XMLTokenizer, KindsAndTexts) {
    using namespace fastxml;
    const struct {
        const char* name;
        std::string bytes;
        Tokens expected;
    } cases[] = {
        {"empty stream", "", {}},
        {"blanks only", " \r\n\t ", {}},
        {"declaration in any case",
         "<?XmL version=\"1.0\"?>",
         {{xtDeclaration, "<?XmL version=\"1.0\"?>"}}},
        {"style sheet declaration",
         "<?xml-stylesheet href=\"a.xsl\"?>",
         {{xtDeclaration, "<?xml-stylesheet href=\"a.xsl\"?>"}}},
        {"other processing instruction", "<?php x?>", {{xtInstruction, "<?php x?>"}}},
        {"instruction holding >",
         "<?pi a > b?><a>",
         {{xtInstruction, "<?pi a > b?>"}, {xtStartTag, "<a>"}}},
        {"empty instruction",
         "<?"
         "?>",
         {{xtInstruction,
           "<?"
           "?>"}}},
        {"declaration holding />", "<?xml a/?>", {{xtDeclaration, "<?xml a/?>"}}},
        {"start, empty and end tags",
         "<a><b/></a>",
         {{xtStartTag, "<a>"}, {xtEmptyTag, "<b/>"}, {xtEndTag, "</a>"}}},
        {"end tag ending in />", "</a/>", {{xtEmptyTag, "</a/>"}}},
        {"comment", "<!-- note -->", {{xtComment, "<!-- note -->"}}},
        {"comment holding >", "<!-- a > b -->", {{xtComment, "<!-- a > b -->"}}},
        {"comment holding tags",
         "<!-- <checkHead><ID>1</ID></checkHead> --><a>",
         {{xtComment, "<!-- <checkHead><ID>1</ID></checkHead> -->"}, {xtStartTag, "<a>"}}},
        {"empty comment", "<!----><a>", {{xtComment, "<!---->"}, {xtStartTag, "<a>"}}},
        {"comment ending in --->",
         "<!-- x ---><a>",
         {{xtComment, "<!-- x --->"}, {xtStartTag, "<a>"}}},
        {"a tag starting <!", "<!DOCTYPE a>", {{xtStartTag, "<!DOCTYPE a>"}}},
        {"text trimmed, CR LF removed, spaces made single",
         "<a>  ab\r\ncd  e \r\n</a>",
         {{xtStartTag, "<a>"}, {xtText, "abcd e"}, {xtEndTag, "</a>"}}},
        {"LF CR removed too", "x\n\ry", {{xtText, "xy"}}},
        {"a lone line feed stays",
         "<a>x\ny</a>",
         {{xtStartTag, "<a>"}, {xtText, "x\ny"}, {xtEndTag, "</a>"}}},
        {"tabs stay", "a\t\tb", {{xtText, "a\t\tb"}}},
        {"tag over lines", "<a\r\n b=\"1\">", {{xtStartTag, "<a b=\"1\">"}}},
        {"zero byte ends the input", std::string("<a>\0<b>", 7), {{xtStartTag, "<a>"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tokenize(c.bytes), c.expected);
    }
}

// A token's line is the one it starts on, counting the line feeds of the tags, comments,
// instructions and texts before it as well as of the blanks between them.
TEST(XMLTokenizer, CountsLinesBetweenTokens) {
    std::istringstream in("<a>\n\n<b>\r\n<c\n d=\"1\">x\ny\n</c><!-- 1\n2\n -->\n<?pi\n?><e/>");
    fastxml::TXMLTokenizer tokens(in);
    std::vector<std::pair<int, int>> lines;  // start and end of each token
    for (auto kind = tokens.TokenKind(); kind != fastxml::xtEnd; kind = tokens.NextToken())
        lines.emplace_back(tokens.LineNumber(), tokens.EndLineNumber());
    EXPECT_EQ(lines, (std::vector<std::pair<int, int>>{
                         {1, 1}, {3, 3}, {4, 5}, {5, 6}, {7, 7}, {7, 9}, {10, 11}, {11, 11}}));
}

// Documents larger than the 4 KB buffer: tags that run over lines and cross a refill come
// whole, and no byte is lost or doubled at the seams.
TEST(XMLTokenizer, RefillsKeepEveryToken) {
    std::string bytes;
    Tokens expected;
    // Records take 34 to 38 bytes, depending on the digits of the number, 22580 bytes in total. In
    // the expected tag the CR LF pairs are gone and the two spaces before no have become one.
    for (int i = 0; i < 600; ++i) {
        const std::string n = std::to_string(i);
        bytes += "<item\r\n  no=\"" + n + "\"\r\n>value " + n + "</item>\r\n";
        expected.push_back({fastxml::xtStartTag, "<item no=\"" + n + "\">"});
        expected.push_back({fastxml::xtText, "value " + n});
        expected.push_back({fastxml::xtEndTag, "</item>"});
    }
    ASSERT_GT(bytes.size(), 4 * 4096u);
    EXPECT_EQ(tokenize(bytes), expected);
    EXPECT_EQ(tokenize<fastxml::TXMLLargeTokenizer>(bytes), expected);
}

// A comment or an instruction that crosses a refill ends at its own end, not at a ">" before
// it, and an unclosed one is a tag not closed, named by the line it starts on.
TEST(XMLTokenizer, CommentsAndInstructionsCrossRefills) {
    std::string bytes;
    for (int i = 0; i < 300; ++i) bytes += "<a>" + std::to_string(i) + "</a>\n";
    // Both bodies hold a complete <b> and a lone > on their last line, so stopping at an early >
    // would leave extra tokens and shift the last three.
    const std::string comment = "<!-- <b>\n" + std::string(200, 'c') + "\n> -->";
    const std::string instruction = "<?pi <b>\n" + std::string(200, 'p') + "\n> ?>";
    const std::string text = bytes.substr(0, 4050) + "\n" + comment + "\n" + instruction + "\n<z/>";
    const Tokens tokens = tokenize(text);
    ASSERT_GE(tokens.size(), 3u);
    EXPECT_EQ(tokens[tokens.size() - 3].first, fastxml::xtComment);
    EXPECT_EQ(tokens[tokens.size() - 2].first, fastxml::xtInstruction);
    EXPECT_EQ(tokens.back(), std::make_pair(fastxml::xtEmptyTag, std::string("<z/>")));

    for (const std::string& open : {std::string("<!-- x >\n"), std::string("<?pi x >\n")}) {
        std::istringstream in("<a>\n<b/>\n" + open + "<c/>\n");
        try {
            fastxml::TXMLTokenizer tokens(in);
            while (tokens.NextToken() != fastxml::xtEnd) {
            }
            ADD_FAILURE() << "read " << open;
        } catch (const fastxml::EMalformedXML& error) {
            EXPECT_EQ(error.fault(), fastxml::EMalformedXML::Fault::TagNotClosed) << open;
            EXPECT_EQ(error.line(), 3) << open;
        }
    }
}

TEST(XMLTokenizer, LongLinesNeedTheLargeTokenizer) {
    const std::string longText(5000, 'x');
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"one line without line feed", "<a>" + longText + "</a>"},
        {"one line and a line feed", "<a>" + longText + "</a>\n"},
        {"a short line, then a long one", "<a>\n<b>" + longText + "</b></a>"},
        {"a tag longer than the buffer over many lines", "<a" + std::string(600, ' ').append([] {
             // The CR LF pairs go when the tag is cleaned, which leaves 7 to 9 bytes per
             // attribute, 4390 together, so the token still exceeds the 4096 checked below.
             std::string lines;
             for (int i = 0; i < 500; ++i) lines += "\r\n x" + std::to_string(i) + "=\"1\"";
             return lines;
         }()) + "/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(tokenize(c.bytes), fastxml::EParserError);
        const Tokens tokens = tokenize<fastxml::TXMLLargeTokenizer>(c.bytes);
        ASSERT_FALSE(tokens.empty());
        std::size_t length = 0;
        for (const auto& token : tokens) length += token.second.size();
        EXPECT_GT(length, 4096u);
    }
}

TEST(XMLTokenizer, AnUnclosedTagIsAFormatErrorNotALongLine) {
    using Fault = fastxml::EMalformedXML::Fault;
    const struct {
        std::string bytes;
        Fault fault;
        int line;
    } cases[] = {{"<a", Fault::TagNotClosed, 1},
                 {"<a>\r\n<b\r\n c=\"1\"", Fault::TagNotClosed, 2},
                 {std::string("<a>\n\n<a\0>", 8), Fault::ZeroByteInTag, 3}};
    for (const auto& c : cases) {
        try {
            tokenize(c.bytes);
            ADD_FAILURE() << "no error for " << c.bytes;
        } catch (const fastxml::EParserError&) {
            // Being listed first, this handler would also catch an EMalformedXML derived from
            // EParserError, so the test holds the two types apart.
            ADD_FAILURE() << "a long-line error for " << c.bytes;
        } catch (const fastxml::EMalformedXML& error) {
            EXPECT_EQ(error.category(), core::ErrorCategory::Format);
            EXPECT_EQ(error.fault(), c.fault) << c.bytes;
            EXPECT_EQ(error.line(), c.line) << c.bytes;
        }
    }
}

// What was read ahead goes back to the stream: it stands at the current token's start.
TEST(XMLTokenizer, GivesBackWhatItReadAhead) {
    std::istringstream in("<a>xyz<b>");
    {
        fastxml::TXMLTokenizer tokens(in);
        tokens.NextToken();
        ASSERT_EQ(tokens.TokenString(), "xyz");
    }
    // The text starts after the 3 bytes of <a>. The tokenizer is destroyed before the position is
    // read, and tellg() gives -1 on a failed stream, so reading ahead to the end must not leave it
    // failed.
    EXPECT_EQ(in.tellg(), 3);
}

}  // namespace
