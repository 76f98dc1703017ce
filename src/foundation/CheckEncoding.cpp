#include "foundation/CheckEncoding.h"

// The digest functions of their own, not EVP: the first EVP call loads the configuration and the providers, which
// costs about 2 MB of resident pages for the whole run, for a digest these functions give byte for byte.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include <stdexcept>

CheckEncoding::Digest CheckEncoding::ComputeSHA1(std::span<const uint8_t> data) {
    return ComputeSHA1(data, {});
}

CheckEncoding::Digest CheckEncoding::ComputeSHA1(std::span<const uint8_t> first, std::span<const uint8_t> second) {
    static_assert(std::tuple_size_v<Digest> == SHA_DIGEST_LENGTH);
    SHA_CTX ctx;
    Digest out{};
    if (SHA1_Init(&ctx) != 1 || (!first.empty() && SHA1_Update(&ctx, first.data(), first.size()) != 1) ||
        (!second.empty() && SHA1_Update(&ctx, second.data(), second.size()) != 1) || SHA1_Final(out.data(), &ctx) != 1)
        throw std::runtime_error("SHA-1 digest failed");
    return out;
}
