// The menu configuration view on the staff window's login page: the tree of the login's access
// type, the module and rights of a selected item, and what the view does with menu rows it
// cannot resolve.
#include "StaffTestSupport.h"

#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class StaffMenu : public stafftest::StaffTest {
protected:
    Window* loginPage(std::int64_t id) {
        Window* window = openStaff();
        if (!window) return nullptr;
        select(window, id);
        window->MainPageControl()->setCurrentWidget(child<QWidget>(window, "TabSheetLogin"));
        return window;
    }
    void select(Window* window, std::int64_t id) {
        grid(window)->setCurrentIndex(grid(window)->model()->index(rowOf(window, id), 1));
    }
    static QTreeWidget* tree(QWidget* window) { return child<QTreeWidget>(window, "TreeView1"); }
    // The tree as text: one line per node, indented by its depth.
    static std::string outline(QWidget* window) {
        std::string out;
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* node, int depth) {
            out += std::string(std::size_t(depth) * 2, ' ') + node->text(0).toStdString() + "\n";
            for (int i = 0; i < node->childCount(); ++i) walk(node->child(i), depth + 1);
        };
        for (int i = 0; i < tree(window)->topLevelItemCount(); ++i)
            walk(tree(window)->topLevelItem(i), 0);
        return out;
    }
    static QTreeWidgetItem* node(QWidget* window, const QString& text) {
        const auto found = tree(window)->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        if (found.isEmpty()) ADD_FAILURE() << "no node " << text.toStdString();
        return found.value(0);
    }
    // The rights shown: caption and whether it is granted.
    static std::vector<std::pair<std::string, bool>> rights(QWidget* window) {
        std::vector<std::pair<std::string, bool>> out;
        auto* list = child<QListWidget>(window, "RightList");
        for (int i = 0; i < list->count(); ++i)
            out.emplace_back(list->item(i)->text().toStdString(),
                             list->item(i)->data(Qt::UserRole).toInt() == 0);
        return out;
    }
};

TEST_F(StaffMenu, ShowsTheMenuOfTheLoginsAccessTypeAndAnItemsRights) {
    Window* window = loginPage(2);  // OPERATOR, the operators' access type
    ASSERT_TRUE(window);
    EXPECT_EQ(outline(window), "Конфигурация меню\n  Отчёты\n    Отчёты по клиентам\n");
    tree(window)->setCurrentItem(node(window, "Отчёты по клиентам"));
    EXPECT_EQ(child<QLabel>(window, "LIBLabel")->text(), "Summarybook.so");
    using R = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(rights(window), (R{{"Просмотр", true}, {"Печать", false}}));
    picture(window, "staffbook-menu.png");
    // A group has neither module nor rights.
    tree(window)->setCurrentItem(node(window, "Отчёты"));
    EXPECT_TRUE(rights(window).empty());
    EXPECT_TRUE(child<QLabel>(window, "LIBLabel")->text().isEmpty());

    // Another member of the same access type keeps the tree as it is; another type rebuilds it.
    tree(window)->collapseAll();
    select(window, 3);
    EXPECT_FALSE(node(window, "Отчёты")->isExpanded());
    select(window, 1);
    EXPECT_EQ(outline(window),
              "Конфигурация меню\n  Отчёты\n    Отчёты по клиентам\n    Отчёты по картам\n");
    EXPECT_TRUE(node(window, "Отчёты")->isExpanded());
    tree(window)->setCurrentItem(node(window, "Отчёты по клиентам"));
    EXPECT_EQ(rights(window), (R{{"Просмотр", true}, {"Печать", true}}));
    // A member without a login has no menu.
    select(window, 5);
    EXPECT_EQ(outline(window), "Конфигурация меню\n");
    EXPECT_TRUE(messages().messages.empty());
}

TEST_F(StaffMenu, AnItemWithoutAServiceIsUndefinedAndAnUnknownServiceStopsTheTree) {
    session_.execute(
        "INSERT INTO MENU_ITEM (ID_CFG, ACCESSID, OWNER, ISGROUP, MENUNAME, ITEMID, ITEMMODE, "
        "SORT_ORDER) VALUES (40, 2, 4, 0, NULL, 0, '1', 5), (41, 2, 4, 0, NULL, 99, '1', 6)");
    session_.commit();
    Window* window = loginPage(2);
    ASSERT_TRUE(window);
    ASSERT_EQ(messages().messages.size(), 1u);
    EXPECT_EQ(messages().messages[0].text, "Not found ItemID=99");
    // What was built before the unknown service stays.
    EXPECT_EQ(outline(window),
              "Конфигурация меню\n  Отчёты\n    Отчёты по клиентам\n    Не определено\n");
    tree(window)->setCurrentItem(node(window, "Не определено"));
    EXPECT_TRUE(child<QLabel>(window, "LIBLabel")->text().isEmpty());
}

}  // namespace
