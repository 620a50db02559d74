#include "mail/SmtpReply.h"

namespace mail {

namespace {

constexpr std::size_t maxLine = 4096;
// Lines of one reply beyond this are dropped: a server cannot make us keep more.
constexpr std::size_t maxLines = 256;
// Only the latest replies are kept.
constexpr std::size_t maxReplies = 64;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string SmtpReply::text() const {
    std::string out = code > 0 ? std::to_string(code) : std::string();
    for (const auto& l : lines) {
        if (!out.empty()) out += ' ';
        out += l;
    }
    return out;
}

void SmtpReplyReader::feed(std::string_view bytes) {
    while (!bytes.empty()) {
        const auto end = bytes.find('\n');
        const auto piece = bytes.substr(0, end);
        if (partial_.size() < maxLine) partial_.append(piece.substr(0, maxLine - partial_.size()));
        if (end == std::string_view::npos) return;
        bytes.remove_prefix(end + 1);
        if (!partial_.empty() && partial_.back() == '\r') partial_.pop_back();
        line(partial_);
        partial_.clear();
    }
}

void SmtpReplyReader::line(std::string_view text) {
    if (replies_.size() >= maxReplies)
        replies_.erase(replies_.begin(), replies_.begin() + maxReplies / 2);
    const bool coded = text.size() >= 3 && isDigit(text[0]) && isDigit(text[1]) &&
                       isDigit(text[2]) && (text.size() == 3 || text[3] == ' ' || text[3] == '-');
    if (!coded) {
        // Not a reply line: keep it as a reply of its own so that an error can show it.
        SmtpReply odd;
        odd.lines.emplace_back(text);
        replies_.push_back(std::move(odd));
        return;
    }
    const int code = (text[0] - '0') * 100 + (text[1] - '0') * 10 + (text[2] - '0');
    const bool more = text.size() > 3 && text[3] == '-';
    if (hasOpen_ && open_.code != code) {
        // A continuation that changed its code: the open reply ends there.
        replies_.push_back(std::move(open_));
        hasOpen_ = false;
    }
    if (!hasOpen_) {
        open_ = SmtpReply{code, {}};
        hasOpen_ = true;
    }
    if (open_.lines.size() < maxLines)
        open_.lines.emplace_back(text.size() > 4 ? text.substr(4) : "");
    if (!more) {
        replies_.push_back(std::move(open_));
        open_ = {};
        hasOpen_ = false;
    }
}

int replyCodeOf(std::string_view errorText) {
    if (errorText.size() < 3 || !isDigit(errorText[0]) || !isDigit(errorText[1]) ||
        !isDigit(errorText[2]))
        return -1;
    return (errorText[0] - '0') * 100 + (errorText[1] - '0') * 10 + (errorText[2] - '0');
}

}  // namespace mail
