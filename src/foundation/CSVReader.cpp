/*
 * Cuts the buffered bytes into records, one per call of ReadLine. A scan walks the current line
 * with a flag for being inside quotes, and fetches another raw line while a quoted field or the
 * record is still open at the line's end. The read position in mOffset only moves forward here, so
 * successive calls give successive records, and mTemp gathers the fields of the record being
 * built.
 */
#include "foundation/CSVReader.h"

namespace {

void replaceEscapedBreaks(std::string& line) {
    if (line.find("\\n") == std::string::npos) return;
    std::string out;
    out.reserve(line.size());
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += line[i];
        }
    }
    line = std::move(out);
}

std::string unescapeQuotes(std::string field) {
    // Stepping past the quote that stays keeps it from pairing with the next one: four quotes in a
    // row become two.
    size_t at = 0;
    while ((at = field.find("\"\"", at)) != std::string::npos) {
        field.erase(at, 1);
        at += 1;
    }
    return field;
}

} // namespace

std::optional<std::string> CSVReader::readRawLine(bool skipBlanks) {
    // Every byte below 32 goes, so a tab that starts a line is lost too, while leading spaces
    // stay.
    if (skipBlanks)
        while (mOffset < mBuffers.size() && mBuffers[mOffset] < 32)
            ++mOffset;
    if (mOffset >= mBuffers.size()) return std::nullopt;
    const size_t start = mOffset;
    while (mOffset < mBuffers.size() && mBuffers[mOffset] != '\r' && mBuffers[mOffset] != '\n')
        ++mOffset;
    std::string line(reinterpret_cast<const char*>(mBuffers.data() + start), mOffset - start);
    if (mOffset < mBuffers.size()) {
        // A CR LF pair is one line end, also inside a quoted field that spans lines.
        const bool cr = mBuffers[mOffset] == '\r';
        ++mOffset;
        if (cr && mOffset < mBuffers.size() && mBuffers[mOffset] == '\n') ++mOffset;
    }
    return line;
}

std::optional<std::vector<std::string>> CSVReader::ReadLine() {
    mTemp.clear();
    std::optional<std::string> first = readRawLine(true);
    if (!first) return std::nullopt;
    std::string line = std::move(*first);
    replaceEscapedBreaks(line);
    size_t fieldStart = 0;
    size_t i = 0;
    bool inQuotes = false;
    for (;;) {
        while (i < line.size()) {
            const char c = line[i];
            if (!inQuotes) {
                if (c == ',') {
                    mTemp.push_back(line.substr(fieldStart, i - fieldStart));
                    fieldStart = i + 1;
                } else if (c == '"') {
                    fieldStart = i + 1;
                    inQuotes = true;
                }
                ++i;
                continue;
            }
            if (c != '"') {
                ++i;
                continue;
            }
            // A closing quote that ends the line ends the record; returning here also keeps line[i
            // + 1] below in range.
            if (i == line.size() - 1) {
                mTemp.push_back(unescapeQuotes(line.substr(fieldStart, i - fieldStart)));
                return mTemp;
            }
            if (line[i + 1] == '"') {
                i += 2;
                continue;
            }
            mTemp.push_back(unescapeQuotes(line.substr(fieldStart, i - fieldStart)));
            inQuotes = false;
            // Stepping over the comma as well keeps it from adding an empty field: in "a",b the
            // quote at 2 moves i and fieldStart to 4, the b.
            if (line[i + 1] == ',') {
                i += 2;
                fieldStart = i;
            } else {
                i += 1;
            }
        }
        // The line grows in place and i stays, so the scan resumes at the added line break with
        // the field's start still valid. Blank lines are kept, as they belong to the field.
        if (inQuotes) {
            std::optional<std::string> more = readRawLine(false);
            if (!more) return std::nullopt;
            replaceEscapedBreaks(*more);
            line += '\n';
            line += *more;
            continue;
        }
        // After a trailing comma fieldStart equals the line's size, so the record stays open and
        // the next non-blank line adds to the same mTemp.
        if (fieldStart < line.size()) {
            mTemp.push_back(line.substr(fieldStart));
            return mTemp;
        }
        std::optional<std::string> next = readRawLine(true);
        if (!next) return std::nullopt;
        line = std::move(*next);
        replaceEscapedBreaks(line);
        fieldStart = 0;
        i = 0;
    }
}
