// The version the build gives the game.
#include "core/version.h"

const char *game_version() {
    return KELVARIS_VERSION;
}
