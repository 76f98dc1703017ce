#pragma once
// Save files: a data block sealed by a salted SHA-1 digest, kept in rotating numbered slot copies; loading returns
// the newest copy that verifies. Also the enumeration-keyed records the profile writes into its block.

#include "engine/EnumNames.h"
#include "foundation/BinaryReader.h"
#include "foundation/BinaryWriter.h"
#include "foundation/Errors.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Tarvo::Common {

class FileUtil {
public:
    using Bytes = std::vector<uint8_t>;

    // Writes data[offset, offset + length) into redundancy + 1 copies of path (slot copies "path.n" when
    // redundancy or slots is above 0, else path itself), then the same for alternatePath when it is not empty.
    // length -1 means to the end. Raises ArgumentNullError ("path"), ArgumentOutOfRangeError ("offset",
    // "length") and IOError "All attempts to write failed" when no copy could be written.
    static void Save(std::string_view path, std::span<const uint8_t> data, std::string_view secret, int offset = 0,
                     int length = -1, int redundancy = 0, int slots = 0, std::string_view alternatePath = {},
                     int alternateRedundancy = 0, int alternateSlots = 0);

    // With background writes (engine::Files) Save queues its copies and returns; true once when a queued save
    // since the last call landed no copy at all (the caller saves again).
    static bool TakeBackgroundFailure();

    // The data of the newest intact copy of path (then of alternatePath). Raises ArgumentNullError ("path"),
    // FileNotFoundError when no copy exists and IOError "File is corrupt along with all redundant files" when
    // copies exist but none verifies.
    static Bytes Load(std::string_view path, std::string_view secret, std::string_view alternatePath = {},
                      bool useLastModifiedPathIfNoSlots = false);

    // The data of one file if its digest checks out; never raises.
    static std::optional<Bytes> TryLoadFile(const std::string& path, std::span<const uint8_t> secretBytes);

    // The existing copies of path (full paths), newest first; equal times put the higher slot first.
    static std::vector<std::string> GetFilesForPath(std::string_view path, bool slotsOnly = false);
    // The slot of the newest copy, or -1 (also when the newest is the plain file). With fixTimestamps, copies
    // dated in the future are moved back so that the newest lies one minute in the past.
    static int GetMostRecentSlot(std::string_view path, bool fixTimestamps);
    // The number after the last dot of a file name, or -1.
    static int GetSlotForPath(std::string_view path);

    template <class T> static bool ArraysAreEqual(const std::vector<T>* a, const std::vector<T>* b) {
        if (!a || !b) return a == b;
        return *a == *b;
    }
    template <class T> static bool ArraysAreEqual(std::span<const T> a, std::span<const T> b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

    // Records of (member name, value) pairs after an int32 count, in the container's order. A key that is no
    // member of its enumeration raises IOError "Key is not enum constant".
    template <class Map> static void WriteEnumIntDictionary(BinaryWriter& writer, const Map& dict) {
        checkKeys(dict);
        writer.Write(static_cast<int32_t>(std::size(dict)));
        for (const auto& [key, value] : dict) {
            writer.Write(engine::EnumToString(key));
            writer.Write(static_cast<int32_t>(value));
        }
    }
    template <class Map> static void WriteEnumStringDictionary(BinaryWriter& writer, const Map& dict) {
        checkKeys(dict);
        writer.Write(static_cast<int32_t>(std::size(dict)));
        for (const auto& [key, value] : dict) {
            writer.Write(engine::EnumToString(key));
            writer.Write(std::string_view(value));
        }
    }

    // Names match members ignoring letter case; a later entry replaces an earlier one. A name that is no member
    // raises EnumParseError; a count that cannot fit the remaining bytes raises InvalidDataError.
    template <class E> static std::map<E, int32_t> ReadEnumIntDictionary(BinaryReader& reader) {
        const int32_t count = readCount(reader);
        std::map<E, int32_t> dict;
        for (int32_t i = 0; i < count; ++i) {
            const std::string name = reader.ReadString();
            const int32_t value = reader.ReadInt32();
            E key{};
            if (!engine::TryParseEnum(name, key, true)) throw EnumParseError(name, typeid(E).name());
            dict[key] = value;
        }
        return dict;
    }
    // Entries whose name is not exactly a member's name (letter case included) are skipped.
    template <class E> static std::map<E, std::string> ReadEnumStringDictionary(BinaryReader& reader) {
        const int32_t count = readCount(reader);
        std::map<E, std::string> dict;
        for (int32_t i = 0; i < count; ++i) {
            std::string name = reader.ReadString();
            std::string value = reader.ReadString();
            E key{};
            if (exactMember(name, key)) dict[key] = std::move(value);
        }
        return dict;
    }

private:
    template <class Map> static void checkKeys(const Map& dict) {
        for (const auto& entry : dict)
            if (engine::EnumToString(entry.first).empty()) throw IOError("Key is not enum constant");
    }
    template <class E> static bool exactMember(std::string_view name, E& out) {
        for (const auto& e : engine::EnumNames<E>::entries)
            if (e.name == name) {
                out = e.value;
                return true;
            }
        return false;
    }
    // Every entry takes at least five bytes (an empty name and an int32, or two empty texts take two), so a
    // count beyond the remaining bytes cannot be real.
    static int32_t readCount(BinaryReader& reader);
};

} // namespace Tarvo::Common
