#pragma once

#include "core/MessageService.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hostshell::test {

// Records every box and answers questions and inputs from queues (No and cancel when empty).
// While it lives it is also core's installed service, so that a service window's message lands
// in the same list instead of blocking the test.
class ScriptedPrompts : public core::MessageService {
public:
    ScriptedPrompts() {
        core::MessageService::install(std::shared_ptr<core::MessageService>(this, [](auto*) {}));
    }
    ~ScriptedPrompts() override { core::MessageService::install(nullptr); }
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

    struct Box {
        std::string text;
        std::string caption;
        core::MessageIcon icon = core::MessageIcon::None;
    };
    std::vector<Box> boxes;
    std::vector<Box> questions;
    std::deque<bool> yesNoAnswers;
    std::deque<std::optional<std::string>> inputs;
    int beeps = 0;

    void showMessage(const core::MessageBoxRequest& request) override {
        boxes.push_back({request.text, request.caption, request.icon});
    }
    bool askYesNo(const std::string& text, const std::string& caption) override {
        questions.push_back({text, caption, core::MessageIcon::Question});
        if (yesNoAnswers.empty()) return false;
        const bool answer = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return answer;
    }
    std::optional<std::string> inputQuery(const core::InputRequest& request) override {
        questions.push_back({request.prompt, request.caption, core::MessageIcon::Question});
        if (inputs.empty()) return std::nullopt;
        auto answer = inputs.front();
        inputs.pop_front();
        if (answer && request.maxLength > 0 && int(answer->size()) > request.maxLength)
            answer->resize(std::size_t(request.maxLength));
        return answer;
    }
    void beep() override { ++beeps; }

    std::string lastText() const { return boxes.empty() ? std::string() : boxes.back().text; }
};

}  // namespace hostshell::test
