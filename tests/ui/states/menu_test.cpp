// The menu framework on menus of its own, with the game's medium font (size
// 24): rows, origins, hit testing, wrap-around and the highlight.
#include "states_support.h"

#include "core/keys.h"
#include "core/display.h"
#include "test_support.h"
#include "rendering/text/font_render.h"
#include "ui/menu.h"


#include <vector>

namespace {

// Shared by the tests in this file because the handler is a plain function with no state of its
// own. A test that reads the count must set it to 0 first.
int activations = 0;
void count_activation(void *) {
    activations++;
}

// Value callback that returns its data pointer as the text, so a test picks the value shown by the
// string it passes as data.
const char *fixed_value(void *data) {
    return static_cast<const char *>(data);
}

// A window position for a point of the virtual screen (the window may not be 800 x 600).
int window_x(float px) {
    // The cast drops the fraction, so the result can fall up to a pixel short. Tests that probe
    // near an edge through this function therefore keep a few units away from it.
    return static_cast<int>(px * screen_width / VIRTUAL_WIDTH);
}
int window_y(float py) {
    return static_cast<int>(py * screen_height / VIRTUAL_HEIGHT);
}

// Frees the test's menus when it ends.
struct menu_owner {
    std::vector<menu *> menus;
    // Runs on an early return from a failed ASSERT too. The tests hand over the menus made with
    // menu_new, not the submenus they add to them.
    ~menu_owner() {
        for (menu *m : menus)
            menu_free(m);
    }
    // Returns the pointer it stores, so a menu can be created and registered in one expression.
    menu *operator()(menu *m) {
        menus.push_back(m);
        return m;
    }
};

} // namespace

TEST(Menu, RowHeightsOfTheMediumFont) {
    menu_owner owned;
    // The heights below hold only for this size: at scale 1.0 a row is one and a half times the
    // font size, 24 x 1.5 = 36.
    ASSERT_EQ(font_medium->size, 24);
    menu *m = owned(menu_new("rows", font_medium, 1.0f, MENU_LAYOUT_CENTERED, -1, -1));
    const menu_item *action = menu_add_action(m, "Row", count_activation, nullptr);
    const menu_item *separator = menu_add_separator(m);
    EXPECT_FLOAT_EQ(m->row_height, 36.f);
    EXPECT_EQ(menu_item_height(action), 36);
    EXPECT_EQ(menu_item_height(separator), 11); // trunc(36 x 0.333)

    menu *big = owned(menu_new("big", font_medium, 1.05f, MENU_LAYOUT_LEFT, 20, 160));
    EXPECT_EQ(menu_item_height(menu_add_label(big, "Label")), 37); // trunc(37.8)
}

// The selection is made while items are added. A label or separator leaves it null, the first
// selectable item takes it with a full highlight at once, and later items leave it alone.
TEST(Menu, TheFirstSelectableItemAfterALabelStartsSelected) {
    menu_owner owned;
    menu *m = owned(menu_new("first", font_medium, 1.0f, MENU_LAYOUT_CENTERED, -1, -1));
    menu_add_label(m, "Heading");
    menu_add_separator(m);
    EXPECT_EQ(m->selected, nullptr);
    menu_item *first = menu_add_action(m, "First", count_activation, nullptr);
    menu_item *second = menu_add_action(m, "Second", count_activation, nullptr);
    EXPECT_EQ(m->selected, first);
    EXPECT_FLOAT_EQ(first->highlight, 1.f);
    EXPECT_FLOAT_EQ(second->highlight, 0.f);
}

TEST(Menu, ACentredMenuOfThreeRowsStartsAt246AndItsHitRowsFromThere) {
    menu_owner owned;
    // The window size is global, so it is put back at the end. The checks in between are EXPECTs,
    // which do not return; a failing ASSERT here would skip the restore and upset later tests.
    const int saved_width = screen_width, saved_height = screen_height;
    screen_width = 800; // the pointer maps one to one for this test
    screen_height = 600;
    menu *m = owned(menu_new("three", font_medium, 1.0f, MENU_LAYOUT_CENTERED, -1, -1));
    menu_item *rows[3] = {menu_add_action(m, "ONE", count_activation, nullptr),
                          menu_add_action(m, "TWO", count_activation, nullptr),
                          menu_add_action(m, "THREE", count_activation, nullptr)};
    // Three rows of 36 are 108 high, and half of that above the middle of the 600-unit screen
    // gives 300 - 54 = 246.
    EXPECT_EQ(menu_origin(m).y, 246);
    // The first row's pen line is at 272, but its hit row spans 246 to 282.
    EXPECT_EQ(menu_item_at(m, 400, 245), nullptr);
    EXPECT_EQ(menu_item_at(m, 400, 246), rows[0]);
    // A boundary belongs to the row above it: 282 is still the first row and 283 the second. In
    // the same way the last row includes 354, which is 246 + 108.
    EXPECT_EQ(menu_item_at(m, 400, 282), rows[0]);
    EXPECT_EQ(menu_item_at(m, 400, 283), rows[1]);
    EXPECT_EQ(menu_item_at(m, 400, 354), rows[2]);
    EXPECT_EQ(menu_item_at(m, 400, 355), nullptr);
    // Across, a centred row is hit over its text's width around x 400.
    const int half = font_text_width(font_medium, "TWO") / 2;
    EXPECT_EQ(menu_item_at(m, 400 - half, 300), rows[1]);
    EXPECT_EQ(menu_item_at(m, 400 - half - 2, 300), nullptr);
    EXPECT_EQ(menu_item_at(m, 400 + half + 2, 300), nullptr);
    screen_width = saved_width;
    screen_height = saved_height;
}

// A value row puts its label left of x 400, so its hit area begins a whole label width left of the
// centre, where a centred action row begins only half its text width away. The label width is
// scaled by 0.8 like the menu.
TEST(Menu, ValueRowsAreHitFromTheEndOfTheirLabelAtTheCentreLine) {
    menu_owner owned;
    menu *m = owned(menu_new("values", font_medium, 0.8f, MENU_LAYOUT_CENTERED, -1, -1));
    // The value comes from calling fixed_value with "HIGH", and the displayed text joins it to the
    // label with a space. The const_cast is needed because item data is a void pointer;
    // fixed_value only reads through it.
    menu_item *value = menu_add_value_item(m, "Water Detail:", count_activation, nullptr,
                                           fixed_value, const_cast<char *>("HIGH"));
    EXPECT_STREQ(menu_item_display_text(value), "Water Detail: HIGH");
    const float label = font_text_width(font_medium, "Water Detail:") * 0.8f;
    const float y = menu_origin(m).y + 10.f;
    EXPECT_EQ(menu_item_at(m, window_x(400.f - label + 2.f), window_y(y)), value);
    EXPECT_EQ(menu_item_at(m, window_x(400.f - label - 3.f), window_y(y)), nullptr);
}

// Only A and C can be selected. Down from C passes the separator and trailing label, wraps to the
// top and passes the first label to reach A; up from A takes the same way back.
TEST(Menu, DownAndUpWrapPastSeparatorsLabelsAndHiddenRows) {
    menu_owner owned;
    menu *m = owned(menu_new("wrap", font_medium, 1.0f, MENU_LAYOUT_CENTERED, -1, -1));
    menu_add_label(m, "Label");
    menu_item *a = menu_add_action(m, "A", count_activation, nullptr);
    menu_add_separator(m);
    menu_item *hidden = menu_add_action(m, "Hidden", count_activation, nullptr);
    hidden->enabled = 0;
    menu_item *c = menu_add_action(m, "C", count_activation, nullptr);
    menu_add_separator(m);
    menu_add_label(m, "Trailing label");

    EXPECT_EQ(m->selected, a);
    menu_key_pressed(m, KEY_DOWN);
    EXPECT_EQ(m->selected, c);
    menu_key_pressed(m, KEY_DOWN);
    EXPECT_EQ(m->selected, a);
    menu_key_pressed(m, KEY_UP);
    EXPECT_EQ(m->selected, c);
    menu_key_pressed(m, KEY_UP);
    EXPECT_EQ(m->selected, a);
}

TEST(Menu, AHiddenRowKeepsItsPlaceButThePointerSelectsNothingThere) {
    menu_owner owned;
    menu *m = owned(menu_new("gap", font_medium, 1.0f, MENU_LAYOUT_CENTERED, -1, -1));
    menu_item *top = menu_add_action(m, "TOP", count_activation, nullptr);
    menu_item *gap = menu_add_action(m, "GAP", count_activation, nullptr);
    menu_item *bottom = menu_add_action(m, "BOTTOM", count_activation, nullptr);
    gap->enabled = 0;
    const int y0 = menu_origin(m).y;
    // The hidden row still counts towards the height. With two rows the origin would be 300 - 36 =
    // 264.
    EXPECT_EQ(y0, 246); // still three rows high
    EXPECT_FALSE(menu_mouse_motion(m, window_x(400), window_y(y0 + 36 + 18)));
    EXPECT_EQ(m->selected, top);
    EXPECT_TRUE(menu_mouse_motion(m, window_x(400), window_y(y0 + 72 + 18)));
    EXPECT_EQ(m->selected, bottom);
    // BOTTOM is selected at this point, but a click on the hidden row's place is refused and does
    // not fall back to the selected row.
    EXPECT_FALSE(menu_mouse_click(m, window_x(400), window_y(y0 + 36 + 18)));
}

TEST(Menu, HighlightsRiseAndFadeInFourTicks) {
    menu_owner owned;
    menu *m = owned(menu_new("glow", font_medium, 1.0f, MENU_LAYOUT_CENTERED, -1, -1));
    menu_item *a = menu_add_action(m, "A", count_activation, nullptr);
    menu_item *b = menu_add_action(m, "B", count_activation, nullptr);
    // Moving the selection leaves the highlights as they were, so b starts from 0 and a from 1.
    // Each update then moves them by 0.25, up for the selected row and down for the other.
    menu_select_next(m);
    ASSERT_EQ(m->selected, b);
    const float rising[4] = {0.25f, 0.5f, 0.75f, 1.f};
    for (int tick = 0; tick < 4; tick++) {
        menu_update(m);
        EXPECT_FLOAT_EQ(b->highlight, rising[tick]) << tick;
        EXPECT_FLOAT_EQ(a->highlight, 0.75f - 0.25f * tick) << tick;
    }
    // A fifth update checks that the highlights stop at 1 and 0.
    menu_update(m);
    EXPECT_FLOAT_EQ(b->highlight, 1.f);
    EXPECT_FLOAT_EQ(a->highlight, 0.f);
}

TEST(Menu, GoBackAndEscapeLeaveASubmenuAndEscapeDoesNothingAtTheRoot) {
    menu_owner owned;
    menu *root = owned(menu_new("root", font_medium, 1.0f, MENU_LAYOUT_CENTERED, -1, -1));
    menu *sub = menu_add_submenu(root, "Sub", 1.0f, MENU_LAYOUT_CENTERED);
    menu_add_label(sub, "Sub menu");
    menu_item *first = menu_add_action(sub, "First", count_activation, nullptr);
    menu_item *back = menu_add_back_item(sub);
    EXPECT_EQ(sub->parent, root);
    EXPECT_EQ(sub->x, -1.f);

    menu_key_pressed(root, KEY_RETURN);
    ASSERT_EQ(root->open_submenu, sub);
    EXPECT_FALSE(menu_at_top(root));
    EXPECT_EQ(menu_innermost(root), sub);
    EXPECT_EQ(sub->selected, first);

    // Keys are given to the root, which passes them to the innermost open menu, so this moves the
    // selection in sub and not in root.
    menu_key_pressed(root, KEY_DOWN);
    EXPECT_EQ(sub->selected, back);
    menu_key_pressed(root, KEY_KP_ENTER);
    EXPECT_TRUE(menu_at_top(root));
    // Leaving clears the submenu's selection and the highlight of the row that was selected, so
    // nothing of the last visit shows when it is opened again.
    EXPECT_EQ(sub->selected, nullptr);
    EXPECT_FLOAT_EQ(back->highlight, 0.f);

    // Reopened, it starts again on its first selectable row.
    menu_key_pressed(root, KEY_RETURN);
    EXPECT_EQ(sub->selected, first);
    EXPECT_FLOAT_EQ(first->highlight, 1.f);

    // Escape leaves it as "Go Back" does, then does nothing at the root.
    EXPECT_TRUE(menu_key_pressed(root, KEY_ESCAPE));
    EXPECT_TRUE(menu_at_top(root));
    EXPECT_EQ(sub->selected, nullptr);
    // False reports that the key was not used, which lets a caller tell this from the Escape that
    // closed the submenu.
    EXPECT_FALSE(menu_key_pressed(root, KEY_ESCAPE));
    EXPECT_TRUE(menu_at_top(root));
    EXPECT_EQ(root->selected, root->items[0]);
}

TEST(Menu, ClickingASubmenuRowSelectsTheRowUnderThePointerInTheNewMenu) {
    menu_owner owned;
    menu *root = owned(menu_new("root", font_medium, 1.0f, MENU_LAYOUT_CENTERED, -1, -1));
    menu *sub = menu_add_submenu(root, "ONLY", 1.0f, MENU_LAYOUT_CENTERED);
    menu_add_action(sub, "ONE", count_activation, nullptr);
    menu_item *two = menu_add_action(sub, "TWO", count_activation, nullptr);
    menu_add_action(sub, "THREE", count_activation, nullptr);
    // The root's one row spans 282 to 318, where the open submenu has its second row.
    const int root_y = menu_origin(root).y;
    // One row of 36 around the middle gives 300 - 18 = 282; the submenu's three rows start at 246.
    ASSERT_EQ(root_y, 282);
    const int sub_y = menu_origin(sub).y;
    ASSERT_EQ(sub_y, 246);
    // The click lands at y 312, inside the root's row and also inside the submenu's second row.
    // The pointer position decides the selection, so TWO is chosen over ONE, the first selectable
    // row that opening by key would give.
    EXPECT_TRUE(menu_mouse_click(root, window_x(400), window_y(root_y + 30)));
    EXPECT_EQ(root->open_submenu, sub);
    EXPECT_EQ(sub->selected, two);
}

TEST(Menu, ActionsRunTheirHandlerWithTheirData) {
    menu_owner owned;
    menu *m = owned(menu_new("act", font_medium, 1.0f, MENU_LAYOUT_LEFT, 20, 100));
    menu_add_action(m, "Count", count_activation, nullptr);
    activations = 0;
    menu_key_pressed(m, KEY_RETURN);
    menu_key_pressed(m, KEY_A); // other keys do nothing
    EXPECT_EQ(activations, 1);
    // The left layout uses the given position as it is, without centring.
    EXPECT_EQ(menu_origin(m).x, 20);
    EXPECT_EQ(menu_origin(m).y, 100);
}

TEST(Menu, AnUnknownLayoutStopsWithTheConditionZero) {
    menu_owner owned;
    // 2 is neither of the known layouts. Creating the menu and adding a row accept it; the stop
    // comes only when hit testing has to place the row, and the message is the text of the failed
    // condition.
    menu *m = owned(menu_new("odd", font_medium, 1.0f, 2, 10, 10));
    menu_add_action(m, "Row", count_activation, nullptr);
    EXPECT_EQ(fatal_message_of([&] { menu_item_at(m, 15, 20); }), "0");
}

TEST(Menu, GoingBackFromARootMenuStops) {
    menu_owner owned;
    menu *m = owned(menu_new("root", font_medium, 1.0f, MENU_LAYOUT_CENTERED, -1, -1));
    // A root has no parent, so the check on it fails and its text is the message. Callers have to
    // test menu_at_top first.
    EXPECT_EQ(fatal_message_of([&] { menu_go_back(m); }), "menu->parent");
}

TEST(Menu, RowsShiftByTheTruncatedStagger) {
    menu_owner owned;
    menu *m = owned(menu_new("stagger", font_medium, 1.0f, MENU_LAYOUT_LEFT, 20, 100));
    m->x_stagger = -12.5f;
    // The row number is multiplied by the stagger before the fraction is dropped towards zero: 3 x
    // -12.5 = -37.5 gives -37, where truncating the stagger first would give -36.
    EXPECT_EQ(menu_row_stagger(m, 1), -12);
    EXPECT_EQ(menu_row_stagger(m, 3), -37);
}
