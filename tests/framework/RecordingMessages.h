#pragma once

#include "framework/MessageBoxService.h"

#include <string>
#include <vector>

// Records the message boxes a test causes instead of showing them; installed for its lifetime.
class RecordingMessages : public framework::MessageBoxService {
public:
    struct Box {
        std::string caption;
        std::string text;
        framework::MessageKind kind;
    };

    RecordingMessages() { install(this); }
    ~RecordingMessages() override { install(nullptr); }

    void show(QWidget*, const std::string& caption, const std::string& text,
              framework::MessageKind kind) override {
        boxes.push_back({caption, text, kind});
    }
    bool askYesNo(QWidget*, const std::string& caption, const std::string& text) override {
        boxes.push_back({caption, text, framework::MessageKind::Confirmation});
        return answer;
    }
    void beep() override { ++beeps; }

    std::vector<Box> boxes;
    bool answer = true;
    int beeps = 0;
};
