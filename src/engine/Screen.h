#pragma once
// The size of the screen (the window's drawable area, or the headless frame) in pixels.

namespace engine {

class Screen {
public:
    static int width() { return w_; }
    static int height() { return h_; }
    static float dpi() { return dpi_; }
    // Set by the backend when the window is made or resized.
    static void SetSize(int w, int h) {
        w_ = w > 0 ? w : 1;
        h_ = h > 0 ? h : 1;
    }
    static void SetDpi(float d) { dpi_ = d; }

private:
    static inline int w_ = 540, h_ = 960;
    static inline float dpi_ = 160.0f;
};

} // namespace engine
