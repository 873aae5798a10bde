// A 128-bit digest of a stream of bytes (MurmurHash3 x64-128, seed 0).
#include "host/sys/digest128.h"

#include <algorithm>
#include <cstring>

namespace host::sys {

namespace {

constexpr std::uint64_t kC1 = 0x87c37b91114253d5ull;
constexpr std::uint64_t kC2 = 0x4cf5ad432745937full;

constexpr std::uint64_t rotl(std::uint64_t x, int r) {
    // r must be 1 to 63, since a shift by 64 is undefined; the calls here use 27, 31 and 33.
    return (x << r) | (x >> (64 - r));
}

constexpr std::uint64_t finalMix(std::uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdull;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ull;
    k ^= k >> 33;
    return k;
}

// The 64-bit word at `p`, little-endian whatever the machine.
std::uint64_t wordAt(const unsigned char* p) {
    // Byte 7 goes in first and ends in the top bits: bytes 01 02 … 08 give 0x0807060504030201.
    std::uint64_t w = 0;
    for (int i = 7; i >= 0; --i) w = (w << 8) | p[i];
    return w;
}

}  // namespace

// Each lane folds its word in and then adds the other lane, so the order of blocks changes the
// result.
void Digest128::mixBlock(const unsigned char* block) {
    std::uint64_t k1 = wordAt(block);
    std::uint64_t k2 = wordAt(block + 8);
    k1 *= kC1;
    k1 = rotl(k1, 31);
    k1 *= kC2;
    h1_ ^= k1;
    h1_ = rotl(h1_, 27);
    h1_ += h2_;
    h1_ = h1_ * 5 + 0x52dce729;
    k2 *= kC2;
    k2 = rotl(k2, 33);
    k2 *= kC1;
    h2_ ^= k2;
    h2_ = rotl(h2_, 31);
    h2_ += h1_;
    h2_ = h2_ * 5 + 0x38495ab5;
}

void Digest128::add(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t n = bytes.size();
    length_ += n;
    // Bytes left by an earlier add are topped up to a whole block first, so a cut inside a block
    // changes nothing.
    if (tailSize_ > 0) {
        const std::size_t take = std::min(n, sizeof tail_ - tailSize_);
        std::memcpy(tail_ + tailSize_, p, take);
        tailSize_ += take;
        p += take;
        n -= take;
        if (tailSize_ < sizeof tail_) return;
        mixBlock(tail_);
        tailSize_ = 0;
    }
    for (; n >= 16; p += 16, n -= 16) mixBlock(p);
    // 0 to 15 bytes remain; they wait in tail_ for the next add or for value().
    std::memcpy(tail_, p, n);
    tailSize_ = n;
}

// Works on copies, so the object can still take more bytes after this.
Digest128Value Digest128::value() const {
    std::uint64_t h1 = h1_;
    std::uint64_t h2 = h2_;
    std::uint64_t k1 = 0;
    std::uint64_t k2 = 0;
    // A tail of up to 15 bytes: bytes 8 and up form k2, bytes 0 to 7 form k1, little-endian.
    for (std::size_t i = tailSize_; i > 8; --i) k2 = (k2 << 8) | tail_[i - 1];
    for (std::size_t i = std::min<std::size_t>(tailSize_, 8); i > 0; --i) k1 = (k1 << 8) | tail_[i - 1];
    if (tailSize_ > 8) {
        k2 *= kC2;
        k2 = rotl(k2, 33);
        k2 *= kC1;
        h2 ^= k2;
    }
    if (tailSize_ > 0) {
        k1 *= kC1;
        k1 = rotl(k1, 31);
        k1 *= kC2;
        h1 ^= k1;
    }
    // Zero bytes in the tail mix in as nothing, so the length is what tells 16 zero bytes from 17.
    h1 ^= length_;
    h2 ^= length_;
    h1 += h2;
    h2 += h1;
    h1 = finalMix(h1);
    h2 = finalMix(h2);
    h1 += h2;
    h2 += h1;
    return {h1, h2};
}

}  // namespace host::sys
