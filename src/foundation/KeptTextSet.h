#pragma once
// A set of texts kept back to back in one string: adding one that fits the room set aside reaches no heap (for
// "once only" keys that come up mid-run).

#include <string>
#include <string_view>

class KeptTextSet {
public:
    void Reserve(size_t bytes) { texts_.reserve(bytes); }
    bool Contains(std::string_view text) const {
        const std::string_view all = texts_;
        for (size_t at = 0; at < all.size();) {
            const size_t end = all.find('\0', at);
            if (all.substr(at, end - at) == text) return true;
            at = end + 1;
        }
        return false;
    }
    // False when the text was there already.
    bool Insert(std::string_view text) {
        if (Contains(text)) return false;
        texts_.append(text);
        texts_ += '\0';
        return true;
    }

private:
    std::string texts_; // each text followed by a '\0'
};
