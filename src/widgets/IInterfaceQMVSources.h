#pragma once

namespace widgets {

class TQMVSources;
class TQMVSourcesReference;

// What a control that shows words or highlight colours from a text source answers to its
// source reference. Lifetime is by ownership, never by count.
class IInterfaceQMVSources {
public:
    static constexpr const char* IID = "{BF59D771-B2F8-4224-A697-9A947AAACCC2}";

    // Take the texts anew; null: the built-in texts.
    virtual void _UpdateSource(TQMVSources* sources) = 0;
    // The reference that lists the control changed (null: unlinked).
    virtual void SetSourcesReference(TQMVSourcesReference* reference) = 0;

protected:
    ~IInterfaceQMVSources() = default;
};

}  // namespace widgets
