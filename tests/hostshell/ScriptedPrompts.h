#pragma once

#include "hostshell/Prompts.h"

#include "framework/MessageBoxService.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace hostshell::test {

// Records every box and answers questions and inputs from queues (No and cancel when empty).
// While it lives it also takes the boxes of the module framework, so that a service window's
// message lands in the same list instead of blocking the test.
class ScriptedPrompts : public Prompts {
public:
    ScriptedPrompts() { framework::MessageBoxService::install(&framework_); }
    ~ScriptedPrompts() override { framework::MessageBoxService::install(nullptr); }
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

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

private:
    struct FrameworkBoxes : framework::MessageBoxService {
        explicit FrameworkBoxes(ScriptedPrompts& owner) : owner_(owner) {}
        void show(QWidget*, const std::string& caption, const std::string& text,
                  framework::MessageKind kind) override {
            owner_.message(text, caption,
                           kind == framework::MessageKind::Error ? BoxIcon::Error : BoxIcon::Information);
        }
        bool askYesNo(QWidget*, const std::string& caption, const std::string& text) override {
            return owner_.askYesNo(text, caption);
        }
        ScriptedPrompts& owner_;
    };
    FrameworkBoxes framework_{*this};
};

}  // namespace hostshell::test
