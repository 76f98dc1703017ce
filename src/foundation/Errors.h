#pragma once
// The errors that the save file, the converters and the language table raise to their callers.

#include <stdexcept>
#include <string>

// An argument that must be given was missing (an empty path, say); names the argument.
class ArgumentNullError : public std::invalid_argument {
public:
    explicit ArgumentNullError(const std::string& paramName)
        : std::invalid_argument("Value cannot be null. (Parameter '" + paramName + "')"), paramName(paramName) {}
    std::string paramName;
};

// An argument outside the range the operation accepts; names the argument.
class ArgumentOutOfRangeError : public std::out_of_range {
public:
    ArgumentOutOfRangeError(const std::string& paramName, const std::string& message)
        : std::out_of_range(message.empty() ? "Specified argument was out of the range of valid values. (Parameter '" +
                                                  paramName + "')"
                                            : message),
          paramName(paramName) {}
    std::string paramName;
};

// A failed file or stream operation ("All attempts to write failed", "Key is not enum constant").
class IOError : public std::runtime_error {
public:
    explicit IOError(const std::string& message) : std::runtime_error(message) {}
};

// No copy of a file exists.
class FileNotFoundError : public IOError {
public:
    FileNotFoundError(const std::string& message, const std::string& fileName) : IOError(message), fileName(fileName) {}
    std::string fileName;
};

// A read ran past the end of the bytes.
class EndOfStreamError : public IOError {
public:
    explicit EndOfStreamError(const std::string& message = "Unable to read beyond the end of the stream.")
        : IOError(message) {}
};

// Bytes that cannot be what they claim to be (a negative or oversized length or count).
class InvalidDataError : public IOError {
public:
    explicit InvalidDataError(const std::string& message) : IOError(message) {}
};

// A text that does not parse as the value it should hold.
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const std::string& message) : std::runtime_error(message) {}
};

// A name that is no member of the enumeration it should name.
class EnumParseError : public std::invalid_argument {
public:
    EnumParseError(const std::string& value, const std::string& enumName)
        : std::invalid_argument("Requested value '" + value + "' was not found in " + enumName + "."), value(value) {}
    std::string value;
};

// The language file left a key without text, or set the key that must stay empty.
class StringsLoadError : public std::runtime_error {
public:
    explicit StringsLoadError(const std::string& message) : std::runtime_error(message) {}
};
