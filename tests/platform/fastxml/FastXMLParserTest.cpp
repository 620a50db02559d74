/*
 * Feeds small documents to TFastXMLParser and checks the tree under XMLItem(), the elements handed
 * to a streaming visitor, the faults and line numbers reported, and the text written back. Most
 * tests go through load() and saved(), which wrap strings in streams; the file test uses real
 * paths in a scratch folder. Settings such as FastReplResChar and MaxDepth are made before the
 * load they are to affect. One parser may load several times, each load replacing the tree, while
 * a reference to its root item stays usable.
 */
#include "fastxml/FastXMLParser.h"

#include "FuzzReplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Returns the caller's own parser, so that XMLItem() can be chained to the call. The stream is
// gone once this returns, so the parser must have read all it needs by then.
fastxml::TFastXMLParser& load(fastxml::TFastXMLParser& parser, const std::string& bytes) {
    std::istringstream in(bytes);
    parser.LoadFromStream(in);
    return parser;
}

std::string saved(fastxml::TFastXMLParser& parser) {
    std::ostringstream out;
    parser.SaveToStream(out);
    return out.str();
}

// Binary mode keeps CR LF as two characters on every platform, which the checks on line ends rely
// on. A file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(XMLParser, BuildsTheTreeFromTheDocumentElement) {
    fastxml::TFastXMLParser parser;
    // The root item is the document element itself: neither the declaration nor the comment gets
    // an item, so b is the child at index 0.
    auto& root = load(parser, "<?xml version=\"1.0\"?>\r\n<a><!-- c --><b>1</b><c/></a>").XMLItem();
    EXPECT_EQ(root.Name(), "a");
    ASSERT_EQ(root.Count(), 2);
    EXPECT_EQ(root.Items(0).Name(), "b");
    EXPECT_EQ(root.Items(0).Text(), "1");
    EXPECT_EQ(root.Items(1).Name(), "c");
    EXPECT_EQ(root.Items(1).Count(), 0);
    EXPECT_EQ(root.Items(1).Parent(), &root);
    EXPECT_THROW(root.Items(2), core::Error);

    // An empty input is no error but an empty tree. The reference taken before this load is read
    // again below, so the parser has to reuse its root item and not make another.
    load(parser, "");
    EXPECT_EQ(root.Name(), "");
    EXPECT_EQ(root.Count(), 0);
}

// Elements two levels down, from the chosen child on, are handed over one by one as each
// closes (empty ones too, and one the document leaves open) and are not kept; the rest of the
// tree is built as a load builds it.
TEST(XMLParser, StreamsTheElementsOfLongLists) {
    fastxml::TFastXMLParser parser;
    parser.FastReplResChar = true;
    std::vector<std::string> seen;
    const fastxml::TFastXMLParser::Visit visit = [&](int child, fastxml::TXMLItem& item) {
        // The count is taken before ItemByName(), which adds a missing item: asked first, it would
        // make the empty f report one child instead of none.
        const std::string children = std::to_string(item.Count());
        seen.push_back(std::to_string(child) + ":" + item.Name() + "=" +
                       item.ItemByName("v").Text() + "/" + children);
    };
    // Both tokenizers, chosen by the flag, have to give the same elements and the same tree.
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large);
        seen.clear();
        std::istringstream in(
            "<doc><m><x><v>kept</v></x></m><l1><e><v>1 &amp; 2</v><w/></e><f/></l1>"
            "<l2><e><v>3</v></e><g><v>4</v>");
        // Streaming starts at child 1, so m, which is child 0, is kept with its content. The last
        // g is never closed, nor are l2 and doc; it is still handed over when the input ends.
        parser.StreamFromStream(in, large, 1, visit);
        EXPECT_EQ(seen, (std::vector<std::string>{"1:e=1 & 2/2", "1:f=/0", "2:e=3/1", "2:g=4/1"}));
        fastxml::TXMLItem& root = parser.XMLItem();
        ASSERT_EQ(root.Count(), 3);
        EXPECT_EQ(root.Items(0).Items(0).ItemByName("v").Text(), "kept");
        // The lists themselves stay in the tree as items, but empty, because their elements were
        // dropped after the visit.
        EXPECT_EQ(root.Items(1).Count(), 0);
        EXPECT_EQ(root.Items(2).Count(), 0);
    }
}

TEST(XMLParser, JoinsTextRunsAndDecodesEachOnce) {
    fastxml::TFastXMLParser parser;
    parser.FastReplResChar = true;
    auto& root = load(parser, "<a>x &amp;lt;<b/>y</a>").XMLItem();
    // One pass turns &amp;lt; into &lt; and stops there; a second would give a bare <. The element
    // b parts the text into two runs, which are joined with CR LF.
    EXPECT_EQ(root.Text(), "x &lt;\r\ny");
}

// Comments and processing instructions are passed over wherever they stand, holding tags or not:
// inside a text, that text reads as one; after the document element, they are no content.
TEST(XMLParser, CommentsAndInstructionsAreSkippedWhereverTheyStand) {
    fastxml::TFastXMLParser parser;
    auto& root = load(parser,
                      "<?xml version=\"1.0\"?>\n<!-- <a><b> -->\n<a><?pi <c>?><b>Ко<!-- <x> -->фе"
                      "</b><?pi x?><c>1</c></a>\n<!-- </a><d> -->\n<?pi <d>?>\n")
                     .XMLItem();
    // The comment after the end holds an </a>, which must neither close anything nor count as
    // misnamed.
    EXPECT_TRUE(parser.DocumentClosed());
    EXPECT_EQ(parser.MismatchedEndTags(), 0);
    ASSERT_EQ(root.Count(), 2);
    // A comment inside a text adds no line break, unlike an element standing between two runs.
    EXPECT_EQ(root.Items(0).Text(), "Кофе");
    EXPECT_EQ(root.Items(1).Name(), "c");
    EXPECT_EQ(parser.LastLine(), 5);
}

// Nesting deeper than MaxDepth stops at the start tag that goes too deep, with its line, before
// its element is made; the elements of the allowed depth load.
TEST(XMLParser, NestingIsBoundedByMaxDepth) {
    std::string deep;
    for (int i = 0; i < 2'000'000; ++i) deep += "<e>\n";
    const struct {
        const char* what;
        std::string bytes;
        int line;  // 0: loads
    } cases[] = {
        {"as deep as allowed", "<a>\n<b>\n<c><d/></c></b></a>", 0},
        {"an empty tag too deep", "<a>\n<b>\n<c><d><e/></d></c></b></a>", 3},
        {"two million levels", "<a>" + deep, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool streamed : {false, true}) {
            fastxml::TFastXMLParser parser;
            parser.MaxDepth = 4;
            std::istringstream in(c.bytes);
            try {
                if (streamed)
                    parser.StreamFromStream(in, false, 0, [](int, fastxml::TXMLItem&) {});
                else
                    parser.LoadFromStream(in);
                // Reached when nothing was thrown, so a case that expects a fault line fails here;
                // a case that should load but throws fails in the handler instead.
                EXPECT_EQ(c.line, 0) << streamed;
            } catch (const fastxml::EMalformedXML& error) {
                EXPECT_EQ(error.fault(), fastxml::EMalformedXML::Fault::TooDeep) << streamed;
                EXPECT_EQ(error.line(), c.line) << streamed;
            }
        }
    }
}

// Content after the document element names its fault and line, for the importers to say so.
TEST(XMLParser, MalformedStructureIsAFormatError) {
    const std::pair<const char*, int> cases[] = {
        {"<a></a><b/>", 1}, {"<a></a></b>", 1}, {"<a></a>text", 1}, {"<a>\n</a>\n\n<b/>", 4}};
    for (const auto& [bytes, line] : cases) {
        SCOPED_TRACE(bytes);
        fastxml::TFastXMLParser parser;
        try {
            load(parser, bytes);
            // Loading without an exception is the failure here, and the message keeps it apart
            // from a wrong fault or line.
            ADD_FAILURE() << "loaded";
        } catch (const fastxml::EMalformedXML& error) {
            EXPECT_EQ(error.category(), core::ErrorCategory::Format);
            EXPECT_EQ(error.fault(), fastxml::EMalformedXML::Fault::ContentAfterEnd);
            EXPECT_EQ(error.line(), line);
        }
    }
    fastxml::TFastXMLParser parser;
    // A comment and a line break may follow the document element, since neither is content.
    EXPECT_NO_THROW(load(parser, "<a></a><!-- end -->\r\n"));
}

// A cut document and end tags that name another element load (an end tag closes the open
// element whatever it names), and the parser tells of both, so that an importer can refuse them.
TEST(XMLParser, TellsOfACutDocumentAndOfMisnamedEndTags) {
    const struct {
        const char* bytes;
        bool closed;
        int mismatched;
        int mismatchLine;  // the element the first misnamed end tag closed
        int lastLine;
    } cases[] = {
        {"<a><b>1</b></a>", true, 0, 0, 1},
        {"<a>\n<b>1</b>\n", false, 0, 0, 2},
        {"<a>\n<b>\n<![CDATA[x]]></b></a>", false, 2, 3, 3},
        {"<a><b>1</c></a>", true, 1, 1, 1},
        {"<a><b>1</b ></a >\r\n", true, 0, 0, 1},
        {"<a>\n<b>1</b>\n<c>\n<d>2</d>\n</a>\n<!-- x -->\n", false, 1, 3, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        fastxml::TFastXMLParser parser;
        load(parser, c.bytes);
        EXPECT_EQ(parser.DocumentClosed(), c.closed);
        EXPECT_EQ(parser.MismatchedEndTags(), c.mismatched);
        EXPECT_EQ(parser.FirstMismatchLine(), c.mismatchLine);
        EXPECT_EQ(parser.LastLine(), c.lastLine);
    }
}

// 200,000 nested elements (1.8 MB) are read, written, streamed and freed without recursion,
// which would overflow the stack.
TEST(XMLParser, DeeplyNestedElementsDoNotOverflowTheStack) {
    constexpr int kDepth = 200'000;
    std::string bytes;
    for (int i = 0; i < kDepth; ++i) bytes += "<e>\n";
    bytes += "x";
    for (int i = 0; i < kDepth; ++i) bytes += "</e>\n";
    {
        fastxml::TFastXMLParser parser;
        // This setting concerns writing: without it saved() would put each element on a line of
        // its own.
        parser.SetCrLfInAsString(false);
        load(parser, bytes);
        EXPECT_TRUE(parser.DocumentClosed());
        // Written without line breaks, the document is one line: the large tokenizer reads it.
        fastxml::TFastXMLParser again;
        std::istringstream written(saved(parser));
        // The root has a single child, so a start index of kDepth is never reached and the whole
        // tree is kept for the walk below.
        again.StreamFromStream(written, true, kDepth, [](int, fastxml::TXMLItem&) {});
        EXPECT_TRUE(again.DocumentClosed());
        const fastxml::TXMLItem* item = &again.XMLItem();
        // The walk goes by a loop for the same reason the parser does. The document element counts
        // as the first level, hence the start at 1.
        for (int i = 1; i < kDepth; ++i) item = &item->Items(0);
        EXPECT_EQ(item->Text(), "x");
        // Clear() frees one deep tree and the second load builds another, which the destructor
        // frees at the end of the block, so both ways of freeing are tried.
        parser.Clear();
        load(parser, bytes);
    }
    fastxml::TFastXMLParser parser;
    int visited = 0;
    std::istringstream in("<doc><a/><b/><list>" + bytes + "</list></doc>");
    parser.StreamFromStream(in, false, 2, [&](int, fastxml::TXMLItem&) { ++visited; });
    // The list is child 2 and holds one element, the outermost e. The levels nested inside it
    // belong to that element and are not visited on their own.
    EXPECT_EQ(visited, 1);
}

TEST(XMLParser, Decoders) {
    // With `scanning` off, <br/> turns into CR LF, and among the numeric references tried the two
    // for the quote and the ampersand are decoded while &#065; stays. With it on, <br/> is left
    // alone and three-digit references are decoded, but the two-digit &#65; is not. What is not
    // recognised stays as written.
    const struct {
        const char* text;
        bool scanning;
        const char* decoded;
    } cases[] = {
        {"&lt;b&gt;", true, "<b>"},
        {"&#065;&#066;", true, "AB"},
        {"&#abc;", true, "&#abc;"},
        {"&#65;", true, "&#65;"},
        {"&apos;&quot;&amp;", true, "'\"&"},
        {"&lt;b;", true, "<b;"},  // an entity followed by a ";" further on
        {"a & b", true, "a & b"},
        {"&unknown;", true, "&unknown;"},
        {"a<br/>b", true, "a<br/>b"},
        {"a<br/>b", false, "a\r\nb"},
        {"&lt;&gt;&quot;&apos;&#034;&#038;", false, "<>\"'\"&"},
        {"&amp;lt;", false, "&lt;"},
        {"&#065;", false, "&#065;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fastxml::XMLDecode(c.text, c.scanning), c.decoded);
    }
    // CR LF becomes <br/>, the reverse of decoding with `scanning` off, while a lone line feed is
    // kept as it is.
    EXPECT_EQ(fastxml::XMLEncode("a&b<c>\"d'\r\ne\nf"), "a&amp;b&lt;c&gt;&quot;d&apos;<br/>e\nf");
}

TEST(XMLParser, TagNamesAndAttributes) {
    EXPECT_EQ(fastxml::XMLTagName("<a x=\"1\">"), "a");
    EXPECT_EQ(fastxml::XMLTagName("<c/>"), "c");
    EXPECT_EQ(fastxml::XMLTagName("<item>"), "item");

    const auto attributes =
        fastxml::XMLParseAttributes("<a x=\"1 2\" y=\"3\" e=\"\" amp=\"&lt;\"/>", true);
    // Fatal, because the entries are read by index below.
    ASSERT_EQ(attributes.size(), 4u);
    EXPECT_EQ(attributes[0].name, "x");
    EXPECT_EQ(attributes[0].value, "1 2");
    EXPECT_EQ(attributes[1].value, "3");
    EXPECT_EQ(attributes[2].value, "\"\"");  // two quotes alone stay a two-character value
    EXPECT_EQ(attributes[3].value, "<");
    EXPECT_TRUE(fastxml::XMLParseAttributes("<a>", true).empty());
}

TEST(XMLParser, LookupsByNameAddMissingItems) {
    fastxml::TFastXMLParser parser;
    auto& root = load(parser, "<a><B>1</B><c/><b>2</b></a>").XMLItem();
    // Names are compared without regard to case, so "b" finds B at index 0. A search from index 1
    // passes over it and finds the b at index 2.
    EXPECT_EQ(root.IndexOfName("b"), 0);
    EXPECT_EQ(root.IndexOfName("b", 1), 2);
    EXPECT_EQ(root.ItemByName("B").Text(), "1");
    EXPECT_EQ(root.IndexOfName("d"), -1);
    // Unlike IndexOfName(), which answers -1 and changes nothing, this lookup appends the missing
    // item, so it is not for mere questions about whether a name exists.
    auto& added = root.ItemByName("d");
    EXPECT_EQ(root.Count(), 4);
    EXPECT_EQ(root.IndexOf(added), 3);
    root.Move(added, 0);
    EXPECT_EQ(root.Items(0).Name(), "d");
    // Takes out the item that `added` refers to, so the reference is not used after this.
    root.Delete(0);
    EXPECT_EQ(root.Count(), 3);
}

TEST(XMLParser, WritesAndReadsBack) {
    fastxml::TFastXMLParser parser;
    parser.FastReplResChar = true;
    load(parser,
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a k=\"v&amp;w\"><b>1 &lt; 2</b><c/></a>");
    const std::string text = saved(parser);
    // The declaration is written with a blank before its end, and the document element already
    // stands one step of two blanks in. A text gets a line of its own.
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
              "  <a k=\"v&amp;w\">\r\n"
              "    <b>\r\n"
              "      1 &lt; 2\r\n"
              "    </b>\r\n"
              "    <c/>\r\n"
              "  </a>\r\n");
    fastxml::TFastXMLParser again;
    again.FastReplResChar = true;
    auto& root = load(again, text).XMLItem();
    EXPECT_EQ(root.Attributes()[0].value, "v&w");
    // The line breaks and blanks the writer put around the text are gone after reading, so a saved
    // document gives the same values again.
    EXPECT_EQ(root.Items(0).Text(), "1 < 2");
    EXPECT_EQ(again.Encoding, "UTF-8");

    parser.SetCrLfInAsString(false);
    // AsXML() gives the element alone, without the declaration, and on one line now that line
    // breaks are off.
    EXPECT_EQ(parser.XMLItem().AsXML(0), "<a k=\"v&amp;w\"><b>1 &lt; 2</b><c/></a>");
}

TEST(XMLParser, FilesStyleSheetsAndLongLines) {
    const fs::path folder = fs::path(TESS_TEST_SCRATCH_DIR) / "fastxml";
    fs::create_directories(folder);
    fastxml::TFastXMLParser parser;
    load(parser, "<?xml-stylesheet type=\"text/xsl\" href=\"view.xsl\"?><a>1</a>");
    EXPECT_EQ(parser.StyleSheet, "view.xsl");
    EXPECT_EQ(parser.Encoding, "windows-1251");  // the imported files' coding until one is declared

    parser.SaveToFile(folder / "doc.xml");
    EXPECT_NE(readFile(folder / "doc.xml").find("href=\"view.xsl\"?>\r\n"), std::string::npos);
    // Under the extension XSL, written here in capitals, the link to the style sheet is left out.
    parser.SaveToFile(folder / "doc.XSL");
    EXPECT_EQ(readFile(folder / "doc.XSL").find("xml-stylesheet"), std::string::npos);

    // A cancelled save leaves the file as it was.
    parser.BeforeSave = [](fastxml::TFastXMLParser&, bool& allow) { allow = false; };
    parser.XMLItem().SetText("2");
    parser.SaveToFile(folder / "doc.xml");
    EXPECT_NE(readFile(folder / "doc.xml").find("1"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "doc.xml.saving"));

    // The temporary stream is closed at the end of this statement, so the reader below finds the
    // whole file. The single line of over 9000 characters must come back uncut.
    std::ofstream(folder / "long.xml", std::ios::binary)
        << "<a><b>" << std::string(9000, 'z') << "</b></a>";
    fastxml::TFastXMLParser reader;
    reader.LoadFromFile(folder / "long.xml");
    EXPECT_EQ(reader.XMLItem().Items(0).Text().size(), 9000u);

    EXPECT_THROW(reader.LoadFromFile(folder / "missing.xml"), core::Error);
}

TEST(XMLParser, Events) {
    fastxml::TFastXMLParser parser;
    int changes = 0, loads = 0;
    parser.XMLItemChanged = [&](fastxml::TFastXMLParser& sender, fastxml::TXMLItem&) {
        EXPECT_EQ(&sender, &parser);
        ++changes;
    };
    parser.OnLoaded = [&](fastxml::TFastXMLParser&) { ++loads; };
    load(parser, "<a><b/><c/></a>");
    EXPECT_EQ(changes, 0);  // a load reports no changes
    EXPECT_EQ(loads, 1);
    // SetText() and New() report one change each, which makes the two expected below.
    parser.XMLItem().Items(0).SetText("x");
    parser.XMLItem().New();
    EXPECT_EQ(changes, 2);

    // A handler that clears `allow` makes the load do nothing: the tree with a at its root remains
    // and no exception is thrown.
    parser.BeforeLoad = [](fastxml::TFastXMLParser&, bool& allow) { allow = false; };
    load(parser, "<z/>");
    EXPECT_EQ(parser.XMLItem().Name(), "a");

    parser.BeforeClear = [](fastxml::TFastXMLParser&, bool& allow) { allow = false; };
    parser.Clear();
    // The three children are b, c and the one New() added; a refused Clear() removes none of them.
    EXPECT_EQ(parser.XMLItem().Count(), 3);
}

TEST(XMLParser, FuzzRegressions) {
    testsupport::replayFuzzInputs(TESS_FASTXML_REGRESSIONS);
}

}  // namespace
