#include "fastxml/FastXMLTokenizer.h"

#include <algorithm>
#include <cstring>

namespace fastxml {

namespace {

constexpr std::size_t kStandardCapacity = 4096;

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

TXMLTokenKind tagKind(std::string_view tag) {
    if (startsWithNoCase(tag, "<?xml")) return xtDeclaration;
    if (tag.starts_with("<?")) return xtInstruction;
    if (tag.starts_with("<!--")) return xtComment;
    if (tag.ends_with("/>")) return xtEmptyTag;
    if (tag.starts_with("</")) return xtEndTag;
    return xtStartTag;
}

void removeAll(std::string& text, std::string_view pair) {
    std::size_t out = 0;
    for (std::size_t in = 0; in < text.size();) {
        if (text.compare(in, pair.size(), pair) == 0) {
            in += pair.size();
        } else {
            text[out++] = text[in++];
        }
    }
    text.resize(out);
}

}  // namespace

EMalformedXML::EMalformedXML(Fault fault, std::string message, int line)
    : core::Error(core::ErrorCategory::Format, std::move(message)), fault_(fault), line_(line) {}

EMalformedXML::~EMalformedXML() = default;

EParserError::EParserError(std::string message, int line)
    : EMalformedXML(Fault::LineTooLong, std::move(message), line) {}

EParserError::~EParserError() = default;

TXMLTokenizer::TXMLTokenizer(std::istream& stream) : TXMLTokenizer(stream, kStandardCapacity) {}

TXMLTokenizer::TXMLTokenizer(std::istream& stream, std::size_t capacity)
    : stream_(stream), buffer_(capacity + 1, '\0'), capacity_(capacity) {
    NextToken();
}

TXMLTokenizer::~TXMLTokenizer() {
    stream_.clear();
    stream_.seekg(-std::streamoff(dataEnd_ - tokenStart_), std::ios::cur);
}

void TXMLTokenizer::FailLineTooLong() const {
    throw EParserError("Line too long at line " + std::to_string(line_), line_);
}

bool TXMLTokenizer::ReadBuffer(std::size_t keepFrom) {
    buffer_[released_] = savedByte_;
    const std::size_t releasedBefore = released_ - keepFrom;
    std::memmove(buffer_.data(), buffer_.data() + keepFrom, dataEnd_ - keepFrom);
    dataEnd_ -= keepFrom;
    position_ -= keepFrom;
    tokenStart_ = tokenStart_ >= keepFrom ? tokenStart_ - keepFrom : 0;

    stream_.read(buffer_.data() + dataEnd_, std::streamsize(capacity_ - dataEnd_));
    dataEnd_ += std::size_t(stream_.gcount());
    if (stream_.bad()) throw core::Error(core::ErrorCategory::File, "The file could not be read");

    released_ = dataEnd_;
    // While more data follows, scanning gets whole lines only: the cut-off line waits for the
    // next refill at the buffer's front. At the end of the stream the last line is released
    // even without a line feed after it.
    streamEnded_ = dataEnd_ < capacity_ || stream_.peek() == std::istream::traits_type::eof();
    if (!streamEnded_) {
        const char* begin = buffer_.data();
        const char* lastLineFeed = nullptr;
        for (const char* p = begin + capacity_ - 1; p-- > begin;) {
            if (*p == '\n') {
                lastLineFeed = p;
                break;
            }
        }
        if (lastLineFeed == nullptr) FailLineTooLong();
        released_ = std::size_t(lastLineFeed - begin) + 1;
    }
    savedByte_ = buffer_[released_];
    buffer_[released_] = '\0';
    return released_ > releasedBefore;
}

void TXMLTokenizer::SkipBlanks() {
    for (;;) {
        const auto c = static_cast<unsigned char>(buffer_[position_]);
        if (c == 0) {
            // The sentinel asks for a refill; a zero that stays is the end of the input.
            if (position_ != released_ || !ReadBuffer(position_)) return;
            continue;
        }
        if (c > 32) return;
        if (c == '\n') ++line_;
        ++position_;
    }
}

TXMLTokenKind TXMLTokenizer::NextToken() {
    line_ += tokenLines_;
    tokenLines_ = 0;
    SkipBlanks();
    tokenStart_ = position_;
    const char first = buffer_[position_];
    if (first == '\0') {
        kind_ = xtEnd;
    } else if (first == '<') {
        // A tag may run over lines; its rest is brought in by refills, never scanned past. A
        // comment ends only at "-->" and an instruction at "?>": the ">" of a tag inside a
        // comment, or of a condition in an instruction, does not end them. The form is known
        // from the tag's first bytes, which may stand before a refill.
        enum class Form { Unknown, Tag, Comment, Instruction } form = Form::Unknown;
        std::size_t p = position_ + 1;
        for (;;) {
            const char c = buffer_[p];
            if (form == Form::Unknown && c != '\0') {
                const std::size_t at = p - tokenStart_;
                if (at == 1)
                    form = c == '?' ? Form::Instruction : c == '!' ? Form::Unknown : Form::Tag;
                else if (c != '-')
                    form = Form::Tag;
                else if (at == 3)
                    form = Form::Comment;  // "<!--"
            }
            if (c == '>') {
                const std::size_t length = p - tokenStart_;  // bytes before the ">"
                const bool ends = form == Form::Comment ? length >= 6 && buffer_[p - 1] == '-' &&
                                                              buffer_[p - 2] == '-'
                                  : form == Form::Instruction ? length >= 3 && buffer_[p - 1] == '?'
                                                              : true;
                if (ends) break;
            }
            if (c == '\0') {
                if (p != released_) {
                    throw EMalformedXML(EMalformedXML::Fault::ZeroByteInTag,
                                        "A zero byte inside a tag at line " + std::to_string(line_),
                                        line_);
                }
                const std::size_t scanned = p - tokenStart_;
                if (!ReadBuffer(tokenStart_)) {
                    if (!streamEnded_) FailLineTooLong();
                    throw EMalformedXML(EMalformedXML::Fault::TagNotClosed,
                                        "A tag is not closed at line " + std::to_string(line_),
                                        line_);
                }
                p = tokenStart_ + scanned;
                continue;
            }
            ++p;
        }
        position_ = p + 1;
        kind_ =
            form == Form::Comment
                ? xtComment
                : tagKind(std::string_view(buffer_.data() + tokenStart_, position_ - tokenStart_));
    } else {
        // A text run ends before the next tag, or where the released data ends; its trailing
        // blanks and line breaks are not part of it.
        std::size_t p = position_;
        std::size_t end = position_;
        for (char c; (c = buffer_[p]) != '<' && c != '\0'; ++p) {
            if (static_cast<unsigned char>(c) > 32) end = p + 1;
        }
        position_ = end;
        kind_ = xtText;
    }
    tokenLines_ = int(std::count(buffer_.data() + tokenStart_, buffer_.data() + position_, '\n'));
    return kind_;
}

std::string TXMLTokenizer::TokenString() const {
    std::string text(buffer_.data() + tokenStart_, position_ - tokenStart_);
    if (text.find_first_of("\r\n") != std::string::npos) {
        removeAll(text, "\r\n");
        removeAll(text, "\n\r");
    }
    if (text.find("  ") != std::string::npos) {
        const auto last = std::unique(text.begin(), text.end(),
                                      [](char a, char b) { return a == ' ' && b == ' '; });
        text.erase(last, text.end());
    }
    return text;
}

TXMLLargeTokenizer::TXMLLargeTokenizer(std::istream& stream)
    : TXMLTokenizer(stream, [&stream] {
          const auto here = stream.tellg();
          stream.seekg(0, std::ios::end);
          const auto end = stream.tellg();
          stream.seekg(here);
          return here < 0 || end < here ? std::size_t(0) : std::size_t(end - here);
      }()) {}

}  // namespace fastxml
