/*
 * Turns event bindings, given in code or in data, into calls. UIMethods holds the registered
 * methods by name, and an EventDelegate carries either a std::function or a method name with a
 * target that bind() resolves on first use and then caches. The list form of Execute finds its
 * delegates by id and not by position, so handlers may add or remove entries while it runs. The
 * field codec reads bindings from JSON, postpones the check of their paths until the object tree
 * exists, and writes them back.
 */
#include "widgets/EventDelegate.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <deque>

namespace widgets {

namespace {
// A static inside the function exists before its first use, so entries can be added during static
// initialisation in any order. A deque keeps its elements in place on push_back, which the Entry
// pointers handed out by Find and kept in entry_ rely on.
std::deque<UIMethods::Entry>& entries() {
    static std::deque<UIMethods::Entry> e;
    return e;
}
uint64_t g_nextDelegateId = 0;
} // namespace

void UIMethods::add(Entry e) {
    entries().push_back(std::move(e));
}

const UIMethods::Entry* UIMethods::Find(engine::Component* c, std::string_view name) {
    if (!c) return nullptr;
    for (auto& e : entries())
        if (e.name == name && e.accepts(c)) return &e;
    return nullptr;
}

// Returns the first live component that has the method; an empty componentType accepts components
// of any type.
engine::Component* UIMethods::FindTarget(engine::GameObject* go, std::string_view componentType,
                                         std::string_view method, const Entry** entry) {
    if (!go) return nullptr;
    for (auto& c : go->components()) {
        if (!c->alive()) continue;
        if (!componentType.empty() && c->typeName() != componentType) continue;
        if (const Entry* e = Find(c.get(), method)) {
            if (entry) *entry = e;
            return c.get();
        }
    }
    return nullptr;
}

EventDelegate::EventDelegate(std::function<void()> fn, bool shot)
    : oneShot(shot), callback_(std::move(fn)), id_(++g_nextDelegateId) {}

// Answers without binding, so true does not promise that the method exists. A relative path needs
// root_, while a path starting with '/' can do without it.
bool EventDelegate::isValid() const {
    if (callback_) return true;
    if (methodName.empty()) return false;
    if (target_) return true;
    return !bindFailed_ && (root_ || targetObjectId_ || (!targetPath.empty() && targetPath[0] == '/'));
}

bool EventDelegate::bind() {
    if (callback_) return true;
    if (target_ && entry_) return true;
    if (methodName.empty() || bindFailed_) return false;
    engine::GameObject* go = nullptr;
    if (targetObjectId_)
        go = engine::detail::objectOf(engine::detail::findObjectById(targetObjectId_));
    else
        go = engine::detail::resolveObjectPath(root_.get(), targetPath);
    const UIMethods::Entry* e = nullptr;
    engine::Component* c = UIMethods::FindTarget(go, componentType, methodName, &e);
    if (!c) {
        // Reported once: the template check has already named the file and path.
        bindFailed_ = true;
        engine::Log::Warning("EventDelegate: no method \"" + methodName + "\" on \"" + targetPath + "\"");
        return false;
    }
    target_ = c;
    entry_ = e;
    return true;
}

bool EventDelegate::Execute(engine::GameObject* sender) {
    if (callback_) {
        // Runs a copy, so a handler that replaces or removes this delegate does not destroy the
        // function it is running in.
        auto cb = callback_;
        engine::World::GuardCall("event callback", nullptr, [&] { cb(); });
        return true;
    }
    if (!bind()) return false;
    engine::Component* c = target_.get();
    if (!c) return false;
    const UIMethods::Entry* e = entry_;
    engine::World::GuardCall(methodName.c_str(), c, [&] { e->invoke(*c, sender); });
    return true;
}

void EventDelegate::Execute(std::vector<EventDelegate>& list, engine::GameObject* sender) {
    if (list.empty()) return;
    std::vector<uint64_t> ids;
    ids.reserve(list.size());
    for (auto& d : list)
        ids.push_back(d.id_);
    std::vector<uint64_t> ranOnce;
    // Handlers may change the list; run what was there when the call began, found again by id.
    for (uint64_t id : ids) {
        auto it = std::find_if(list.begin(), list.end(), [id](const EventDelegate& d) { return d.id_ == id; });
        if (it == list.end()) continue;
        // Works on a copy because a handler may make the vector move its elements; the lookup
        // result is carried back to the list entry below, so that the next call neither resolves
        // it again nor repeats a warning.
        EventDelegate copy = *it;
        // Noted before running, so a one-shot whose method cannot be bound is removed as well.
        if (copy.oneShot) ranOnce.push_back(id);
        bool wasBound = it->target_ && it->entry_;
        copy.Execute(sender);
        if (!wasBound) {
            auto again = std::find_if(list.begin(), list.end(), [id](const EventDelegate& d) { return d.id_ == id; });
            if (again != list.end()) {
                again->target_ = copy.target_;
                again->entry_ = copy.entry_;
                again->bindFailed_ = copy.bindFailed_;
            }
        }
    }
    if (!ranOnce.empty())
        std::erase_if(list, [&](const EventDelegate& d) {
            return std::find(ranOnce.begin(), ranOnce.end(), d.id_) != ranOnce.end();
        });
}

uint64_t EventDelegate::Add(std::vector<EventDelegate>& list, std::function<void()> fn, bool oneShot) {
    list.emplace_back(std::move(fn), oneShot);
    return list.back().id_;
}

uint64_t EventDelegate::Set(std::vector<EventDelegate>& list, std::function<void()> fn) {
    list.clear();
    return Add(list, std::move(fn));
}

bool EventDelegate::Remove(std::vector<EventDelegate>& list, uint64_t id) {
    return std::erase_if(list, [id](const EventDelegate& d) { return d.id_ == id; }) > 0;
}

} // namespace widgets

void engine::FieldCodec<widgets::EventDelegate>::Read(const nlohmann::json& j, widgets::EventDelegate& v,
                                                      engine::FieldContext& c) {
    v = widgets::EventDelegate{};
    // A fresh id lets the list functions tell this delegate from the others.
    v.id_ = ++widgets::g_nextDelegateId;
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // Splits at the last colon: "Panel/Buy:OnClick" gives the path "Panel/Buy" and the method
        // "OnClick"; without a colon the path stays empty.
        size_t colon = s.rfind(':');
        if (colon == std::string::npos) {
            v.methodName = s;
        } else {
            v.targetPath = s.substr(0, colon);
            v.methodName = s.substr(colon + 1);
        }
    } else if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            if (k == "target") {
                if (it->is_object() && it->contains("$object"))
                    v.targetObjectId_ = (*it)["$object"].get<uint64_t>();
                else
                    FieldCodec<std::string>::Read(*it, v.targetPath, c);
            } else if (k == "component") {
                FieldCodec<std::string>::Read(*it, v.componentType, c);
            } else if (k == "method") {
                FieldCodec<std::string>::Read(*it, v.methodName, c);
            } else if (k == "oneShot") {
                FieldCodec<bool>::Read(*it, v.oneShot, c);
            } else if (k.empty() || k[0] != '#') {
                // Keys starting with '#' are passed over without an error.
                c.Error("unknown key \"" + k + "\" of an event binding");
            }
        }
    } else {
        c.Error("expected \"Path:Method\" or {\"target\", \"method\"}");
        return;
    }
    if (v.methodName.empty()) {
        c.Error("an event binding needs a method name");
        return;
    }
    v.root_ = c.root;
    // Targets given by object id skip the path check below.
    if (v.targetObjectId_) return;
    // Checked once the whole tree exists, so that the error names the file and the field.
    engine::Ref<engine::GameObject> root(c.root);
    std::string path = v.targetPath, comp = v.componentType, method = v.methodName, file = c.file, loc = c.location();
    // Everything is captured by value, since v and the context's current position may have changed
    // by the time this runs; the Ref shows whether the root is still alive.
    c.deferred.push_back([root, path, comp, method, file, loc] {
        engine::FieldContext report;
        report.file = file;
        report.path = {loc.size() > 1 ? loc.substr(1) : loc};
        engine::GameObject* go = engine::detail::resolveObjectPath(root.get(), path);
        if (!go) {
            report.Error("event target \"" + path + "\" was not found");
            return;
        }
        if (!widgets::UIMethods::FindTarget(go, comp, method, nullptr))
            report.Error("no component of \"" + (path.empty() ? go->name() : path) + "\" has the method \"" + method +
                         "\"" + (comp.empty() ? "" : " (component " + comp + ")"));
    });
}

nlohmann::json engine::FieldCodec<widgets::EventDelegate>::Write(const widgets::EventDelegate& v,
                                                                 engine::FieldContext& c) {
    if (v.callback_ || v.methodName.empty()) return nullptr; // code callbacks are not data
    auto& mv = const_cast<widgets::EventDelegate&>(v);
    nlohmann::json o = nlohmann::json::object();
    // Binding first lets the target be written as an object reference; the const_cast is needed
    // because bind() stores its result in the delegate. If binding fails, the target path is
    // written instead.
    if (mv.bind() && mv.target_)
        o["target"] = engine::detail::writeObjectRef(mv.target_->gameObject(), c);
    else
        o["target"] = v.targetPath;
    if (!v.componentType.empty()) o["component"] = v.componentType;
    o["method"] = v.methodName;
    if (v.oneShot) o["oneShot"] = true;
    return o;
}
