#include "coach/coach_room_tabs.h"
