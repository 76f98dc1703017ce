#pragma once
// Names, dates and scene look-ups used across the game.

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

class Utils {
public:
    // The 32 bits of n, most significant first.
    static std::string GetIntBinaryString(int32_t n);
    // "/Root/Child/Leaf"; "" for none.
    static std::string GetLongName(const engine::Transform* t);
    static std::string GetLongNameList(const std::vector<engine::Component*>& components);
    // The parsed date, or defaultValue for an empty or unreadable text.
    static engine::DateTime StringToDateTime(std::string_view value, engine::DateTime defaultValue);
    // Each word starts upper case and goes on lower case; words all in capitals stay as they are.
    static std::string toTitleCase(std::string_view value);
    // A readable name of a type for messages.
    static std::string TypeName(const std::type_info& t);
    // A development bar at the screen's foot (call it from a GUI handler): ratio of the width, offset rows of 20
    // pixels up from the lowest, in colour, labelled text.
    static void Bar(const std::string& text, float ratio, float offset, engine::Color color);

    // The first object of type T in the loaded scenes; warns when there is none or more than one.
    template <class T> static T* FindObject() {
        const std::vector<T*> all = engine::FindObjectsOfType<T>();
        if (all.empty()) {
            engine::Log::Warning("Could not find object of type " + TypeName(typeid(T)) + ".");
            return nullptr;
        }
        if (all.size() > 1) engine::Log::Warning("More than one instance found of type " + TypeName(typeid(T)) + ".");
        return all.front();
    }
    // The same, naming the caller's object in the warning.
    template <class T> static T* FindObject(const engine::Component* caller) {
        T* found = engine::FindObjectOfType<T>();
        if (!found)
            engine::Log::Warning("Game object '" + (caller ? caller->name() : std::string()) +
                                     "' could not find object of type " + TypeName(typeid(T)) + ".",
                                 caller ? caller->gameObject() : nullptr);
        return found;
    }
    // The first T on t or on its nearest ancestor that has one.
    template <class T> static T* FindComponentInThisOrParents(engine::Transform* t) {
        for (; t; t = t->parent())
            if (T* c = t->gameObject()->template GetComponent<T>()) return c;
        return nullptr;
    }
    template <class T> static T* FindComponentInParents(engine::GameObject* obj) {
        return obj ? FindComponentInThisOrParents<T>(obj->transform()->parent()) : nullptr;
    }
};
