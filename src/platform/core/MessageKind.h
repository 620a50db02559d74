#pragma once

namespace core {

// The kinds of message box the windows ask for: the kind picks the icon, and the caption when
// none is given. The numbers are those of the system's message kinds.
enum class MessageKind {
    Confirmation = 0,  // warning icon, task-modal
    Error = 1,         // error icon, top-most and task-modal
    Notification = 2,  // information icon
    Information = 3,   // confirmation caption, information icon, top-most and task-modal
    Plain = 4,         // no icon; the caption as given
};

}  // namespace core
