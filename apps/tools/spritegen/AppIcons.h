#pragma once
// AppIcons: the web page's icons (favicon, home-screen icons of the web app manifest), drawn in
// the sprites' style: the lightning bolt glowing on the night-violet panel. The "maskable" one
// fills its square and keeps the bolt inside the middle 80 %, where launchers crop to any shape;
// the touch icon is opaque, since iOS rounds its corners itself.
//   sparksquad-spritegen --web-icons apps/sparksquad/web/icons
#include <vector>

#include "apps/tools/spritegen/SpriteBook.h"

namespace tools {

class AppIcons {
public:
    // The same entries as the sprites: file (under the web page's icons/), size, purpose, drawing.
    static const std::vector<SpriteBook::Entry>& All();
};

}  // namespace tools
