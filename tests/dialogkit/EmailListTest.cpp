// The e-mail list editor: addresses cleaned of the characters an address may not hold, the
// room the list leaves, duplicates, and a result only when the list changed.

#include "DialogkitTestSupport.h"

#include "dialogkit/TFrmEmailList.h"

#include "framework/DialogkitInt.h"
#include "framework/LibraryBinding.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace dialogkit::test;

namespace {

TEST(EmailList, AddressesAreCleanedAndTheListKeepsItsRoom) {
    const std::pair<const char*, const char*> cases[] = {
        {"  a@b.ru  ", "a@b.ru"},
        {"a b@c.ru", "ab@c.ru"},
        {"\"x\"*,/:<>?[\\]|@y.ru\r\n", "x@y.ru"},
        {" , ", ""},
    };
    for (auto [typed, clean] : cases)
        EXPECT_EQ(dialogkit::cleanEmailAddress(QString::fromUtf8(typed)).toStdString(), clean)
            << typed;
    EXPECT_EQ(dialogkit::splitEmailList(" a@b.ru , ,c@d.ru,"), (QStringList{"a@b.ru", "c@d.ru"}));
    EXPECT_EQ(dialogkit::emailRoom({}, 100), 100);
    EXPECT_EQ(dialogkit::emailRoom({"a@b.ru", "c@d.ru"}, 20), 20 - 13 - 1);
    EXPECT_EQ(dialogkit::emailRoom({"a@b.ru"}, 5), 0);
}

TEST(EmailList, DuplicatesAndEmptyAddressesAreNotAddedAndTheListStaysWithinItsLength) {
    dialogkit::TFrmEmailList dialog("9900000001", {"a@b.ru", "c@d.ru"}, 24);
    dialog.addAddress("  c@d.ru ");
    EXPECT_EQ(dialog.addresses(), (QStringList{"a@b.ru", "c@d.ru"}));
    EXPECT_EQ(dialog.list()->currentRow(), 1) << "the existing entry is chosen";
    dialog.addAddress(" , ");
    EXPECT_EQ(dialog.list()->count(), 2);
    dialog.addAddress("toolong@x.ru");  // 13 + 1 + 12 > 24
    EXPECT_EQ(dialog.list()->count(), 2);
    dialog.addAddress("e@f.ru");
    EXPECT_EQ(dialog.addresses(), (QStringList{"a@b.ru", "c@d.ru", "e@f.ru"}));
    dialog.list()->setCurrentRow(0);
    dialog.changeAddress("e@f.ru");
    EXPECT_EQ(dialog.list()->currentRow(), 2) << "a change to an address listed chooses it";
    dialog.list()->setCurrentRow(0);
    dialog.changeAddress("g h@i.ru");
    EXPECT_EQ(dialog.addresses(), (QStringList{"gh@i.ru", "c@d.ru", "e@f.ru"}));
    dialog.deleteAddress();
    EXPECT_EQ(dialog.addresses(), (QStringList{"c@d.ru", "e@f.ru"}));
    dialog.clearAddresses();
    EXPECT_TRUE(dialog.addresses().isEmpty());
}

// Through the library's entry: OK with an unchanged list and Cancel answer false and keep the
// text; an address added through the item dialog (refused characters cannot be typed) answers
// true with the new list.
TEST(EmailList, TheEntryAnswersTrueOnlyForAChangedList) {
    framework::Dialogkit().setFolder(TESS_BIN_DIR);
    std::string addresses = " a@b.ru,c@d.ru ";
    whenModal([](QWidget* w) { w->findChild<QPushButton*>("btnOK")->click(); });
    EXPECT_FALSE(framework::EditEmailList(addresses, "9900000001", 100));
    whenModal([](QWidget* w) {
        w->findChild<QPushButton*>("btnClear")->click();
        w->findChild<QPushButton*>("btnCancel")->click();
    });
    EXPECT_FALSE(framework::EditEmailList(addresses, "9900000001", 100));
    EXPECT_EQ(addresses, " a@b.ru,c@d.ru ");
    whenModal([](QWidget* list) {
        whenModal([](QWidget* item) {
            QTest::keyClicks(item->findChild<QLineEdit*>("edtEMail"), "x y,@z.ru");
            item->findChild<QPushButton*>("btnOK")->click();
        });
        list->findChild<QPushButton*>("btnAdd")->click();
        keepPicture(list, "email-list-editor");
        list->findChild<QPushButton*>("btnOK")->click();
    });
    EXPECT_TRUE(framework::EditEmailList(addresses, "9900000001", 100));
    EXPECT_EQ(addresses, "a@b.ru,c@d.ru,xy@z.ru");
}

}  // namespace
