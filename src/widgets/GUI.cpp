/*
 * Runs the registered handlers once per rendered frame and turns their calls into depth-sorted
 * quads for a sprite batch. Before that, EarlyUpdate converts touches to a top-left origin and
 * claims those that land on a blocking rectangle of the previous pass. The controls then compare
 * these presses and releases with their own rectangles while the pass runs, and the pass clears
 * them at its end. Window origins, layout groups, drags and the text focus share one State.
 * GUILayout only computes rectangles and hands them to the GUI calls, which apply window origin
 * and matrix.
 */
#include "widgets/GUI.h"

#include "engine/EngineSystem.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteBatch.h"
#include "widgets/UIFont.h"

#include <algorithm>
#include <functional>
#include <map>

namespace widgets {

using engine::Color;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

// These three are inputs that a handler sets before drawing. runPass resets them before each
// handler, so a setting does not leak into the next one.
int GUI::depth = 0;
Color GUI::color = Color::white();
engine::Matrix4x4 GUI::matrix;

namespace {

struct Quad {
    engine::SpriteVertex v[4];
    engine::Texture2D* tex = nullptr;
};

struct LayoutGroup {
    Rect area;
    bool horizontal = false;
    float x = 0, y = 0; // next free position inside the area
    float extent = 0;   // height of a horizontal group so far
};

struct State {
    std::vector<std::pair<int, std::function<void()>>> handlers, running;
    int nextId = 1;
    std::map<int, std::vector<Quad>, std::greater<int>> quads; // by depth, deepest first
    std::vector<GUIDrawnItem> drawn, lastDrawn;
    std::vector<Rect> blocking, lastBlocking;
    std::map<int, Vector2> owned; // touches that began on the GUI, with their start (top-left origin)
    std::vector<std::pair<Vector2, Vector2>> releases; // this frame: (start, end) of owned touches released
    std::vector<Vector2> presses;                      // this frame: owned touches that began
    // The value is compared with the id that TextField computes on each call, so no field object
    // has to exist between frames.
    int64_t focus = 0;                                 // the text field with the keyboard, by its rectangle
    std::vector<LayoutGroup> layout;
    std::vector<Vector2> windowOrigins;
    std::map<int, Vector2> began, at; // this frame: owned touches that began; where every owned touch is now
    std::vector<int> windows;         // being drawn, innermost last
    struct Drag {
        int window = 0, finger = -1;
        Vector2 last;
    } drag;
    // DragWindow writes here while a window's contents run, and the enclosing Window call takes
    // the entry out again after them.
    std::map<int, Vector2> moves; // this pass: how far each window was dragged, in GUI units
    bool inPass = false;
};
State& st() {
    // Never destroyed: singletons that end at exit unregister their handlers here after static destruction began.
    static State* s = new State;
    return *s;
}

// Flips y between the bottom-left origin of touches and the top-left origin of the GUI. On a
// screen 1080 high, y 100 becomes 980.
Vector2 topLeft(Vector2 p) {
    return {p.x, static_cast<float>(engine::Screen::height()) - p.y};
}

// The rectangle on screen: the window origin, then the matrix.
Rect toScreen(Rect r) {
    State& s = st();
    if (!s.windowOrigins.empty()) {
        r.x += s.windowOrigins.back().x;
        r.y += s.windowOrigins.back().y;
    }
    // Both corners are transformed and then sorted, so a matrix with a negative scale still gives
    // a rectangle with positive width and height.
    Vector3 a = GUI::matrix.MultiplyPoint(Vector3(r.x, r.y, 0));
    Vector3 b = GUI::matrix.MultiplyPoint(Vector3(r.x + r.width, r.y + r.height, 0));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// Vertical scale of the current matrix. Subtracting the transformed origin removes the
// translation, so a matrix that scales by 2 and shifts by 50 gives 2.
float scaleY() {
    Vector3 a = GUI::matrix.MultiplyPoint(Vector3(0, 0, 0));
    Vector3 b = GUI::matrix.MultiplyPoint(Vector3(0, 1, 0));
    return std::abs(b.y - a.y);
}

// Takes a rectangle with a top-left origin and stores it with a bottom-left one: at screen height
// 1080, y 10 and height 20 become y0 1050 and y1 1070. The quad is filed under the depth in force
// at the time of the call, so changing depth halfway through a handler affects later quads only.
void addQuad(Rect screen, Vector2 uv0, Vector2 uv1, Color c, engine::Texture2D* tex) {
    const float H = static_cast<float>(engine::Screen::height());
    const float x0 = screen.x, x1 = screen.x + screen.width;
    const float y0 = H - (screen.y + screen.height), y1 = H - screen.y; // bottom-left origin
    Quad q;
    q.tex = tex;
    q.v[0] = {{x0, y0}, {uv0.x, uv0.y}, c};
    q.v[1] = {{x0, y1}, {uv0.x, uv1.y}, c};
    q.v[2] = {{x1, y1}, {uv1.x, uv1.y}, c};
    q.v[3] = {{x1, y0}, {uv1.x, uv0.y}, c};
    st().quads[GUI::depth].push_back(q);
}

UITextSettings settingsFor(const GUIStyle& style, float fontSize, float maxWidth) {
    UITextSettings t;
    static std::shared_ptr<UIFont> font = UIFont::Get();
    t.font = font && font->valid() ? font.get() : nullptr;
    t.fontSize = fontSize;
    t.encoding = style.richText;
    t.maxWidth = style.wordWrap ? maxWidth : 0;
    t.alignment = style.alignment == GUIAnchor::UpperCenter || style.alignment == GUIAnchor::MiddleCenter ||
                          style.alignment == GUIAnchor::LowerCenter
                      ? UITextAlignment::Center
                      : UITextAlignment::Left;
    return t;
}

Vector2 measure(const std::string& text, const GUIStyle& style, float maxWidth = 0) {
    UITextSettings t = settingsFor(style, static_cast<float>(style.fontSize), maxWidth);
    // Without a font the size is estimated, so layout still gets usable widths: two characters at
    // size 16 give 19.2 by 16.
    if (!t.font)
        return {0.6f * style.fontSize * static_cast<float>(UIText::CountCharacters(text)),
                static_cast<float>(style.fontSize)};
    return UIText::Print(text, t).size;
}

// Draws the text inside the on-screen rectangle, placed by the style's anchor.
void drawText(Rect screen, const std::string& text, const GUIStyle& style) {
    if (text.empty()) return;
    // Font size and padding are scaled here because the rectangle is already in screen pixels.
    // Glyphs are requested at their final size instead of being stretched.
    const float k = scaleY();
    const float fs = style.fontSize * k;
    const float pad = style.padding * k;
    UITextSettings t = settingsFor(style, fs, screen.width - 2 * pad);
    if (!t.font) return;
    t.alignWidth = screen.width - 2 * pad;
    UIPrintedText p = UIText::Print(text, t);
    float top = screen.y + pad;
    if (style.alignment == GUIAnchor::MiddleLeft || style.alignment == GUIAnchor::MiddleCenter)
        top = screen.y + (screen.height - p.size.y) * 0.5f;
    else if (style.alignment == GUIAnchor::LowerCenter)
        top = screen.y + screen.height - pad - p.size.y;
    const float left = screen.x + pad;
    // Glyphs are requested at a whole pixel size, rounded and at least 1, while line spacing and
    // ascent keep the fractional size.
    const int px = std::max(1, static_cast<int>(fs + 0.5f));
    const float ascent = t.font->Ascent(fs);
    for (const UIPrintedLine& line : p.lines) {
        for (int i = line.first; i < line.first + line.count; ++i) {
            const UIPrintedGlyph& g = p.glyphs[i];
            const UIGlyph* gl = t.font->GetGlyph(g.ch, px);
            // A glyph without a texture page has nothing to draw. Its advance is already part of
            // the printed positions, so the following glyphs stay in place.
            if (!gl || !gl->page) continue;
            const float baseline = top + g.line * fs + ascent; // top-left origin: y grows downwards
            const float x0 = left + line.offset + g.x + gl->xOffset;
            const float y0 = baseline - gl->top;
            Color c = style.textColor * g.color * GUI::color;
            addQuad(Rect(x0, y0, static_cast<float>(gl->width), static_cast<float>(gl->height)), gl->uv0, gl->uv1, c,
                    gl->page);
        }
    }
}

void record(GUIDrawnItem::Kind kind, Rect screen, const std::string& text, int fontSize) {
    st().drawn.push_back({kind, screen, text, fontSize, GUI::depth});
}

bool pressedIn(Rect screen) {
    for (const Vector2& p : st().presses)
        if (screen.Contains(p)) return true;
    return false;
}

// Rebuilds all output of the frame. The live lists are cleared first and copied to the last* lists
// at the end, so queries between passes see a complete result.
void runPass() {
    State& s = st();
    s.inPass = true;
    s.quads.clear();
    s.drawn.clear();
    s.blocking.clear();
    s.running = s.handlers; // handlers may add or remove others; the copy keeps its capacity between frames
    for (auto& [id, h] : s.running) {
        const int handlerId = id;
        // The search goes through the live list, since the copy being iterated still holds
        // handlers that were removed during this pass.
        if (std::none_of(s.handlers.begin(), s.handlers.end(), [&](const auto& e) { return e.first == handlerId; }))
            continue; // removed by an earlier handler of this pass
        GUI::depth = 0;
        GUI::color = Color::white();
        GUI::matrix = engine::Matrix4x4::identity();
        // These stacks are emptied for each handler, so one that threw inside a window or left a
        // group open cannot shift the rectangles of the next.
        s.layout.clear();
        s.windowOrigins.clear();
        s.windows.clear();
        // An exception ends only the handler that threw it. What it drew before that stays in the
        // pass, and the remaining handlers still run.
        try {
            h();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("GUI handler failed: ") + e.what());
        }
    }
    GUI::depth = 0;
    GUI::matrix = engine::Matrix4x4::identity();
    s.lastDrawn = s.drawn;
    s.lastBlocking = s.blocking;
    // Presses and releases count for a single pass. If they were kept, a button would report the
    // same click again in the next frame.
    s.presses.clear();
    s.releases.clear();
    s.began.clear();
    s.inPass = false;
}

// Takes the presses that land on the GUI before the widget toolkit sees them, and draws the pass.
class GUISystem : public engine::EngineSystem {
public:
    // Runs ahead of the pass, so it can test touches only against the rectangles of the previous
    // one. A control therefore starts to receive presses in the frame after it was first drawn.
    void EarlyUpdate() override {
        State& s = st();
        for (const engine::Touch& t : engine::Input::touches()) {
            const Vector2 p = topLeft(t.position);
            if (t.phase == engine::TouchPhase::Began) {
                if (GUI::BlocksAt(p)) {
                    engine::Input::MarkOverUI(t.fingerId);
                    s.owned[t.fingerId] = p;
                    s.presses.push_back(p);
                    s.began[t.fingerId] = p;
                    s.at[t.fingerId] = p;
                }
            } else if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) {
                s.at.erase(t.fingerId);
                // Lifting the finger frees the drag slot, so another press can start dragging a
                // window.
                if (s.drag.finger == t.fingerId) s.drag = {};
                auto it = s.owned.find(t.fingerId);
                if (it == s.owned.end()) continue;
                // A canceled touch is forgotten without a release, so it cannot trigger a button.
                if (t.phase == engine::TouchPhase::Ended) s.releases.push_back({it->second, p});
                s.owned.erase(it);
            } else if (s.owned.count(t.fingerId)) {
                s.at[t.fingerId] = p;
            }
        }
    }
    void Render() override {
        // With no handlers left, no pass would replace the old results. Clearing them stops
        // rectangles that are no longer drawn from claiming touches.
        if (st().handlers.empty()) {
            st().lastDrawn.clear();
            st().lastBlocking.clear();
            return;
        }
        runPass();
        engine::RenderSystem* rs = engine::RenderSystem::instance();
        if (!rs) return;
        engine::SpriteBatch& batch = rs->GetSpriteBatch("GUI", 200);
        // The running order follows the map, deepest first, and call order within a depth. Text
        // thus lands above the background quad that was added before it.
        int order = 0;
        for (auto& [d, quads] : st().quads)
            for (const Quad& q : quads)
                batch.AddQuad(q.v, q.tex, order++);
    }
    // Drops touch and drag state only. Handlers stay registered until their owners call
    // RemoveOnGUI.
    void OnShutdown() override {
        st().owned.clear();
        st().presses.clear();
        st().releases.clear();
        st().began.clear();
        st().at.clear();
        st().drag = {};
    }
};

} // namespace

ENGINE_REGISTER_SYSTEM(GUISystem, 395);

GUIStyle GUIStyle::Box() {
    GUIStyle s;
    s.background = Color(0, 0, 0, 0.6f);
    s.alignment = GUIAnchor::UpperCenter;
    return s;
}
GUIStyle GUIStyle::Button() {
    GUIStyle s;
    s.background = Color(0.25f, 0.25f, 0.3f, 0.9f);
    s.alignment = GUIAnchor::MiddleCenter;
    s.padding = 6;
    return s;
}
// The background keeps its clear default, so a label in this style adds no background quad.
GUIStyle GUIStyle::Label() {
    GUIStyle s;
    s.wordWrap = true;
    s.alignment = GUIAnchor::UpperLeft;
    return s;
}
GUIStyle GUIStyle::TextField() {
    GUIStyle s;
    s.background = Color(0.1f, 0.1f, 0.1f, 0.9f);
    s.alignment = GUIAnchor::MiddleLeft;
    s.padding = 4;
    return s;
}

// Ids count up from 1 and are not reused after removal. A handler added during a pass first runs
// in the next one, because the pass iterates over a copy.
int GUI::AddOnGUI(std::function<void()> handler) {
    const int id = st().nextId++;
    st().handlers.emplace_back(id, std::move(handler));
    return id;
}

// May be called from inside a handler, even for itself: the copy in State::running keeps the
// function alive while it runs. An unknown id changes nothing.
void GUI::RemoveOnGUI(int id) {
    auto& h = st().handlers;
    h.erase(std::remove_if(h.begin(), h.end(), [id](const auto& e) { return e.first == id; }), h.end());
}

// Does not register a blocking rectangle, so presses go through a box unless BlockInput covers the
// same area.
void GUI::Box(Rect r, const std::string& text, const GUIStyle& style) {
    const Rect screen = toScreen(r);
    if (style.background.a > 0) addQuad(screen, {0, 0}, {1, 1}, style.background * color, nullptr);
    drawText(screen, text, style);
    record(GUIDrawnItem::Kind::Box, screen, text, style.fontSize);
}

void GUI::DrawTexture(Rect r, engine::Texture2D* texture, Color tint) {
    const Rect screen = toScreen(r);
    addQuad(screen, {0, 0}, {1, 1}, tint * color, texture);
    record(GUIDrawnItem::Kind::Texture, screen, {}, 0);
}

void GUI::Label(Rect r, const std::string& text, const GUIStyle& style) {
    const Rect screen = toScreen(r);
    if (style.background.a > 0) addQuad(screen, {0, 0}, {1, 1}, style.background * color, nullptr);
    drawText(screen, text, style);
    record(GUIDrawnItem::Kind::Label, screen, text, style.fontSize);
}

// Both the start and the end of the touch must lie in the rectangle as it is drawn now. Sliding
// off before the release cancels the click, and so does a press that began elsewhere.
bool GUI::Button(Rect r, const std::string& text, const GUIStyle& style) {
    const Rect screen = toScreen(r);
    addQuad(screen, {0, 0}, {1, 1}, style.background * color, nullptr);
    drawText(screen, text, style);
    record(GUIDrawnItem::Kind::Button, screen, text, style.fontSize);
    st().blocking.push_back(screen);
    for (const auto& [start, end] : st().releases)
        if (screen.Contains(start) && screen.Contains(end)) return true;
    return false;
}

// Keeps no text of its own: the caller passes the current string and has to store the returned one
// for the next frame, or the typing is lost. A field keeps the focus until another text field is
// pressed.
std::string GUI::TextField(Rect r, const std::string& text, int maxLength, const GUIStyle& style) {
    const Rect screen = toScreen(r);
    // The id comes from position and width: x 100, y 50 and width 200 give 100 in the upper half
    // and 50 * 7919 + 200 = 396150 in the lower. A field must keep its place and width between
    // frames to keep the focus.
    const int64_t id = (static_cast<int64_t>(screen.x) << 32) ^ static_cast<int64_t>(screen.y * 7919 + screen.width);
    State& s = st();
    if (pressedIn(screen)) s.focus = id;
    std::string out = text;
    if (s.focus == id) {
        for (char c : engine::Input::inputString()) {
            if (c == '\b') {
                // Removes one whole UTF-8 character: first its continuation bytes, which have the
                // form 10xxxxxx, then the lead byte. For the two bytes C3 A9, the loop takes A9
                // and the line after it takes C3.
                while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80)
                    out.pop_back();
                if (!out.empty()) out.pop_back();
            } else if (c != '\n' && c != '\r' && static_cast<int>(UIText::CountCharacters(out)) < maxLength) {
                out += c;
            }
        }
        // Covers a backspace that arrives as a key press but not as a character in the input
        // string. Requiring unchanged text prevents a second deletion when both arrive.
        if (engine::Input::GetKeyDown(engine::KeyCode::Backspace) && out == text && !out.empty()) {
            while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80)
                out.pop_back();
            if (!out.empty()) out.pop_back();
        }
    }
    addQuad(screen, {0, 0}, {1, 1}, style.background * color, nullptr);
    // The cursor bar is only drawn. The recorded item and the returned text do not contain it.
    drawText(screen, s.focus == id ? out + "|" : out, style);
    record(GUIDrawnItem::Kind::TextField, screen, out, style.fontSize);
    s.blocking.push_back(screen);
    return out;
}

// Draws the frame at the given place, runs the contents, then returns the rectangle with any drag
// added. The caller must pass the result in again next frame, or the window will not move.
Rect GUI::Window(int id, Rect r, const std::function<void(int)>& contents, const std::string& title) {
    GUIStyle frame = GUIStyle::Box();
    frame.background = Color(0.12f, 0.12f, 0.16f, 0.95f);
    const Rect screen = toScreen(r);
    addQuad(screen, {0, 0}, {1, 1}, frame.background * color, nullptr);
    drawText(Rect(screen.x, screen.y, screen.width, 22 * scaleY()), title, frame);
    record(GUIDrawnItem::Kind::Window, screen, title, frame.fontSize);
    // The whole frame blocks, so a press between the window's controls does not reach what lies
    // beneath.
    st().blocking.push_back(screen);
    if (contents) {
        // Contents start below the 22-unit title strip, and nested windows add up. A window at
        // (100, 50) puts its contents at (100, 72); one inside it at (10, 10) puts its own at
        // (110, 104).
        Vector2 origin(r.x, r.y + 22);
        if (!st().windowOrigins.empty()) origin = origin + st().windowOrigins.back();
        st().windowOrigins.push_back(origin);
        st().windows.push_back(id);
        contents(id);
        st().windows.pop_back();
        st().windowOrigins.pop_back();
    }
    if (auto m = st().moves.find(id); m != st().moves.end()) {
        r.x += m->second.x;
        r.y += m->second.y;
        st().moves.erase(m);
    }
    return r;
}

// Has effect only while a window's contents run, and applies to the innermost window. One drag
// exists at a time, held by one finger.
void GUI::DragWindow(Rect area) {
    State& s = st();
    if (s.windows.empty()) return;
    const int id = s.windows.back();
    // The area from the window's top-left, which the contents' origin leaves out.
    const Rect screen = toScreen(Rect(area.x, area.y - 22, area.width, area.height));
    // With no drag active, a press from this frame may start one. Movement is measured from the
    // next call on, with the press point as the first reference.
    if (s.drag.finger < 0) {
        for (const auto& [finger, p] : s.began)
            if (screen.Contains(p)) s.drag = {id, finger, p};
        return;
    }
    if (s.drag.window != id) return;
    auto now = s.at.find(s.drag.finger);
    // The finger is no longer tracked, so the drag ends without a further move.
    if (now == s.at.end()) {
        s.drag = {};
        return;
    }
    // Screen pixels back to the units the window is placed in.
    const Vector3 o = GUI::matrix.MultiplyPoint(Vector3(0, 0, 0));
    const Vector3 u = GUI::matrix.MultiplyPoint(Vector3(1, 1, 0));
    // Touch movement is in pixels, but the window's rectangle is placed before the matrix. At a
    // scale of 2, a 30-pixel movement shifts the window by 15 units.
    const float kx = std::abs(u.x - o.x), ky = std::abs(u.y - o.y);
    // A matrix that flattens an axis has no inverse scale, and the division below would fail.
    if (kx <= 0 || ky <= 0) return;
    const Vector2 d = now->second - s.drag.last;
    // Advancing the reference makes each move a step since the previous call. Window adds that
    // step to the rectangle once.
    s.drag.last = now->second;
    s.moves[id] = Vector2(d.x / kx, d.y / ky);
}

// The matrix is left out, so the result can be used directly as the size of a rectangle passed to
// the GUI calls. No maximum width is given, so word wrap does not apply.
Vector2 GUI::CalcSize(const std::string& text, const GUIStyle& style) {
    const Vector2 m = measure(text, style);
    return {m.x + 2 * style.padding, m.y + 2 * style.padding};
}

// Inside a handler this is the list still being filled, so it shows what was drawn so far. Between
// passes it is the finished one.
const std::vector<GUIDrawnItem>& GUI::lastPass() {
    return st().inPass ? st().drawn : st().lastDrawn;
}

// Uses the finished pass even while a new one is running, so the answer does not depend on how
// many handlers have run.
bool GUI::BlocksAt(Vector2 p) {
    for (const Rect& r : st().lastBlocking)
        if (r.Contains(p)) return true;
    return false;
}

// The rectangle passes through window origin and matrix like a control's. It must be marked again
// in every pass, since the list is rebuilt each time.
void GUI::BlockInput(Rect r) {
    st().blocking.push_back(toScreen(r));
}

// Layout.

namespace {
// Hands out the next free rectangle and moves the group's cursor past it plus 4 units. In a
// column, a 24-high control at y 0 puts the next at y 28; in a row, a 50-wide one at x 0 puts the
// next at x 54.
Rect nextRect(float width, float height) {
    State& s = st();
    // Controls used outside an area get a column that covers the screen. It stays at the bottom of
    // the stack for the rest of the handler.
    if (s.layout.empty())
        s.layout.push_back(
            {Rect(0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())),
             false, 0, 0, 0});
    LayoutGroup& g = s.layout.back();
    const float spacing = 4;
    Rect r;
    if (g.horizontal) {
        r = Rect(g.area.x + g.x, g.area.y + g.y, width, height);
        g.x += width + spacing;
        g.extent = std::max(g.extent, height);
    } else {
        // In a column, a width of 0 means all the width that remains in the group.
        r = Rect(g.area.x + g.x, g.area.y + g.y, width > 0 ? width : g.area.width - g.x, height);
        g.y += height + spacing;
    }
    return r;
}
// An explicit height wins. Otherwise it follows from the style: a default button gets 16 + 2 * 6 +
// 4 = 32.
float lineHeight(const GUIStyle& style, float height) {
    return height > 0 ? height : style.fontSize + 2 * style.padding + 4;
}
} // namespace

// The rectangle is taken as given and not placed inside the enclosing group, whose cursor does not
// move.
void GUILayout::BeginArea(Rect r) {
    st().layout.push_back({r, false, 0, 0, 0});
}
void GUILayout::EndArea() {
    if (!st().layout.empty()) st().layout.pop_back();
}
// Reserves a zero-height slot, which costs a parent column only the 4-unit spacing. The row's real
// height is known at EndHorizontal, so a row of 32 takes 36 in total.
void GUILayout::BeginHorizontal() {
    Rect r = nextRect(0, 0);
    LayoutGroup g{Rect(r.x, r.y, r.width, 0), true, 0, 0, 0};
    st().layout.push_back(g);
}
void GUILayout::EndHorizontal() {
    State& s = st();
    // The bottom group is never popped here, as a parent is needed to receive the height. After a
    // matching BeginHorizontal there are at least two groups.
    if (s.layout.size() < 2) return;
    const float h = s.layout.back().extent;
    s.layout.pop_back();
    LayoutGroup& parent = s.layout.back();
    if (!parent.horizontal) parent.y += h;
}
void GUILayout::BeginVertical() {
    Rect r = nextRect(0, 0);
    // A row offers a width of 0 to the nested column, which then falls back to 200.
    st().layout.push_back({Rect(r.x, r.y, r.width > 0 ? r.width : 200, 0), false, 0, 0, 0});
}
void GUILayout::EndVertical() {
    State& s = st();
    if (s.layout.size() < 2) return;
    // The column's cursor is its height, including the spacing after the last control: two labels
    // of 24 give 56.
    const float h = s.layout.back().y;
    s.layout.pop_back();
    LayoutGroup& parent = s.layout.back();
    if (parent.horizontal)
        parent.extent = std::max(parent.extent, h);
    else
        parent.y += h;
}
// Moves the cursor along the group's own direction, without extra spacing. Before the first
// control or group there is no cursor to move, and the call does nothing.
void GUILayout::Space(float pixels) {
    LayoutGroup* g = st().layout.empty() ? nullptr : &st().layout.back();
    if (!g) return;
    (g->horizontal ? g->x : g->y) += pixels;
}
// In a row a label is as wide as its text. In a column it passes 0 and gets the full width.
void GUILayout::Label(const std::string& text, float height, const GUIStyle& style) {
    const bool horizontal = !st().layout.empty() && st().layout.back().horizontal;
    const float w = horizontal ? GUI::CalcSize(text, style).x : 0;
    GUI::Label(nextRect(w, lineHeight(style, height)), text, style);
}
bool GUILayout::Button(const std::string& text, float height, const GUIStyle& style) {
    const bool horizontal = !st().layout.empty() && st().layout.back().horizontal;
    // A button in a row gets 12 units beyond its measured size, which already includes the
    // padding.
    const float w = horizontal ? GUI::CalcSize(text, style).x + 12 : 0;
    return GUI::Button(nextRect(w, lineHeight(style, height)), text, style);
}
std::string GUILayout::TextField(const std::string& text, int maxLength, float height) {
    const GUIStyle style = GUIStyle::TextField();
    const bool horizontal = !st().layout.empty() && st().layout.back().horizontal;
    // The width in a row is fixed, so it does not change with the text. TextField builds its focus
    // id from the width, and a changing one would lose the focus while typing.
    return GUI::TextField(nextRect(horizontal ? 160 : 0, lineHeight(style, height)), text, maxLength, style);
}

} // namespace widgets
