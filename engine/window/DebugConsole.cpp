/*
 * Keeps a list of entries, each tying a category and label to a registered member of an object or
 * to a std::function, and offers them both as an ImGui window and to code by name. The Add
 * functions fill the list; a pressed button and Invoke both end in Run, which turns the given text
 * or the value held by the entry's widget into a call. Objects are held through handles checked
 * before use, so an entry whose object has died is passed over but stays stored until Clear.
 * Drawing and event handling do nothing outside Init and Shutdown, or while the console is hidden.
 */
#include "engine/window/DebugConsole.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/gl/GlApi.h"

namespace engine {

// One row of the console. Run tries action, intAction, method and field in that order, so an entry
// is meant to carry just one of them. The buffer and the int, float and bool values are the
// storage ImGui edits in place; they must outlive the frame, and they supply the argument when no
// text is given.
struct DebugConsole::Entry {
    std::string category, label;
    EntryView::Kind kind = EntryView::Kind::Button;
    Handle<Object> target;
    bool needsTarget = false;
    // Borrowed pointers into the type's registration, not owned here. Both stay null for entries
    // made from functions.
    const MethodInfo* method = nullptr;
    const FieldInfo* field = nullptr;
    const TypeInfo* type = nullptr;  // the type whose subobject the member works on
    std::function<void()> action;
    std::function<void(int)> intAction;
    std::function<int()> intGetter;  // a live property: the field follows it
    bool editing = false;            // the field has the keyboard (ImGui's last frame)
    // Typing in the window is limited to 127 characters plus the terminator; text passed to Invoke
    // does not go through this buffer.
    char buffer[128] = {};
    int intValue = 0;
    float floatValue = 0;
    bool boolValue = false;
};

DebugConsole::DebugConsole() = default;
DebugConsole::~DebugConsole() {
    Shutdown();
}

// Offers the members by name through AddMember and ignores its result, so a method that takes an
// object is simply left out of the list.
void DebugConsole::AddObject(const std::string& category, Object* target) {
    if (!target) return;
    for (const TypeInfo* t : target->GetType().Chain()) {
        // The engine's own bases only carry plumbing (the enabled flag).
        if (t == &Object::StaticType() || t == &Component::StaticType() ||
            t == &Behaviour::StaticType())
            continue;
        for (const MethodInfo& m : t->methods) AddMember(category, target, m.name);
        for (const FieldInfo& f : t->fields) AddMember(category, target, f.name);
    }
}

// Walks the type chain and stops at the first type that knows the name, looking at methods before
// fields. A method taking an object ends the search with false, even if a later type has a usable
// member of that name.
bool DebugConsole::AddMember(const std::string& category, Object* target,
                             const std::string& member) {
    if (!target) return false;
    for (const TypeInfo* t : target->GetType().Chain()) {
        if (const MethodInfo* m = t->FindMethod(member)) {
            if (m->arg == ArgKind::Object) return false;  // nothing to type an object into
            auto e = std::make_unique<Entry>();
            e->category = category;
            e->label = member;
            e->target = target;
            e->needsTarget = true;
            e->method = m;
            // The type that registered the member, which may be a base of the object's own type.
            // Run needs exactly this one to convert the object pointer.
            e->type = t;
            switch (m->arg) {
                case ArgKind::None:
                    e->kind = EntryView::Kind::Button;
                    break;
                case ArgKind::Int:
                    e->kind = EntryView::Kind::IntButton;
                    break;
                case ArgKind::Float:
                    e->kind = EntryView::Kind::FloatButton;
                    break;
                case ArgKind::Bool:
                    e->kind = EntryView::Kind::BoolButton;
                    break;
                case ArgKind::String:
                    e->kind = EntryView::Kind::StringButton;
                    break;
                // Cannot be reached, because this kind returned false above; the case keeps the
                // switch complete.
                case ArgKind::Object:
                    break;
            }
            _entries.push_back(std::move(e));
            return true;
        }
        if (const FieldInfo* f = t->FindField(member)) {
            auto e = std::make_unique<Entry>();
            e->category = category;
            e->label = member;
            e->target = target;
            e->needsTarget = true;
            e->field = f;
            e->type = t;
            e->kind = EntryView::Kind::Field;
            _entries.push_back(std::move(e));
            return true;
        }
    }
    return false;
}

// There is no target to watch, so the entry stays listed until Clear. Whatever the function
// captures must live at least that long.
void DebugConsole::AddAction(const std::string& category, const std::string& label,
                             std::function<void()> action) {
    auto e = std::make_unique<Entry>();
    e->category = category;
    e->label = label;
    e->kind = EntryView::Kind::Button;
    e->action = std::move(action);
    _entries.push_back(std::move(e));
}

// The initial number fills the field and is what the button sends until it is edited. With initial
// 5, Invoke without an argument passes 5, while Invoke with "12" passes 12 and leaves the field at
// 5.
void DebugConsole::AddIntAction(const std::string& category, const std::string& label,
                                std::function<void(int)> action, int initial) {
    auto e = std::make_unique<Entry>();
    e->category = category;
    e->label = label;
    e->kind = EntryView::Kind::IntButton;
    e->intAction = std::move(action);
    e->intValue = initial;
    _entries.push_back(std::move(e));
}

void DebugConsole::AddIntProperty(const std::string& category, const std::string& label,
                                  std::function<int()> get, std::function<void(int)> set) {
    auto e = std::make_unique<Entry>();
    e->category = category;
    e->label = label;
    e->kind = EntryView::Kind::IntButton;
    e->intAction = std::move(set);
    e->intGetter = std::move(get);
    // Reads the value once now, so the entry starts with a real number. A getter that throws is
    // logged and the entry is added all the same.
    RefreshProperty(*e);
    _entries.push_back(std::move(e));
}

void DebugConsole::RefreshProperty(Entry& e) {
    // InputInt edits the same intValue, so a refresh while the field is active would overwrite the
    // digits being typed.
    if (!e.intGetter || e.editing) return;
    try {
        // If the getter throws, intValue keeps its last value; with the getter then dropped, the
        // entry carries on as a plain integer action.
        e.intValue = e.intGetter();
    } catch (const std::exception& ex) {
        Log::Error("debug console: {} / {}: {}", e.category, e.label, ex.what());
        e.intGetter = nullptr;  // one line, not one a frame
    }
}

void DebugConsole::Clear() {
    _entries.clear();
}

std::vector<DebugConsole::EntryView> DebugConsole::Entries() const {
    std::vector<const Entry*> live;
    for (const auto& e : _entries) {
        if (!e->needsTarget || e->target.IsAlive()) live.push_back(e.get());
    }
    // Categories in the order they first appear, entries in the order added.
    std::vector<std::string> order;
    // Groups by category without sorting: entries added as A/x, B/y, A/z come out as A/x, A/z,
    // B/y.
    for (const Entry* e : live) {
        if (std::find(order.begin(), order.end(), e->category) == order.end())
            order.push_back(e->category);
    }
    std::vector<EntryView> out;
    for (const std::string& c : order) {
        for (const Entry* e : live) {
            if (e->category != c) continue;
            EntryView v{e->category, e->label, e->kind, {}};
            if (e->kind == EntryView::Kind::IntButton) {
                // Reads the property afresh so the text matches the game at this moment, not at
                // the last drawn frame. The cast is legal because the entries themselves are not
                // const. Plain integer actions have no getter and report their stored number.
                RefreshProperty(const_cast<Entry&>(*e));
                v.value = std::to_string(e->intValue);
            }
            out.push_back(std::move(v));
        }
    }
    return out;
}

// The first live match in the order added wins, so a dead entry does not hide a later one with the
// same names. The pointer survives further additions, since each entry has its own allocation, but
// not Clear.
DebugConsole::Entry* DebugConsole::Find(const std::string& category,
                                        const std::string& label) const {
    for (const auto& e : _entries) {
        if (e->category == category && e->label == label &&
            (!e->needsTarget || e->target.IsAlive())) {
            return e.get();
        }
    }
    return nullptr;
}

// True means that an entry was found and run, not that the call succeeded: Run catches and logs
// exceptions.
bool DebugConsole::Invoke(const std::string& category, const std::string& label,
                          const std::string& argument) {
    Entry* e = Find(category, label);
    if (!e) return false;
    Run(*e, argument);
    return true;
}

// An empty argument stands for "use the widget's value". Standard exceptions from parsing or from
// the called code end here as a log line, so a bad entry does not take the frame down.
void DebugConsole::Run(Entry& e, const std::string& argument) {
    try {
        if (e.action) {
            e.action();
            return;
        }
        if (e.intAction) {
            // std::stoi reads a leading number: "12" and "12x" both give 12, while "abc" throws
            // and is logged without calling the action.
            e.intAction(argument.empty() ? e.intValue : std::stoi(argument));
            return;
        }
        Object* o = e.target.get();
        if (!o) return;
        // Registered members take a void pointer, which the compiler can no longer adjust, so the
        // step from Object to the registering type's subobject has to happen here. Without a
        // converter the object's own address is used.
        void* self = e.type->fromObject ? e.type->fromObject(o) : o;
        if (e.method) {
            EventArg arg;
            switch (e.method->arg) {
                case ArgKind::None:
                    break;
                case ArgKind::Int:
                    arg = argument.empty() ? e.intValue : std::stoi(argument);
                    break;
                case ArgKind::Float:
                    arg = argument.empty() ? e.floatValue : std::stof(argument);
                    break;
                case ArgKind::Bool:
                    // Just the exact words "true" and "1" count as true; "True" or "yes" pass
                    // false.
                    arg = argument.empty() ? e.boolValue : (argument == "true" || argument == "1");
                    break;
                case ArgKind::String:
                    arg = argument.empty() ? std::string(e.buffer) : argument;
                    break;
                case ArgKind::Object:
                    return;
            }
            e.method->invoke(self, arg);
        } else if (e.field) {
            // The text is JSON, so a string value needs its quotes: 3 sets a number, "abc" with
            // the quotes sets a string.
            const std::string text = argument.empty() ? std::string(e.buffer) : argument;
            ReadContext ctx("debug console", nullptr);
            ReadContext::Scope scope(ctx, e.label);
            // Parsing happens before read is entered, so text that fails to parse leaves the field
            // as it was.
            e.field->read(self, Json::parse(text), ctx);
        }
    } catch (const std::exception& ex) {
        Log::Error("debug console: {} / {}: {}", e.category, e.label, ex.what());
    }
}

// The ImGui context has to exist before the two backends attach to it, and the OpenGL backend
// needs a GL context. A second call does nothing.
void DebugConsole::Init(SDL_Window* window, void* glContext, float scale) {
    if (_initialised) return;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the game
    ImGui::StyleColorsDark();
    // ImGui lays out in window points and draws at the drawable's density; a font rasterised
    // at the density and shown at 1/scale keeps its size and stays sharp.
    if (scale > 1.f) {
        ImFontConfig font;
        // At scale 2 the font is rasterised at 26 pixels and shown at one half, so it still
        // measures 13 points.
        font.SizePixels = 13.f * scale;
        io.Fonts->AddFontDefault(&font);
        io.FontGlobalScale = 1.f / scale;
    }
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init(glapi::kGlslVersion);
    _initialised = true;
}

// Undoes Init in reverse, while the GL context still exists. The flag makes a repeated call
// harmless, which matters because the destructor calls this again.
void DebugConsole::Shutdown() {
    if (!_initialised) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    _initialised = false;
}

bool DebugConsole::ProcessEvent(const SDL_Event& e) {
    if (!_initialised || !visible) return false;
    // ImGui gets the event whatever is returned below; the result just tells the caller whether to
    // keep it from the game.
    ImGui_ImplSDL2_ProcessEvent(&e);
    const ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        // Touches follow the mouse flag, so a finger on the console does not also press something
        // in the game.
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

void DebugConsole::Draw(float frameMs, float renderMs) {
    if (!_initialised || !visible) return;
    // Both backends go before ImGui::NewFrame because they supply the display size and input it
    // works from.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // At most the screen less a margin: a phone's page is narrower than the console.
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    // A screen of 360 x 640 points gives a window of 340 x 560. The condition applies this just
    // the first time, so moving or resizing the window afterwards sticks.
    ImGui::SetNextWindowSize(
        ImVec2(std::min(420.f, screen.x - 20.f), std::min(560.f, screen.y - 20.f)),
        ImGuiCond_FirstUseEver);
    // Passing the flag gives the window a close button that hides the console, just as F1 does.
    if (ImGui::Begin("Debug console (F1)", &visible)) {
        ImGui::Text("frame %.2f ms   render %.2f ms", frameMs, renderMs);
        ImGui::Checkbox("Debug view (lines)", &debugView);
        std::vector<std::string> order;
        for (const auto& e : _entries) {
            if (std::find(order.begin(), order.end(), e->category) == order.end())
                order.push_back(e->category);
        }
        int id = 0;
        for (const std::string& cat : order) {
            if (!ImGui::CollapsingHeader(cat.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
            for (const auto& ep : _entries) {
                Entry& e = *ep;
                // This skip comes before PushID, which keeps the push and pop calls balanced.
                if (e.category != cat || (e.needsTarget && !e.target.IsAlive())) continue;
                // The value widgets share the label "##v" and the field buttons share "Set"; ImGui
                // tells widgets apart by ID, so each row needs its own.
                ImGui::PushID(++id);
                const char* label = e.label.c_str();
                switch (e.kind) {
                    case EntryView::Kind::Button:
                        // The empty argument makes Run take the value from the entry's own
                        // widgets, here and in the cases below.
                        if (ImGui::Button(label)) Run(e, "");
                        break;
                    case EntryView::Kind::IntButton:
                        RefreshProperty(e);
                        ImGui::SetNextItemWidth(120);
                        ImGui::InputInt("##v", &e.intValue);
                        // IsItemActive refers to the widget submitted last, so it must directly
                        // follow InputInt.
                        e.editing = ImGui::IsItemActive();
                        ImGui::SameLine();
                        if (ImGui::Button(label)) Run(e, "");
                        break;
                    case EntryView::Kind::FloatButton:
                        ImGui::SetNextItemWidth(120);
                        ImGui::InputFloat("##v", &e.floatValue);
                        ImGui::SameLine();
                        if (ImGui::Button(label)) Run(e, "");
                        break;
                    case EntryView::Kind::BoolButton:
                        ImGui::Checkbox("##v", &e.boolValue);
                        ImGui::SameLine();
                        if (ImGui::Button(label)) Run(e, "");
                        break;
                    case EntryView::Kind::StringButton:
                        ImGui::SetNextItemWidth(160);
                        ImGui::InputText("##v", e.buffer, sizeof(e.buffer));
                        ImGui::SameLine();
                        if (ImGui::Button(label)) Run(e, "");
                        break;
                    case EntryView::Kind::Field:
                        // The box holds the JSON to be written; it is not filled with the field's
                        // current value.
                        ImGui::SetNextItemWidth(160);
                        ImGui::InputText("##v", e.buffer, sizeof(e.buffer));
                        ImGui::SameLine();
                        if (ImGui::Button("Set")) Run(e, "");
                        ImGui::SameLine();
                        ImGui::TextUnformatted(label);
                        break;
                }
                ImGui::PopID();
            }
        }
    }
    // ImGui wants End even when Begin returned false for a collapsed window, so it stands outside
    // the if.
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
