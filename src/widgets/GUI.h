#pragma once
// The immediate-mode GUI: handlers run once per frame and draw boxes, labels, buttons, text fields and windows
// with a scaling matrix, over the widget layer. Rectangles are in pixels from the top-left of the screen.

#include "engine/Math.h"
#include "widgets/UIText.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Texture2D;
}

namespace widgets {

enum class GUIAnchor { UpperLeft, UpperCenter, MiddleLeft, MiddleCenter, LowerCenter };

struct GUIStyle {
    int fontSize = 16;
    GUIAnchor alignment = GUIAnchor::MiddleLeft;
    engine::Color textColor = engine::Color::white();
    engine::Color background = engine::Color::clear();
    bool richText = false; // colour markup such as [FF0000]red[-]
    bool wordWrap = false;
    float border = 0, padding = 2, margin = 2;

    static GUIStyle Box();
    static GUIStyle Button();
    static GUIStyle Label();
    static GUIStyle TextField();
};

// What the last GUI pass put on screen, for tests and tools.
struct GUIDrawnItem {
    enum class Kind { Box, Texture, Label, Button, TextField, Window } kind;
    engine::Rect rect; // on screen, after the matrix, top-left origin
    std::string text;
    int fontSize = 0;
    int depth = 0;
};

class GUI {
public:
    // Handlers run in the order added, each frame, while the engine renders.
    static int AddOnGUI(std::function<void()> handler);
    static void RemoveOnGUI(int id);

    // Draw order between handlers: a higher depth is drawn beneath a lower one.
    static int depth;
    static engine::Color color;
    // Applied to every rectangle (scale and translation).
    static engine::Matrix4x4 matrix;

    static void Box(engine::Rect r, const std::string& text = {}, const GUIStyle& style = GUIStyle::Box());
    static void DrawTexture(engine::Rect r, engine::Texture2D* texture, engine::Color tint = engine::Color::white());
    static void Label(engine::Rect r, const std::string& text, const GUIStyle& style = GUIStyle::Label());
    // True in the frame a press that began on the button is released over it.
    static bool Button(engine::Rect r, const std::string& text, const GUIStyle& style = GUIStyle::Button());
    // Takes typed text while it has the focus (a press on it gives the focus).
    static std::string TextField(engine::Rect r, const std::string& text, int maxLength = 256,
                                 const GUIStyle& style = GUIStyle::TextField());
    // A titled box; its contents are laid out from its inner top-left.
    static engine::Rect Window(int id, engine::Rect r, const std::function<void(int)>& contents,
                               const std::string& title);
    // Inside a window's contents: a press in this part of the window (from the window's top-left) drags the
    // window while it is held; the Window call returns the moved rectangle.
    static void DragWindow(engine::Rect dragArea);
    // Size of the text in the style (padding included), in unscaled pixels.
    static engine::Vector2 CalcSize(const std::string& text, const GUIStyle& style);

    static const std::vector<GUIDrawnItem>& lastPass();
    // Whether the last pass drew a control that blocks presses at this screen point (top-left origin).
    static bool BlocksAt(engine::Vector2 topLeftPoint);
    // Marks the rectangle as taking every press on it this frame (a modal panel).
    static void BlockInput(engine::Rect r);
};

// Automatic layout inside an area: controls stack vertically or, inside a horizontal group, side by side.
class GUILayout {
public:
    static void BeginArea(engine::Rect r);
    static void EndArea();
    static void BeginHorizontal();
    static void EndHorizontal();
    static void BeginVertical();
    static void EndVertical();
    static void Space(float pixels);
    static void Label(const std::string& text, float height = 0, const GUIStyle& style = GUIStyle::Label());
    static bool Button(const std::string& text, float height = 0, const GUIStyle& style = GUIStyle::Button());
    static std::string TextField(const std::string& text, int maxLength = 256, float height = 0);
};

} // namespace widgets
