// A 128-bit digest of a stream of bytes, to tell whether two long texts are the same without holding either.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace host::sys {

// MurmurHash3 x64-128 with seed 0, fed in pieces: the digest of a text does not depend on how it was cut. Two
// different texts have the same digest with odds of about 2^-128 (the hash is not meant to stand against
// texts made to collide on purpose, which no drawing is).
struct Digest128Value {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    bool operator==(const Digest128Value&) const = default;
};

class Digest128 {
public:
    void add(std::string_view bytes);
    // The digest of everything added so far; more may be added after.
    Digest128Value value() const;

private:
    void mixBlock(const unsigned char* block);

    std::uint64_t h1_ = 0;
    std::uint64_t h2_ = 0;
    std::uint64_t length_ = 0;
    unsigned char tail_[16] = {};
    std::size_t tailSize_ = 0;
};

}  // namespace host::sys
