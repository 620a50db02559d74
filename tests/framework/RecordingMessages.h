#pragma once

#include "core/MessageService.h"

#include <memory>
#include <vector>

// Records the message boxes a test causes instead of showing them: installs a
// core::RecordingMessageService, the one service every level shows its boxes through, for its
// lifetime.
class RecordingMessages {
public:
    RecordingMessages() { core::MessageService::install(recorder); }
    ~RecordingMessages() { core::MessageService::install(nullptr); }
    RecordingMessages(const RecordingMessages&) = delete;
    RecordingMessages& operator=(const RecordingMessages&) = delete;

    const std::shared_ptr<core::RecordingMessageService> recorder =
        std::make_shared<core::RecordingMessageService>();
    std::vector<core::MessageBoxRequest>& boxes = recorder->messages;
};
