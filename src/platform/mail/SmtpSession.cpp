/*
 * Delivers one letter to an SMTP server through libcurl and turns a refusal into an SmtpError that
 * carries the server's own words. send checks the host and addresses, builds the URL and recipient
 * list, sets the options and then blocks in curl_easy_perform. During that call libcurl calls back
 * into readMessage for the letter's bytes and into trace for the session's dialogue, and both work
 * on the same Transfer on send's stack. Once the transfer is over, send reads the collected
 * replies and the stage from that Transfer to describe a failure.
 */
#include "mail/SmtpSession.h"

#include "mail/SmtpReply.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace mail {

namespace {

// libcurl's global setup must not run twice at the same moment, so concurrent first deliveries
// wait here until one of them has done it.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The host is pasted into a URL, so characters such as "/", "@" or "?" would change which server
// is meant. The colon is let through for IPv6 addresses, which send puts in brackets.
bool validHost(std::string_view host) {
    if (host.empty()) return false;
    for (char c : host) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '-' || c == ':' || c == '_';
        if (!ok) return false;
    }
    return true;
}

// An address goes into "MAIL FROM:<...>" and "RCPT TO:<...>" as it is: nothing in it may end
// the command or its brackets.
void checkAddress(const std::string& address) {
    bool ok = !address.empty();
    // The byte must be unsigned: as a signed char, the bytes of a UTF-8 address would be negative
    // and fail the test against the blank.
    for (unsigned char c : address)
        if (c <= ' ' || c == '<' || c == '>' || c == 127) ok = false;
    if (!ok)
        throw core::Error(core::ErrorCategory::Input, "Invalid e-mail address: " + address,
                          "SmtpSession.send");
}

// State of one delivery, reached by both callbacks through a raw pointer. It has to outlive the
// curl handle's use, and message and events are borrowed from the caller of send.
struct Transfer {
    std::string_view message;
    std::size_t sent = 0;
    const SmtpEvents* events = nullptr;
    bool begun = false;
    bool ended = false;
    bool connected = false;
    SmtpStage stage = SmtpStage::Connect;
    SmtpReplyReader replies;
};

// Hands libcurl the next piece of the letter. A letter of 100000 bytes read through a 65536-byte
// buffer goes out as 65536 and then 34464 bytes, and workEnd fires during the second call. An
// empty letter fires workBegin and workEnd in the same call.
std::size_t readMessage(char* buffer, std::size_t size, std::size_t count, void* data) {
    auto* t = static_cast<Transfer*>(data);
    if (!t->begun) {
        t->begun = true;
        if (t->events->workBegin) t->events->workBegin();
    }
    const std::size_t n = std::min(size * count, t->message.size() - t->sent);
    std::copy_n(t->message.data() + t->sent, n, buffer);
    t->sent += n;
    if (t->sent == t->message.size() && !t->ended) {
        t->ended = true;
        if (t->events->workEnd) t->events->workEnd();
    }
    // Returning 0 tells libcurl that the letter is finished, which happens by itself once sent
    // equals the message size.
    return n;
}

// libcurl's trace of the session: only the server's replies are kept, and of our commands only
// whether the letter was offered yet; what we send (the login among it) is never stored.
int trace(CURL*, curl_infotype type, char* data, std::size_t size, void* context) {
    auto* t = static_cast<Transfer*>(context);
    if (type == CURLINFO_HEADER_IN) {
        // The first line from the server is the sign that a connection stands; later lines must
        // not report Connected again.
        if (!t->connected) {
            t->connected = true;
            if (t->events->status) t->events->status(SmtpStatus::Connected);
        }
        t->replies.feed({data, size});
    } else if (type == CURLINFO_HEADER_OUT) {
        // From this command on, a failure counts as one of sending. Whatever fails earlier keeps
        // the initial stage, Connect.
        if (std::string_view(data, size).substr(0, 10) == "MAIL FROM:") t->stage = SmtpStage::Send;
    }
    return 0;
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

}  // namespace

// The base class is initialised before the members, so text is still whole when it is passed there
// and may be moved into text_ afterwards.
SmtpError::SmtpError(SmtpStage stage, std::string text)
    : core::Error(core::ErrorCategory::External, text, "SMTP"),
      stage_(stage),
      text_(std::move(text)) {}
SmtpError::~SmtpError() = default;

void SmtpSession::send(const SmtpSettings& s, const std::string& from,
                       const std::vector<std::string>& recipients, std::string_view message,
                       const SmtpEvents& events) {
    if (!validHost(s.host))
        throw core::Error(core::ErrorCategory::Input, "Invalid SMTP server name: " + s.host,
                          "SmtpSession.send");
    checkAddress(from);
    for (const auto& r : recipients) checkAddress(r);
    initCurlOnce();

    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) throw SmtpError(SmtpStage::Connect, "libcurl could not start a session");
    CURL* c = curl.get();

    const bool implicitTls = s.port == 465;
    const bool hostIsV6 = s.host.find(':') != std::string::npos;
    const std::string url = std::string(implicitTls ? "smtps://" : "smtp://") +
                            (hostIsV6 ? "[" + s.host + "]" : s.host) + ":" + std::to_string(s.port);
    std::unique_ptr<curl_slist, ListDeleter> rcpt;
    for (const auto& r : recipients) {
        // On failure curl_slist_append returns null and leaves the old list alone, so rcpt still
        // owns and frees it. On success it returns the same head for a list that was not empty, so
        // rcpt must let go first; a plain reset would free the list just extended.
        curl_slist* grown = curl_slist_append(rcpt.get(), ("<" + r + ">").c_str());
        if (!grown) throw SmtpError(SmtpStage::Connect, "out of memory");
        (void)rcpt.release();
        rcpt.reset(grown);
    }

    Transfer t;
    t.message = message;
    t.events = &events;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, s.connectTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, s.stallSeconds);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    // libcurl copies string options, so this temporary may die at once. The recipient list below
    // is not copied and has to live until the transfer is over.
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, ("<" + from + ">").c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(c, CURLOPT_READDATA, &t);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));
    // The debug function is called only in verbose mode, so without this no reply would be
    // collected and Connected would never be reported.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, trace);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &t);
    if (!s.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, s.caFile.c_str());
    // CURLUSESSL_ALL makes the transfer fail when TLS cannot be had, before the login.
    // CURLUSESSL_TRY carries on in plain text, which is accepted when there is no password or the
    // settings allow a plain one.
    if (!implicitTls)
        curl_easy_setopt(
            c, CURLOPT_USE_SSL,
            s.useAuth && !s.allowPlainPassword ? long(CURLUSESSL_ALL) : long(CURLUSESSL_TRY));
    if (s.useAuth) {
        curl_easy_setopt(c, CURLOPT_USERNAME, s.user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, s.password.c_str());
        curl_easy_setopt(c, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    }

    if (events.status) {
        events.status(SmtpStatus::Resolving);
        events.status(SmtpStatus::Connecting);
    }
    const CURLcode result = curl_easy_perform(c);
    if (t.connected && events.status) events.status(SmtpStatus::Disconnecting);
    curl.reset();
    if (t.connected && events.status) events.status(SmtpStatus::Disconnected);
    if (result == CURLE_OK) return;

    // After a refusal libcurl still says QUIT, so the refusal is the last error reply, not the
    // last reply.
    const SmtpReply* refusal = nullptr;
    // Later errors overwrite earlier ones. After "550 No such user" and the "221" that answers
    // QUIT, the 550 is kept because 221 is below 400.
    for (const auto& r : t.replies.replies())
        if (r.isError()) refusal = &r;
    std::string text;
    if (refusal)
        text = refusal->text();
    else if (result == CURLE_USE_SSL_FAILED && s.useAuth)
        text = "the server offers no TLS, and the password is not sent without it";
    else
        text = errorBuffer[0] ? errorBuffer : curl_easy_strerror(result);
    throw SmtpError(t.stage, text);
}

}  // namespace mail
