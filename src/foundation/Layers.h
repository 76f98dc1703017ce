#pragma once
// The engine layer indices of the game's named layers, resolved once.

#include <memory>
#include <string_view>

class Layers {
public:
    // The table; built on first use when Init has not run.
    static Layers& Instance();
    // Builds a new table from the engine's layer names; each missing layer logs an error and reads -1.
    static void Init();
    // The index of a named layer, or -1 (with an error in the log).
    static int FindLayer(std::string_view name);
    // Names the game's layers in the engine's layer table (done at program start; again after a reset).
    static void RegisterProjectLayers();

    int Default = -1;
    int HitBounceOnly = -1;
    int KeepOnHelmet = -1;
    int _3DGUI = -1;
    int CELEBRATION = -1;
    int _2DGUI = -1;
    int Character = -1;
    int LoadScreenLayer = -1;

private:
    static std::unique_ptr<Layers>& instance();
};
