/*
 * Keeps pictures in a map from address to texture and mirrors each added one as a numbered file in
 * one folder. Load fills the map from that folder, and it has to run before the first Add of a
 * session, because Add numbers its files from the highest number Load has seen. Add goes through
 * Save, which turns the pixels into PNG bytes and wraps them with EncodeRecord; Load undoes this
 * with ParseRecord and the PNG decoder. The downloader at the end does not touch the map: it only
 * answers its listeners.
 */
#include "services/ImageManager.h"

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Texture2D.h"
#include "services/ServerManager.h"
#include "widgets/UITexture.h"

#include <cstring>

static_assert(sizeof(engine::Color32) == 4, "pixels are copied as RGBA bytes");

namespace {
constexpr const char* kFilePrefix = "texture2D.";

// The number of a cache file name, or -1 when the name is not one.
int fileNumber(const std::string& name) {
    const size_t prefix = std::strlen(kFilePrefix);
    // At most nine digits are let through, so the sum below stays under 999999999 and cannot
    // overflow an int. "texture2D.12" gives 12; the bare prefix and "texture2D.12x" give -1.
    if (name.size() <= prefix || name.compare(0, prefix, kFilePrefix) != 0 || name.size() > prefix + 9) return -1;
    int n = 0;
    for (size_t i = prefix; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return -1;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

std::vector<uint8_t> toRgba(const engine::Texture2D& t) {
    std::vector<uint8_t> rgba;
    rgba.reserve(t.pixels().size() * 4);
    for (const auto& p : t.pixels()) {
        rgba.push_back(p.r);
        rgba.push_back(p.g);
        rgba.push_back(p.b);
        rgba.push_back(p.a);
    }
    return rgba;
}
} // namespace

ImageManager& ImageManager::Instance() {
    static ImageManager instance;
    return instance;
}

std::shared_ptr<engine::Texture2D> ImageManager::PlayerPicture() {
    try {
        Network::PictureUrl* url = Network::ServerManager::Instance().PictureUrl();
        return url ? url->Image() : nullptr;
    } catch (const std::exception&) {
        return nullptr; // no ranking service: no picture
    }
}

void ImageManager::ShowPlayerPicture(widgets::UITexture* head) {
    if (!head) return;
    if (std::shared_ptr<engine::Texture2D> picture = PlayerPicture()) head->SetMainTexture(picture);
}

std::string ImageManager::Folder() {
    return engine::Files::UserDataFile("Images");
}

// The address length goes first in groups of seven bits, lowest group first, with the high bit set
// while more follow: 300 becomes the bytes 0xAC 0x02. The address, the PNG length as four bytes
// (lowest first) and the PNG itself come after it.
std::string ImageManager::EncodeRecord(const std::string& url, const std::vector<uint8_t>& png) {
    std::string out;
    uint64_t n = url.size();
    // The loop body runs at least once, so a length of zero still writes its one byte and
    // ParseRecord finds one to read.
    do {
        uint8_t b = n & 0x7f;
        n >>= 7;
        if (n) b |= 0x80;
        out.push_back(static_cast<char>(b));
    } while (n);
    out += url;
    const uint32_t len = static_cast<uint32_t>(png.size());
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((len >> (8 * i)) & 0xff));
    out.append(reinterpret_cast<const char*>(png.data()), png.size());
    return out;
}

// The outputs count only when this returns true: url may already be filled when a later check
// fails. Bytes after the picture are ignored.
bool ImageManager::ParseRecord(const std::string& bytes, std::string& url, std::vector<uint8_t>& png) {
    size_t pos = 0;
    uint64_t n = 0;
    for (int shift = 0;; shift += 7) {
        // Shifts of 0, 7, 14, 21 and 28 are allowed, so a length takes five bytes at most and a
        // run of bytes with the high bit set ends here.
        if (pos >= bytes.size() || shift > 28) return false;
        const uint8_t b = static_cast<uint8_t>(bytes[pos++]);
        n |= static_cast<uint64_t>(b & 0x7f) << shift;
        if (!(b & 0x80)) break;
    }
    // Compared with what is left rather than as pos + n, which cannot wrap round, since pos never
    // passes the size.
    if (n > bytes.size() - pos) return false;
    url.assign(bytes, pos, static_cast<size_t>(n));
    pos += static_cast<size_t>(n);
    if (bytes.size() - pos < 4) return false;
    int32_t len = 0;
    for (int i = 0; i < 4; ++i)
        len |= static_cast<int32_t>(static_cast<uint8_t>(bytes[pos + i])) << (8 * i);
    pos += 4;
    // A stored length with its top bit set reads as negative and is refused before the cast to
    // size_t would make it huge.
    if (len < 0 || static_cast<size_t>(len) > bytes.size() - pos) return false;
    png.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
               bytes.begin() + static_cast<std::ptrdiff_t>(pos + len));
    return true;
}

void ImageManager::Load() {
    const std::string dir = Folder();
    if (!engine::Files::IsDirectory(dir)) return;
    for (const std::string& name : engine::Files::List(dir)) {
        // Counted before the file is read, so even a damaged file keeps its number and is not
        // overwritten by a later Add. Names that are no cache files give -1 and leave the maximum
        // alone.
        highestNumber_ = std::max(highestNumber_, fileNumber(name));
        const std::string path = engine::Files::Combine(dir, name);
        std::string bytes, url;
        std::vector<uint8_t> png;
        if (!engine::Files::ReadAll(path, bytes) || !ParseRecord(bytes, url, png)) {
            engine::Log::Warning("The cached picture " + path + " could not be read; it was skipped");
            continue;
        }
        // Of two files with the same address, the one listed first wins.
        if (url.empty() || loaderDict.count(url)) {
            engine::Log::Warning("The cached picture " + path + " has no address or one already cached; skipped");
            continue;
        }
        engine::DecodedImage image;
        if (!engine::DecodeImage(png.data(), png.size(), true, image)) {
            engine::Log::Warning("The cached picture " + path + " is not a picture; it was skipped");
            continue;
        }
        auto texture = std::make_shared<engine::Texture2D>(1, 1);
        texture->Resize(image.width, image.height);
        // The buffer has four bytes for each pixel, 24 for a 2 by 3 picture; the copy below relies
        // on the decoder giving no more than that.
        std::vector<engine::Color32> pixels(static_cast<size_t>(image.width) * image.height);
        std::memcpy(pixels.data(), image.rgba.data(), image.rgba.size());
        texture->SetPixels32(std::move(pixels));
        texture->Apply();
        loaderDict[url] = std::move(texture);
    }
}

void ImageManager::Add(const std::string& url, const std::shared_ptr<engine::Texture2D>& image) {
    if (url.empty() || !image || loaderDict.count(url)) return;
    loaderDict[url] = image;
    // Past the highest number on disk, so a file of an earlier session is never overwritten.
    const int number = std::max(static_cast<int>(loaderDict.size()), highestNumber_ + 1);
    // The number moves on only after a successful write. With 7 as the highest and 3 pictures in
    // memory, the file gets max(3, 8) = 8. When the write fails, the picture still stays in memory
    // for this session.
    if (Save(url, *image, number)) highestNumber_ = number;
}

bool ImageManager::Save(const std::string& url, const engine::Texture2D& image, int number) {
    const std::string dir = Folder();
    if (!engine::Files::CreateDirectories(dir)) return false;
    const std::vector<uint8_t> png = engine::EncodePng(image.width(), image.height(), toRgba(image), true);
    if (png.empty()) {
        engine::Log::Warning("The picture of " + url + " could not be encoded; it was not cached");
        return false;
    }
    return engine::Files::WriteAtomic(engine::Files::Combine(dir, kFilePrefix + std::to_string(number)),
                                      EncodeRecord(url, png));
}

std::shared_ptr<engine::Texture2D> ImageManager::GetTexture(const std::string& url) const {
    if (url.empty()) return nullptr;
    auto it = loaderDict.find(url);
    return it == loaderDict.end() ? nullptr : it->second;
}

bool ImageManager::ContainsKey(const std::string& url) const {
    return !url.empty() && loaderDict.count(url) > 0;
}

// ---- Downloads ----

ImageDownloader::ImageDownloader(std::string url, Callback onComplete, float timeout, std::any cookie)
    : _timeout(timeout), url_(std::move(url)), cookie_(std::move(cookie)) {
    if (onComplete) completion_ = onDownloadComplete.Subscribe(std::move(onComplete));
}

// The routine uses this object again after the wait, so the downloader must outlive that frame.
engine::Routine ImageDownloader::Download() {
    co_await engine::NextFrame{};
    onDownloadComplete.Raise(false, *this);
}

void ImageDownloader::DownloadComplete(bool success) {
    onDownloadComplete.Raise(success, *this);
}
