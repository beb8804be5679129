// State dumps and the demo. Until they land, the demo has nothing to play.
#include "app/dump.h"

void demo_enter() {}
