#include "game/common/ClearTrailRendererWhenDisable.h"
