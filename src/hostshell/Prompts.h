#pragma once

#include <optional>
#include <string>

class QWidget;

namespace hostshell {

enum class BoxIcon { None, Information, Warning, Error, Question };

// Every message box, question and one-line input of the launcher goes through this service, so
// that tests drive the start-up and the windows without a person. QtPrompts shows real boxes.
class Prompts {
public:
    virtual ~Prompts() = default;
    virtual void message(const std::string& text, const std::string& caption, BoxIcon icon) = 0;
    virtual bool askYesNo(const std::string& text, const std::string& caption) = 0;
    // The one-line input; nothing when cancelled. maxLength -1 is no limit.
    virtual std::optional<std::string> inputQuery(const std::string& caption,
                                                  const std::string& prompt,
                                                  const std::string& applyCaption,
                                                  const std::string& cancelCaption,
                                                  const std::string& value, int maxLength) = 0;
    virtual void beep() {}
};

class QtPrompts : public Prompts {
public:
    void message(const std::string& text, const std::string& caption, BoxIcon icon) override;
    bool askYesNo(const std::string& text, const std::string& caption) override;
    std::optional<std::string> inputQuery(const std::string& caption, const std::string& prompt,
                                          const std::string& applyCaption,
                                          const std::string& cancelCaption,
                                          const std::string& value, int maxLength) override;
    void beep() override;
};

}  // namespace hostshell
