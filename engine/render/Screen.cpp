#include "engine/render/Screen.h"

#include <stdexcept>

#include "engine/core/Statics.h"

namespace engine {
namespace {
int s_width = Screen::kDefaultWidth;
int s_height = Screen::kDefaultHeight;
}  // namespace

SPARK_STATIC_RESET(Screen_Reset) {
    s_width = Screen::kDefaultWidth;
    s_height = Screen::kDefaultHeight;
}

int Screen::width() {
    return s_width;
}
int Screen::height() {
    return s_height;
}

void Screen::SetSize(int width, int height) {
    if (width < 1) throw std::out_of_range("width");
    if (height < 1) throw std::out_of_range("height");
    s_width = width;
    s_height = height;
}

}  // namespace engine
