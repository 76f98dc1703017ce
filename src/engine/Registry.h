#pragma once
// Names of component and data-asset types, and how to make one by name, for templates, scenes and data files.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
class DataAsset;

class Registry {
public:
    template <class T> static bool RegisterComponent(const std::string& name) {
        add(name, typeid(T), [] { return std::unique_ptr<Component>(std::make_unique<T>()); }, nullptr);
        return true;
    }
    template <class T> static bool RegisterData(const std::string& name) {
        add(name, typeid(T), nullptr, [] { return std::unique_ptr<DataAsset>(std::make_unique<T>()); });
        return true;
    }
    static std::unique_ptr<Component> CreateComponent(std::string_view name);
    static std::unique_ptr<DataAsset> CreateData(std::string_view name);
    static const std::string* NameOf(std::type_index t);
    static bool HasComponent(std::string_view name);
    static bool HasData(std::string_view name);
    static std::vector<std::string> ComponentNames();

private:
    static void add(const std::string& name, std::type_index t, std::function<std::unique_ptr<Component>()> comp,
                    std::function<std::unique_ptr<DataAsset>()> data);
};

} // namespace engine

// Registers a component type under its own name (or a given one). Place in the type's .cpp file;
// libraries holding registered types are linked whole so that these registrations are kept.
#define ENGINE_REGISTER_COMPONENT(T) ENGINE_REGISTER_COMPONENT_AS(T, #T)
#define ENGINE_REGISTER_COMPONENT_AS(T, NAME)                                                                        \
    static const bool ENGINE_CONCAT(engineRegistered_, __LINE__) = ::engine::Registry::RegisterComponent<T>(NAME)
#define ENGINE_REGISTER_DATA(T) ENGINE_REGISTER_DATA_AS(T, #T)
#define ENGINE_REGISTER_DATA_AS(T, NAME)                                                                             \
    static const bool ENGINE_CONCAT(engineRegistered_, __LINE__) = ::engine::Registry::RegisterData<T>(NAME)
#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
