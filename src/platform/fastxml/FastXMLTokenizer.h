#pragma once

#include "core/Error.h"
#include "fastxml/fastxml_export.h"

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

namespace fastxml {

// A document the reader cannot take: what is wrong and on which line, for the caller to say in
// its user's words (the message is the log's).
class FASTXML_EXPORT EMalformedXML : public core::Error {
public:
    enum class Fault { LineTooLong, ZeroByteInTag, TagNotClosed, ContentAfterEnd, TooDeep };
    EMalformedXML(Fault fault, std::string message, int line);
    ~EMalformedXML() override;
    Fault fault() const noexcept { return fault_; }
    int line() const noexcept { return line_; }

private:
    Fault fault_;
    int line_;
};

// The tokenizer met a line longer than its buffer: the parser then reads the file again with
// TXMLLargeTokenizer, whose buffer holds the whole stream.
class FASTXML_EXPORT EParserError : public EMalformedXML {
public:
    EParserError(std::string message, int line);
    ~EParserError() override;
};

enum TXMLTokenKind : int {
    xtEnd = 0,
    xtComment = 6,
    xtInstruction = 7,  // a processing instruction other than the XML declaration
    xtDeclaration = 8,
    xtText = 9,
    xtStartTag = 10,
    xtEndTag = 11,
    xtEmptyTag = 12,
};

// Cuts the bytes of a goods-check or goods file into a flat sequence of tags, comments,
// processing instructions, declarations and text runs: no nesting, namespaces, DTD or CDATA,
// and no character coding (the imported files are Windows-1251 bytes and stay so). A comment
// ends at "-->" and an instruction at "?>", whatever tags or ">" stand inside them.
//
// The buffer holds 4,096 bytes and is handed to scanning in whole lines only, with a zero
// sentinel after the last released byte instead of bounds checks; a line longer than the
// buffer throws EParserError. The constructor reads the first token.
//
//   fastxml::TXMLTokenizer tokens(stream);
//   for (auto kind = tokens.TokenKind(); kind != fastxml::xtEnd; kind = tokens.NextToken())
//       use(kind, tokens.TokenString());
class FASTXML_EXPORT TXMLTokenizer {
public:
    explicit TXMLTokenizer(std::istream& stream);
    // Puts the stream back to the start of the current token: what was read ahead is unread.
    ~TXMLTokenizer();
    TXMLTokenizer(const TXMLTokenizer&) = delete;
    TXMLTokenizer& operator=(const TXMLTokenizer&) = delete;

    TXMLTokenKind NextToken();
    TXMLTokenKind TokenKind() const { return kind_; }
    // The current token's bytes with every CR LF and LF CR pair removed and runs of spaces
    // made single.
    std::string TokenString() const;
    // The line the current token starts on (the first is 1), counting the line feeds of every
    // token and blank before it.
    int LineNumber() const { return line_; }
    // The line the current token ends on.
    int EndLineNumber() const { return line_ + tokenLines_; }

protected:
    TXMLTokenizer(std::istream& stream, std::size_t capacity);

private:
    // Brings more of the stream into the buffer, keeping the bytes from `keepFrom` on;
    // false when nothing new could be released for scanning.
    bool ReadBuffer(std::size_t keepFrom);
    void SkipBlanks();
    [[noreturn]] void FailLineTooLong() const;

    std::istream& stream_;
    std::vector<char> buffer_;  // capacity plus one byte, so the sentinel always has room
    std::size_t capacity_;
    std::size_t dataEnd_ = 0;   // end of the bytes read from the stream
    std::size_t position_ = 0;  // start of the input not yet consumed
    std::size_t released_ = 0;  // end of the bytes released for scanning: the sentinel's place
    std::size_t tokenStart_ = 0;
    int line_ = 1;
    int tokenLines_ = 0;  // the line feeds inside the current token
    char savedByte_ = 0;  // the byte the sentinel covers
    bool streamEnded_ = false;
    TXMLTokenKind kind_ = xtEnd;
};

// The same tokenizer with a buffer as large as the whole stream, for files with lines too long
// for the standard one.
class FASTXML_EXPORT TXMLLargeTokenizer : public TXMLTokenizer {
public:
    explicit TXMLLargeTokenizer(std::istream& stream);
};

}  // namespace fastxml
