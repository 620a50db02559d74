#pragma once

#include "core/core_export.h"
#include "core/MessageKind.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace core {

enum class MessageIcon { None, Information, Warning, Error, Question };

// One message box as the system asks for it; every box has only an OK button.
struct MessageBoxRequest {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::None;
    bool taskModal = false;  // blocks every window of the program until answered
    bool topMost = false;    // stays above other programs' windows
    bool operator==(const MessageBoxRequest&) const = default;
};

// A one-line input as the system asks for it: the box's caption, the prompt above the field, the
// captions of its two buttons, the value it starts with and the most characters it takes (-1 no
// limit).
struct InputRequest {
    std::string caption;
    std::string prompt;
    std::string applyCaption;
    std::string cancelCaption;
    std::string value;
    int maxLength = -1;
};

// The one way every level of the system shows message boxes, asks yes/no questions, asks for a
// line of text and beeps.
// The window framework, once loaded, makes its Qt boxes the default; tests install a
// RecordingMessageService and answer the questions themselves. Without either, messages go to
// standard error and every question is answered "No".
class CORE_EXPORT MessageService {
public:
    virtual ~MessageService();
    virtual void showMessage(const MessageBoxRequest& request) = 0;
    virtual bool askYesNo(const std::string& text, const std::string& caption) = 0;
    // A question with Yes, No and Cancel: true Yes, false No, nothing Cancel. By default the
    // yes/no question (never Cancel).
    virtual std::optional<bool> askYesNoCancel(const std::string& text, const std::string& caption);
    // The text entered, cut to the request's maxLength; nothing when cancelled.
    virtual std::optional<std::string> inputQuery(const InputRequest& request);
    virtual void beep() {}

    // The installed service, else the default.
    static std::shared_ptr<MessageService> current();
    // Installs `service` for the whole process; nullptr puts the default back.
    static void install(std::shared_ptr<MessageService> service);
    // The service that stands while none is installed; nullptr makes it standard error again.
    static void installDefault(std::shared_ptr<MessageService> service);
    // Writes messages to standard error and answers "No".
    static std::shared_ptr<MessageService> standardError();
};

// Keeps every request and answers questions and inputs from queues (No and cancel when empty).
//
//   auto boxes = std::make_shared<core::RecordingMessageService>();
//   core::MessageService::install(boxes);
//   boxes->answers.push_back(true);
//   ... code under test ...
//   EXPECT_EQ(boxes->messages.at(0).caption, "Ошибка");
class CORE_EXPORT RecordingMessageService : public MessageService {
public:
    struct Question {
        std::string text, caption;
    };
    std::vector<MessageBoxRequest> messages;
    std::vector<Question> questions;
    std::deque<bool> answers;
    // Answers of Yes/No/Cancel questions (nothing: Cancel); No when empty. They are recorded
    // in `questions` too.
    std::deque<std::optional<bool>> threeWayAnswers;
    std::vector<InputRequest> inputs;
    std::deque<std::optional<std::string>> inputAnswers;
    int beeps = 0;

    void showMessage(const MessageBoxRequest& request) override;
    bool askYesNo(const std::string& text, const std::string& caption) override;
    std::optional<bool> askYesNoCancel(const std::string& text,
                                       const std::string& caption) override;
    std::optional<std::string> inputQuery(const InputRequest& request) override;
    void beep() override { ++beeps; }
};

// A box of `kind` as the windows show it; an empty caption takes the kind's caption in the
// user's language.
//
//   core::showMessage(text, {}, core::MessageKind::Error);
CORE_EXPORT MessageBoxRequest messageBoxOf(const std::string& text, const std::string& caption,
                                           MessageKind kind);
CORE_EXPORT void showMessage(const std::string& text, const std::string& caption,
                             MessageKind kind);
// The short warning sound of a refused key or command.
CORE_EXPORT void beep();

// The framework's message kinds. The box of ShowMessageBoxEx takes the caption given; its
// style by kind: 0 task-modal warning, 1 top-most task-modal error, 2 information, any other
// kind an error icon.
CORE_EXPORT void ShowMessageBoxEx(const std::string& text, const std::string& caption, int kind);
// The caption follows from the kind, in the user's language: 0 confirmation (task-modal
// warning), 1 error (top-most task-modal error), 2 notification (information), 3 confirmation
// (top-most task-modal information), other kinds no caption and an error icon.
CORE_EXPORT void ShowMessageBox(const std::string& text, int kind);
CORE_EXPORT MessageBoxRequest messageBoxOfKind(const std::string& text, int kind);
CORE_EXPORT MessageBoxRequest messageBoxOfKindEx(const std::string& text,
                                                 const std::string& caption, int kind);

// A box with the translated text and caption, no icon.
CORE_EXPORT void ShowTranslatedMessageBox(const std::string& text, const std::string& caption);
// "The field ... must be filled in" with the caption "Ошибка".
CORE_EXPORT void ShowNeedDataByField(const std::string& fieldCaption);

CORE_EXPORT bool AskYesNo(const std::string& text, const std::string& caption);
// Yes (true), No (false) or Cancel (nothing).
CORE_EXPORT std::optional<bool> AskYesNoCancel(const std::string& text, const std::string& caption);
// AskYesNo with the translated confirmation caption.
CORE_EXPORT bool AskConfirmation(const std::string& text);

}  // namespace core
