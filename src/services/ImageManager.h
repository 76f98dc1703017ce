#pragma once
// The pictures of ranking players (head pictures), cached by address in memory and in "<data>/Images", so that
// ranking rows can show them without downloading again.

#include "engine/Event.h"
#include "engine/Routine.h"

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace widgets {
class UITexture;
}
namespace engine {
class Texture2D;
}

// The single holder of the cached pictures.
class ImageManager {
public:
    static ImageManager& Instance();

    // Reads every file of the folder; a file that cannot be read or decoded, or whose address is already
    // cached, is skipped with a warning.
    void Load();
    // Caches a picture under a new, non-empty address and writes its file.
    void Add(const std::string& url, const std::shared_ptr<engine::Texture2D>& image);
    // Writes the record of the address and the picture as "texture2D.<number>".
    bool Save(const std::string& url, const engine::Texture2D& image, int number);
    // The cached picture; none for an empty or unknown address.
    std::shared_ptr<engine::Texture2D> GetTexture(const std::string& url) const;
    bool ContainsKey(const std::string& url) const;

    // The current player's picture: the one cached under the ranking values' picture address; none without.
    static std::shared_ptr<engine::Texture2D> PlayerPicture();
    // Puts the player's picture on a head widget when one is cached; else the widget keeps what it shows.
    static void ShowPlayerPicture(widgets::UITexture* head);

    static std::string Folder();
    // One cache file: the address and the PNG bytes. Parse bounds every length by the bytes that remain.
    static std::string EncodeRecord(const std::string& url, const std::vector<uint8_t>& png);
    static bool ParseRecord(const std::string& bytes, std::string& url, std::vector<uint8_t>& png);

    // Tests: forget the pictures in memory.
    void Clear() {
        loaderDict.clear();
        highestNumber_ = 0;
    }

    std::map<std::string, std::shared_ptr<engine::Texture2D>> loaderDict;

private:
    // The highest file number seen or written, so a new file never overwrites another.
    int highestNumber_ = 0;
};

// A picture download. On the device none takes place: the routine reports failure a frame later.
class ImageDownloader {
public:
    using Callback = std::function<void(bool success, ImageDownloader& downloader)>;
    ImageDownloader(std::string url, Callback onComplete, float timeout, std::any cookie = {});

    engine::Routine Download();
    void DownloadComplete(bool success);

    const std::string& url() const { return url_; }
    const std::any& cookie() const { return cookie_; }
    std::shared_ptr<engine::Texture2D> image() const { return image_; }

    float _timeout;
    engine::Event<bool, ImageDownloader&> onDownloadComplete;

private:
    std::string url_;
    std::any cookie_;
    std::shared_ptr<engine::Texture2D> image_;
    engine::Subscription completion_;
};
