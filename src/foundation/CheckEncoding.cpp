#include "foundation/CheckEncoding.h"

#include <memory>
#include <openssl/evp.h>
#include <stdexcept>

CheckEncoding::Digest CheckEncoding::ComputeSHA1(std::span<const uint8_t> data) {
    return ComputeSHA1(data, {});
}

CheckEncoding::Digest CheckEncoding::ComputeSHA1(std::span<const uint8_t> first, std::span<const uint8_t> second) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    Digest out{};
    unsigned int len = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha1(), nullptr) != 1 ||
        (!first.empty() && EVP_DigestUpdate(ctx.get(), first.data(), first.size()) != 1) ||
        (!second.empty() && EVP_DigestUpdate(ctx.get(), second.data(), second.size()) != 1) ||
        EVP_DigestFinal_ex(ctx.get(), out.data(), &len) != 1 || len != out.size())
        throw std::runtime_error("SHA-1 digest failed");
    return out;
}
