#pragma once
// The in-game debug console: a Dear ImGui window, toggled with F1, listing entries by category.
// An entry is a member of an object registered with the type registry — a button for a method
// without arguments, a number or text field plus a button for a method taking an int, float,
// bool or string, a JSON field plus "Set" for an authored field — or a plain action added in
// code. Entries whose object has been destroyed disappear.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

struct FieldInfo;
struct MethodInfo;

class DebugConsole {
public:
    DebugConsole();
    ~DebugConsole();
    DebugConsole(const DebugConsole&) = delete;
    DebugConsole& operator=(const DebugConsole&) = delete;

    // Lists every method and field that `target`'s type (and its bases up to, not including, the
    // engine's Object/Component/Behaviour) registered, under `category`.
    void AddObject(const std::string& category, Object* target);
    // One registered member by name; false when the type has no method or field of that name.
    bool AddMember(const std::string& category, Object* target, const std::string& member);
    void AddAction(const std::string& category, const std::string& label,
                   std::function<void()> action);
    void AddIntAction(const std::string& category, const std::string& label,
                      std::function<void(int)> action, int initial = 0);
    // An integer property: its field shows get() — read again every frame, so it follows the
    // game — except while someone is typing in it; the button writes the typed value.
    void AddIntProperty(const std::string& category, const std::string& label,
                        std::function<int()> get, std::function<void(int)> set);
    void Clear();

    struct EntryView {
        std::string category, label;
        enum class Kind { Button, IntButton, FloatButton, BoolButton, StringButton, Field } kind;
        std::string value;  // what an integer field shows now (empty for other kinds)
    };
    // What the console lists now, in category order, live entries only (for tests and logs).
    std::vector<EntryView> Entries() const;
    // Presses an entry as its button would (the int/float/... argument as text); false when
    // there is no live entry with that category and label.
    bool Invoke(const std::string& category, const std::string& label,
                const std::string& argument = "");

    // ImGui lifecycle, on the window's GL context. `scale` is the drawable pixels per window
    // point (a browser's pixel ratio): the console's font is made for that density.
    void Init(SDL_Window* window, void* glContext, float scale = 1.f);
    void Shutdown();
    bool initialised() const { return _initialised; }
    // True when ImGui used the event (the game should not also get it).
    bool ProcessEvent(const SDL_Event& e);
    void Draw(float frameMs, float renderMs);

    bool visible = false;
    bool debugView = false;  // the console's own switch for the debug lines
    void Toggle() { visible = !visible; }

private:
    struct Entry;
    Entry* Find(const std::string& category, const std::string& label) const;
    static void RefreshProperty(Entry& e);
    static void Run(Entry& e, const std::string& argument);
    std::vector<std::unique_ptr<Entry>> _entries;
    bool _initialised = false;
};

}  // namespace engine
