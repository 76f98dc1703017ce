/*
 * Checks SHA-1 digests against known results, for messages given whole and for messages handed
 * over in two parts. Both tests walk one table and compare digests as lowercase hex text.
 */
#include "foundation/CheckEncoding.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::span<const uint8_t> bytesOf(const std::string& s) {
    // The span only points into the string, which must outlive it.
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

std::string hex(const CheckEncoding::Digest& d) {
    std::string out;
    // Two hex digits and the closing zero.
    char two[3];
    for (uint8_t b : d) {
        std::snprintf(two, sizeof two, "%02x", b);
        out += two;
    }
    return out;
}

// The standard test messages: empty, one block, one that pads into a second block, and many blocks.
const struct {
    const char* name;
    std::string message;
    const char* digest;
} kVectors[] = {
    {"empty", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    {"abc", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {"two blocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    {"a million a", std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
};

TEST(CheckEncodingTest, DigestsOfTheStandardMessages) {
    for (const auto& v : kVectors)
        EXPECT_EQ(hex(CheckEncoding::ComputeSHA1(bytesOf(v.message))), v.digest) << v.name;
}

TEST(CheckEncodingTest, AMessageInTwoPartsHasTheDigestOfTheWhole) {
    for (const auto& v : kVectors) {
        // The million-byte message would be hashed again for each of its million cuts.
        if (v.message.size() > 100) continue;
        // The cut runs from zero to the full size, so either part can be empty.
        for (size_t cut = 0; cut <= v.message.size(); ++cut) {
            const auto span = bytesOf(v.message);
            EXPECT_EQ(hex(CheckEncoding::ComputeSHA1(span.first(cut), span.subspan(cut))), v.digest)
                << v.name << " cut at " << cut;
        }
    }
}

} // namespace
