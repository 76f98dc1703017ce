#pragma once
// Reads comma-separated records from bytes: quoted fields may hold commas, doubled quotes and line breaks, the
// two characters backslash-n stand for a line break, and a line ending in a comma continues on the next line.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CSVReader {
public:
    explicit CSVReader(std::span<const uint8_t> bytes) : mBuffers(bytes.begin(), bytes.end()) {}
    explicit CSVReader(std::string_view text) : mBuffers(text.begin(), text.end()) {}

    // The next record's fields, or nothing at the end.
    std::optional<std::vector<std::string>> ReadLine();

    std::vector<uint8_t> mBuffers;
    size_t mOffset = 0;
    std::vector<std::string> mTemp;

private:
    // The bytes up to the next line end; a CR LF pair counts as one line end. With skipBlanks, control
    // characters (empty lines included) before the line are stepped over first.
    std::optional<std::string> readRawLine(bool skipBlanks);
};
