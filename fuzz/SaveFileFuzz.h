#pragma once
// One fuzz input: the bytes as a save-file copy on disk, loaded by the save-file utility, and the same bytes as a
// data block read by the record readers. Only the errors the utility documents may come out; anything else
// (a crash, a sanitizer report, another exception) is a finding.

#include "engine/EnumNames.h"
#include "engine/Files.h"
#include "foundation/BinaryReader.h"
#include "foundation/Errors.h"
#include "foundation/FileUtil.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace savefile_fuzz {

enum class FuzzKey { Coins = 0, Keys = 1, Level = 2, Name = 7 };
ENGINE_ENUM_NAMES(FuzzKey, {FuzzKey::Coins, "Coins"}, {FuzzKey::Keys, "Keys"}, {FuzzKey::Level, "Level"},
                  {FuzzKey::Name, "Name"})

inline constexpr std::string_view kSalt = "fuzz-salt-0123456789abcdefghijklmnopqrstuvwxyzABCDE";

// Reads a block as the profile does: a version, a text record and an int record.
inline void ReadBlock(std::span<const uint8_t> block) {
    try {
        BinaryReader reader(block);
        reader.ReadInt32();
        Tarvo::Common::FileUtil::ReadEnumStringDictionary<FuzzKey>(reader);
        Tarvo::Common::FileUtil::ReadEnumIntDictionary<FuzzKey>(reader);
    } catch (const IOError&) {
    } catch (const EnumParseError&) {
    }
}

// dir must exist; the input goes to dir/playerdata.0.
inline void RunInput(const uint8_t* data, size_t size, const std::string& dir) {
    const std::string base = dir + "/playerdata";
    engine::Files::WriteAtomic(base + ".0", std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        const auto block = Tarvo::Common::FileUtil::Load(base, kSalt);
        ReadBlock(block);
    } catch (const IOError&) {
    }
    ReadBlock(std::span<const uint8_t>(data, size));
}

} // namespace savefile_fuzz
