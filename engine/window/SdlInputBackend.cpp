/*
 * Translates SDL events into a queue of engine input events, merging mouse and touch into one
 * pointer. Feed converts each event on arrival and Poll later hands over the batch, so positions
 * use the viewport set when the event was fed, not when it is polled. The flags _mouseDown and
 * _fingerDown carry over between events, so that a finger cannot take the pointer while the mouse
 * button holds it, nor the mouse while a finger does.
 */
#include "engine/window/SdlInputBackend.h"

#include <SDL.h>

namespace engine {

void SdlInputBackend::SetViewport(glm::vec2 pixelScale, glm::ivec2 drawableSize) {
    _scale = pixelScale;
    _drawable = drawableSize;
}

glm::vec2 SdlInputBackend::ToPixels(float windowX, float windowY) const {
    // With scale 2 and a drawable 2560 high, window point (100, 50) becomes pixel (200, 2460).
    return {windowX * _scale.x, static_cast<float>(_drawable.y) - windowY * _scale.y};
}

void SdlInputBackend::Poll(std::vector<InputEvent>& out) {
    // Appends in arrival order after whatever out already holds, then empties the queue so no
    // event is delivered twice.
    out.insert(out.end(), _queue.begin(), _queue.end());
    _queue.clear();
}

void SdlInputBackend::Feed(const SDL_Event& e) {
    InputEvent ev;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events that SDL makes from a touch are dropped because the finger cases
            // already report that touch; otherwise it would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                _fingerDown)
                return;
            ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown
                                                    : InputEvent::Kind::PointerUp;
            ev.position = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            _mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
            break;
        case SDL_MOUSEMOTION:
            // Moves are queued whether or not a button is held.
            if (e.motion.which == SDL_TOUCH_MOUSEID || _fingerDown) return;
            ev.kind = InputEvent::Kind::PointerMove;
            ev.position = ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Touch coordinates run from 0 to 1, so the pixel scale plays no part: (0.25, 0.25) on
            // a 720 x 1280 drawable gives (180, 960).
            const glm::vec2 p{e.tfinger.x * static_cast<float>(_drawable.x),
                              (1.f - e.tfinger.y) * static_cast<float>(_drawable.y)};
            if (e.type == SDL_FINGERDOWN) {
                if (_fingerDown || _mouseDown) return;
                _fingerDown = true;
                _finger = e.tfinger.fingerId;
                ev.kind = InputEvent::Kind::PointerDown;
            } else {
                // Only the finger that went down first may move or release the pointer; others are
                // told apart by their id.
                if (!_fingerDown || e.tfinger.fingerId != _finger) return;
                if (e.type == SDL_FINGERUP) {
                    _fingerDown = false;
                    ev.kind = InputEvent::Kind::PointerUp;
                } else {
                    ev.kind = InputEvent::Kind::PointerMove;
                }
            }
            ev.position = p;
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key makes SDL repeat its key-down, so dropping repeats leaves one KeyDown per
            // press.
            if (e.key.repeat) return;
            ev.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            ev.key = KeyFromScancode(e.key.keysym.scancode);
            if (ev.key == Input::Key::None) return;
            break;
        default:
            return;
    }
    _queue.push_back(ev);
}

Input::Key SdlInputBackend::KeyFromScancode(int scancode) {
    using K = Input::Key;
    const auto sc = static_cast<SDL_Scancode>(scancode);
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
        // The three range mappings need Input::Key to list its letters, digits and function keys
        // in SDL's order without gaps. F3, two after F1, becomes K::F1 + 2.
        return static_cast<K>(static_cast<int>(K::A) + (sc - SDL_SCANCODE_A));
    }
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) {
        return static_cast<K>(static_cast<int>(K::Num1) + (sc - SDL_SCANCODE_1));
    }
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) {
        return static_cast<K>(static_cast<int>(K::F1) + (sc - SDL_SCANCODE_F1));
    }
    switch (sc) {
        // SDL places 0 after 9, outside the range above, so it is mapped by itself.
        case SDL_SCANCODE_0:
            return K::Num0;
        case SDL_SCANCODE_SPACE:
            return K::Space;
        case SDL_SCANCODE_RETURN:
            return K::Return;
        case SDL_SCANCODE_ESCAPE:
            return K::Escape;
        case SDL_SCANCODE_TAB:
            return K::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return K::Backspace;
        case SDL_SCANCODE_DELETE:
            return K::Delete;
        case SDL_SCANCODE_LEFT:
            return K::Left;
        case SDL_SCANCODE_RIGHT:
            return K::Right;
        case SDL_SCANCODE_UP:
            return K::Up;
        case SDL_SCANCODE_DOWN:
            return K::Down;
        case SDL_SCANCODE_LSHIFT:
            return K::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return K::RightShift;
        case SDL_SCANCODE_LCTRL:
            return K::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return K::RightControl;
        case SDL_SCANCODE_LALT:
            return K::LeftAlt;
        case SDL_SCANCODE_RALT:
            return K::RightAlt;
        case SDL_SCANCODE_GRAVE:
            return K::BackQuote;
        case SDL_SCANCODE_MINUS:
            return K::Minus;
        case SDL_SCANCODE_EQUALS:
            return K::Equals;
        default:
            return K::None;
    }
}

}  // namespace engine
