/*
 * Maps type names to factory functions and C++ types back to their names. Registrations reach add
 * during static initialisation; the create functions then look up a name and call its factory,
 * giving null for an unknown name or one of the other kind.
 */
#include "engine/Registry.h"

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Log.h"

#include <map>
#include <unordered_map>

namespace engine {

namespace {
// A registration fills one of the two; the empty one tells the lookups that the name is of the
// other kind.
struct Entry {
    std::function<std::unique_ptr<Component>()> comp;
    std::function<std::unique_ptr<DataAsset>()> data;
};
struct Tables {
    // std::less<> allows lookup by string_view without building a string.
    std::map<std::string, Entry, std::less<>> byName;
    std::unordered_map<std::type_index, std::string> names;
};
Tables& tables() {
    // Built on first call, so registrations from other files work in whatever order their static
    // initialisers run.
    static Tables t;
    return t;
}
} // namespace

void Registry::add(const std::string& name, std::type_index t, std::function<std::unique_ptr<Component>()> comp,
                   std::function<std::unique_ptr<DataAsset>()> data) {
    auto& tb = tables();
    // Registering a name again replaces its whole entry, including a factory of the other kind.
    tb.byName[name] = Entry{std::move(comp), std::move(data)};
    tb.names[t] = name;
}

std::unique_ptr<Component> Registry::CreateComponent(std::string_view name) {
    auto& tb = tables();
    auto it = tb.byName.find(name);
    if (it == tb.byName.end() || !it->second.comp) return nullptr;
    return it->second.comp();
}

std::unique_ptr<DataAsset> Registry::CreateData(std::string_view name) {
    auto& tb = tables();
    auto it = tb.byName.find(name);
    if (it == tb.byName.end() || !it->second.data) return nullptr;
    return it->second.data();
}

const std::string* Registry::NameOf(std::type_index t) {
    auto& tb = tables();
    auto it = tb.names.find(t);
    // The pointer survives later insertions, because rehashing does not move the map's elements.
    return it == tb.names.end() ? nullptr : &it->second;
}

bool Registry::HasComponent(std::string_view name) {
    auto& tb = tables();
    auto it = tb.byName.find(name);
    return it != tb.byName.end() && it->second.comp;
}

bool Registry::HasData(std::string_view name) {
    auto& tb = tables();
    auto it = tb.byName.find(name);
    return it != tb.byName.end() && it->second.data;
}

std::vector<std::string> Registry::ComponentNames() {
    std::vector<std::string> out;
    for (auto& [n, e] : tables().byName)
        if (e.comp) out.push_back(n);
    return out;
}

} // namespace engine
