/*
 * Checks text tables whose rows have the form id=text, and the way controls follow them. A control
 * links to a reference, the reference points to a source, and a change of either makes the control
 * read its text again through UpdateSource. With no source the lookups use the built-in texts, so
 * a control still has something to show after its reference is gone.
 */
#include "widgets/QMVComFunctions.h"
#include "widgets/QMVSourcesClient.h"
#include "widgets/TQMVSources.h"
#include "widgets/TQMVSourcesReference.h"

#include "core/Error.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

using namespace widgets;

namespace {

// A control that shows the quick-search label text (id 136) of its source.
class SearchLabel : public QLabel, public QMVSourcesClient {
public:
    // QLabel is the first base, so the widget part is already built when its address goes to the
    // client base.
    SearchLabel() : QMVSourcesClient(this) {}
    int updates = 0;

protected:
    // Runs on linking and on a change of source. Without a source GetTextOfID answers from the
    // built-in table.
    void UpdateSource(TQMVSources* sources) override {
        ++updates;
        setText(GetTextOfID(sources, 136));
    }
};

}  // namespace

TEST(TextSources, DefaultSourceHoldsTheBuiltInTable) {
    TQMVDefSources sources;
    EXPECT_EQ(sources.lines().size(), 46);
    EXPECT_EQ(sources.lines().front(), "99=clHotLight");
    EXPECT_EQ(sources.GetSource(145), "Квартал");
    EXPECT_EQ(sources.GetSource(100), "");
    EXPECT_EQ(sources.GetSource(120), "");
    EXPECT_EQ(sources.GetSource(101), "Ошибка с сообщением: \"%s\"");
}

TEST(TextSources, SettingTexts) {
    TQMVDefSources sources;
    sources.SetSource(108, "");
    EXPECT_EQ(sources.GetSource(108), "Автопечать") << "an empty text changes nothing";
    sources.SetSource(108, "Auto print");
    EXPECT_EQ(sources.GetSource(108), "Auto print");

    // An unknown id with an empty text gets a row holding a message, its number counted from 100:
    // 201 becomes ID_BASE + 101. Row 200 then lands behind it, so new rows are appended, not
    // sorted.
    sources.SetSource(201, "");
    EXPECT_EQ(sources.lines().back(), "201=ID_BASE + 101 = Source is not found");
    sources.SetSource(200, "Двести = 200");
    EXPECT_EQ(sources.lines().back(), "200=Двести = 200");
    EXPECT_EQ(sources.GetSource(200), "Двести = 200") << "only the first '=' separates";

    TQMVSources plain;
    EXPECT_THROW(plain.SetSource(108, "x"), core::InternalError) << "a plain source has no defaults";
}

TEST(TextSources, TextAndColourLookups) {
    struct Case {
        int id;
        const char* expected;
    };
    for (const Case c : {Case{120, "ID_BASE + 20 = Source is not found"},
                         Case{150, "ID_BASE + 50 = Source is not found"},
                         Case{97, "ID_BASE - 3 = Source is not found"},
                         Case{136, "Поиск"}})
        EXPECT_EQ(GetTextOfID(nullptr, c.id), QString::fromUtf8(c.expected)) << c.id;
    TQMVDefSources sources;
    EXPECT_EQ(GetTextOfID(&sources, 120), "") << "a source never falls back to the table";

    int id = 0;
    // The reverse lookup ignores letter case. When a lookup in either direction fails, the output
    // argument keeps its old value.
    EXPECT_TRUE(ValueToIDSource("CLHOTLIGHT", id));
    EXPECT_EQ(id, 99) << "first row wins";
    QString text = "untouched";
    EXPECT_FALSE(IDSourceToValue(100, text));
    EXPECT_EQ(text, "untouched");
    id = -1;
    EXPECT_FALSE(ValueToIDSource("nothing", id));
    EXPECT_EQ(id, -1);

    EXPECT_FALSE(GetColorOfID(nullptr, 200).isValid()) << "clNone";
    EXPECT_EQ(GetColorOfID(nullptr, 99), QColor(0x00, 0x66, 0xCC));
    // Colour numbers hold blue in the high byte and red in the low one: 16711680 is 0xFF0000 and
    // gives blue, while $0000FF gives red.
    sources.SetSource(98, "16711680");
    EXPECT_EQ(GetColorOfID(&sources, 98), QColor(Qt::blue));
    EXPECT_EQ(StringToColor("$0000FF"), QColor(Qt::red));
    sources.SetSource(99, "not a colour");
    EXPECT_THROW(GetColorOfID(&sources, 99), core::Error);
}

TEST(TextSources, LinkedControlsFollowTheirReference) {
    TQMVDefSources english;
    english.SetSource(136, "Search");
    // Held by pointer so that the test can destroy the reference while the label still lives.
    auto reference = std::make_unique<TQMVSourcesReference>();
    reference->SetQMVSources(&english);

    SearchLabel label;
    label.AssignSourcesReference(reference.get());
    label.AssignSourcesReference(reference.get());
    EXPECT_EQ(reference->linkCount(), 1);
    EXPECT_EQ(label.updates, 1) << "linking twice refreshes once";
    EXPECT_EQ(label.text(), "Search");

    TQMVDefSources german;
    german.SetSource(136, "Suche");
    reference->SetQMVSources(&german);
    EXPECT_EQ(label.text(), "Suche");

    reference.reset();
    EXPECT_EQ(label.text(), "Поиск") << "built-in texts once the reference is gone";
    EXPECT_EQ(label.SourceReference(), nullptr);

    // Assigning null to a control that never had a reference still fills in its text.
    SearchLabel unlinked;
    unlinked.AssignSourcesReference(nullptr);
    EXPECT_EQ(unlinked.text(), "Поиск");
}

TEST(TextSources, AControlIsListedByOneReferenceOnly) {
    TQMVDefSources sources;
    TQMVSourcesReference first, second;
    first.SetQMVSources(&sources);
    second.SetQMVSources(&sources);
    {
        // The inner block ends the label's life while both references are still there to be asked.
        SearchLabel label;
        label.AssignSourcesReference(&first);
        label.AssignSourcesReference(&second);
        EXPECT_EQ(first.linkCount(), 0);
        EXPECT_EQ(second.linkCount(), 1);
        EXPECT_EQ(label.SourceReference(), &second);
    }
    EXPECT_EQ(second.linkCount(), 0) << "a destroyed control leaves its reference's list";
}
