/*
 * Takes single pictures and works menus by key presses, switching drawing on only for the pass
 * that is saved.
 */
#include "common/shots.h"

#include "app/driver.h"
#include "core/keys.h"
#include "ui/menu.h"

#include <cstdio>
#include <cstring>

bool shot_save(const std::string &out_dir, const char *name) {
    driver_set_drawing(1);
    driver_pass(1);
    driver_set_drawing(0);
    const std::string path = out_dir + "/" + name;
    const bool saved = driver_save_frame(path.c_str());
    std::printf("%s %s\n", saved ? "saved" : "could not write", path.c_str());
    return saved;
}

void shot_choose(menu *root, const char *text, void (*press)(int key)) {
    // The innermost menu is looked up again after each press. If the text never turns up, Return
    // still goes to whatever row is selected.
    for (int i = 0; i < 30; i++) {
        const menu_item *mi = menu_innermost(root)->selected;
        if (mi && mi->text && std::strcmp(mi->text, text) == 0)
            break;
        press(KEY_DOWN);
    }
    press(KEY_RETURN);
}
