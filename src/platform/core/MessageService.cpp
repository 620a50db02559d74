/*
 * Routes message boxes, questions, input requests and beeps to one process-wide service. The free
 * functions build a request, with captions from Texts where needed, and pass it to whatever
 * current() returns: the installed service, else the default, else one that writes to standard
 * error. The two replaceable slots share a mutex, which is held only while a slot is read or set
 * and not while a box is open. A recording service answers from queues filled beforehand.
 */
#include "core/MessageService.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/Texts.h"

#include <cstdio>
#include <mutex>

namespace core {
namespace {

// Cannot ask anyone, so it refuses each yes/no question. Three-way questions and input requests
// fall to the base class, which gives No and cancelled.
class StandardErrorService : public MessageService {
public:
    void showMessage(const MessageBoxRequest& r) override {
        std::fprintf(stderr, "[%s] %s\n", r.caption.c_str(), r.text.c_str());
    }
    bool askYesNo(const std::string& text, const std::string& caption) override {
        std::fprintf(stderr, "[%s] %s -> No\n", caption.c_str(), text.c_str());
        return false;
    }
};

struct Installed {
    std::mutex mutex;
    std::shared_ptr<MessageService> service;
    std::shared_ptr<MessageService> fallback;
};

// A function-local static, so that a service can be installed even from the initializer of a
// global in another source.
Installed& installed() {
    static Installed i;
    return i;
}

}  // namespace

// Defined out of line to give the class's vtable one home in this library.
MessageService::~MessageService() = default;

std::optional<bool> MessageService::askYesNoCancel(const std::string& text,
                                                   const std::string& caption) {
    // The bool becomes a filled optional, so a service that overrides only askYesNo never reports
    // Cancel.
    return askYesNo(text, caption);
}

std::optional<std::string> MessageService::inputQuery(const InputRequest& request) {
    std::fprintf(stderr, "[%s] %s -> cancelled\n", request.caption.c_str(), request.prompt.c_str());
    return std::nullopt;
}

std::shared_ptr<MessageService> MessageService::standardError() {
    static const auto service = std::make_shared<StandardErrorService>();
    return service;
}

std::shared_ptr<MessageService> MessageService::current() {
    {
        // The pointer is copied before the lock is released. The caller's copy keeps the service
        // alive even if another thread replaces it during the call, and a service may call
        // install() from inside a box without blocking on this mutex.
        std::lock_guard lock(installed().mutex);
        if (installed().service) return installed().service;
        if (installed().fallback) return installed().fallback;
    }
    return standardError();
}

void MessageService::install(std::shared_ptr<MessageService> service) {
    std::lock_guard lock(installed().mutex);
    installed().service = std::move(service);
}

void MessageService::installDefault(std::shared_ptr<MessageService> service) {
    std::lock_guard lock(installed().mutex);
    installed().fallback = std::move(service);
}

void RecordingMessageService::showMessage(const MessageBoxRequest& request) {
    messages.push_back(request);
}

bool RecordingMessageService::askYesNo(const std::string& text, const std::string& caption) {
    // Recorded before the queue is looked at, so a question without a prepared answer still shows
    // up in the list.
    questions.push_back({text, caption});
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<bool> RecordingMessageService::askYesNoCancel(const std::string& text,
                                                            const std::string& caption) {
    questions.push_back({text, caption});
    // Draws on its own queue: values in `answers` do not serve three-way questions. An empty queue
    // means No, while Cancel has to be queued as an empty optional.
    if (threeWayAnswers.empty()) return false;
    const std::optional<bool> answer = threeWayAnswers.front();
    threeWayAnswers.pop_front();
    return answer;
}

std::optional<std::string> RecordingMessageService::inputQuery(const InputRequest& request) {
    inputs.push_back(request);
    if (inputAnswers.empty()) return std::nullopt;
    auto answer = std::move(inputAnswers.front());
    inputAnswers.pop_front();
    // Only a positive maxLength cuts: with 5, "abcdefg" comes back as "abcde", while 0 and -1
    // leave the answer whole. A queued cancel passes through unchanged.
    if (answer && request.maxLength > 0 && int(answer->size()) > request.maxLength)
        answer->resize(std::size_t(request.maxLength));
    return answer;
}

MessageBoxRequest messageBoxOfKindEx(const std::string& text, const std::string& caption,
                                     int kind) {
    MessageBoxRequest r{text, caption};
    switch (kind) {
        case 0: r.icon = MessageIcon::Warning; r.taskModal = true; break;
        case 1: r.icon = MessageIcon::Error; r.taskModal = true; r.topMost = true; break;
        case 2: r.icon = MessageIcon::Information; break;
        // Kind 3 lands here too and gets an error icon with no modality, unlike in
        // messageBoxOfKind.
        default: r.icon = MessageIcon::Error; break;
    }
    return r;
}

MessageBoxRequest messageBoxOfKind(const std::string& text, int kind) {
    switch (kind) {
        case 0: return messageBoxOfKindEx(text, Texts::text(textid::kConfirmation), 0);
        case 1: return messageBoxOfKindEx(text, Texts::text(textid::kError), 1);
        case 2: return messageBoxOfKindEx(text, Texts::text(textid::kNotification), 2);
        case 3: {
            // Built directly because messageBoxOfKindEx has no case for 3. The two trailing values
            // are taskModal and topMost, in the order of the struct's members.
            MessageBoxRequest r{text, Texts::text(textid::kConfirmation),
                                MessageIcon::Information, true, true};
            return r;
        }
        default: return messageBoxOfKindEx(text, {}, kind);
    }
}

MessageBoxRequest messageBoxOf(const std::string& text, const std::string& caption,
                               MessageKind kind) {
    // Has to come first: as number 4, Plain would reach the default case and get an error icon. An
    // empty caption stays empty here.
    if (kind == MessageKind::Plain) return MessageBoxRequest{text, caption, MessageIcon::None};
    // The cast relies on the enumerators having the same numbers as the cases of messageBoxOfKind.
    // The caption of the kind is set first and then replaced if the caller gave one.
    MessageBoxRequest r = messageBoxOfKind(text, static_cast<int>(kind));
    if (!caption.empty()) r.caption = caption;
    return r;
}

void showMessage(const std::string& text, const std::string& caption, MessageKind kind) {
    MessageService::current()->showMessage(messageBoxOf(text, caption, kind));
}

void beep() { MessageService::current()->beep(); }

void ShowMessageBoxEx(const std::string& text, const std::string& caption, int kind) {
    MessageService::current()->showMessage(messageBoxOfKindEx(text, caption, kind));
}

void ShowMessageBox(const std::string& text, int kind) {
    MessageService::current()->showMessage(messageBoxOfKind(text, kind));
}

void ShowTranslatedMessageBox(const std::string& text, const std::string& caption) {
    MessageService::current()->showMessage(
        MessageBoxRequest{Texts::text(text), Texts::text(caption), MessageIcon::None});
}

void ShowNeedDataByField(const std::string& fieldCaption) {
    // Only one argument is supplied, so a translated text that asks for a second one makes Format
    // throw and no box appears.
    const std::string text = Format(Texts::text(textid::kNeedDataByField), {fieldCaption},
                                    FormatSettings::system());
    MessageService::current()->showMessage(
        MessageBoxRequest{text, Texts::text(textid::kError), MessageIcon::None});
}

bool AskYesNo(const std::string& text, const std::string& caption) {
    return MessageService::current()->askYesNo(text, caption);
}

std::optional<bool> AskYesNoCancel(const std::string& text, const std::string& caption) {
    return MessageService::current()->askYesNoCancel(text, caption);
}

bool AskConfirmation(const std::string& text) {
    // With no service installed and no default set, this comes back false, so the action being
    // confirmed counts as declined.
    return AskYesNo(text, Texts::text(textid::kConfirmation));
}

}  // namespace core

