#pragma once

#include "hostshell/Prompts.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace hostshell::test {

// Records every box and answers questions and inputs from queues (No and cancel when empty).
class ScriptedPrompts : public Prompts {
public:
    struct Box {
        std::string text;
        std::string caption;
        BoxIcon icon = BoxIcon::None;
    };
    std::vector<Box> boxes;
    std::vector<Box> questions;
    std::deque<bool> yesNoAnswers;
    std::deque<std::optional<std::string>> inputs;
    int beeps = 0;

    void message(const std::string& text, const std::string& caption, BoxIcon icon) override {
        boxes.push_back({text, caption, icon});
    }
    bool askYesNo(const std::string& text, const std::string& caption) override {
        questions.push_back({text, caption, BoxIcon::Question});
        if (yesNoAnswers.empty()) return false;
        const bool answer = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return answer;
    }
    std::optional<std::string> inputQuery(const std::string& caption, const std::string& prompt,
                                          const std::string&, const std::string&,
                                          const std::string&, int maxLength) override {
        questions.push_back({prompt, caption, BoxIcon::Question});
        if (inputs.empty()) return std::nullopt;
        auto answer = inputs.front();
        inputs.pop_front();
        if (answer && maxLength > 0 && int(answer->size()) > maxLength) answer->resize(maxLength);
        return answer;
    }
    void beep() override { ++beeps; }

    std::string lastText() const { return boxes.empty() ? std::string() : boxes.back().text; }
};

}  // namespace hostshell::test
