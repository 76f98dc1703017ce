#pragma once
// Helpers of a reporting service that stays inert here: no request leaves the device and every listener hears
// absent text at once (or after one frame for the request routines).

#include "engine/Component.h"
#include "engine/Routine.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

class VexoApp {
public:
    using Listener = std::function<void(const std::optional<std::string>&)>;

    static VexoApp& Instance();

    // url for a command other than 0, trackEventUrl for 0.
    std::string GetUrl(int command) const;
    void Recode(const std::string& recode, const Listener& listener);
    void Statistics(const std::string& event1, const std::string& event2, const std::string& event3,
                    const std::string& version, int number, const Listener& listener);
    // Invalid UTF-8 becomes replacement characters; valid text comes back unchanged.
    static std::string get_uft8(const std::string& text);

    std::string trackEventUrl, url;
};

class VexoHttpHelper : public engine::Behaviour {
public:
    struct PostRequestData {
        PostRequestData(std::string url, std::map<std::string, std::string> post,
                        std::function<void(const std::optional<std::string>&)> callback)
            : url(std::move(url)), post(std::move(post)), callback(std::move(callback)) {}
        std::string url;
        std::map<std::string, std::string> post;
        std::function<void(const std::optional<std::string>&)> callback;
    };

    // The kept instance, else one found in the scene, else a new persistent "HttpHelper".
    static VexoHttpHelper* Instance();

    void Awake() override;
    void OnDestroy() override;
    engine::RoutineHandle MakeRequest(const std::string& url,
                                      std::function<void(const std::optional<std::string>&)> callback,
                                      std::map<std::string, std::string> param = {});
    engine::RoutineHandle GetRequest(const std::string& url,
                                     std::function<void(const std::optional<std::string>&)> callback,
                                     std::map<std::string, std::string> param = {});

private:
    engine::Routine Answer(PostRequestData data);
};
