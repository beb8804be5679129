#include "common/shots.h"

#include "app/driver.h"

#include <cstdio>

bool shot_save(const std::string &out_dir, const char *name) {
    driver_set_drawing(1);
    driver_pass(1);
    driver_set_drawing(0);
    const std::string path = out_dir + "/" + name;
    const bool saved = driver_save_frame(path.c_str());
    std::printf("%s %s\n", saved ? "saved" : "could not write", path.c_str());
    return saved;
}
