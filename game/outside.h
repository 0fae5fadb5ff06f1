// SPDX-License-Identifier: MIT
// outside.h: everything the game takes from the world outside it.
#pragma once

#include <QString>

#include <cstdint>
#include <random>

// The one seam between the game and its surroundings: the random numbers,
// the clock, the web address and the pointer. Production talks to Qt and the
// clock; tests put a recorder in its place. The boxes the rules show come
// back as data in the operation's Changes, for the view to show.
class Outside
{
public:
    enum class Pointer { Arrow, Hourglass };

    virtual ~Outside() = default;

    // The next value of the uniform generator, in [0, 1), never 1.
    virtual float nextRandom() = 0;
    // Mixes the clock into the generator's state.
    virtual void reseedFromClock() = 0;
    // Hands an address to the desktop's default handler; failures are silent.
    virtual void openAddress(const QString &address) = 0;
    virtual void setPointer(Pointer pointer) = 0;
};

// The generator behind both implementations: std::mt19937 with 24 bits of
// each output as a float, so that a value is exactly representable and below 1.
class UniformSource
{
public:
    explicit UniformSource(std::uint32_t seed) : m_engine(seed) {}
    float next() { return float(m_engine() >> 8) * (1.0f / 16777216.0f); }
    // The old state goes into the new one, so two reseeds within one tick of
    // the clock do not restart the same sequence.
    void mix(std::uint64_t entropy)
    {
        std::seed_seq seq{std::uint32_t(m_engine()), std::uint32_t(m_engine()), std::uint32_t(entropy),
                          std::uint32_t(entropy >> 32)};
        m_engine.seed(seq);
    }
    // The same for the player's generator at a quarter of the cost: a seed
    // sequence regenerates the engine's whole state three times over, and a
    // reveal, run at every press on the deck, reseeds once.
    void stir(std::uint64_t entropy)
    {
        const std::uint32_t old = std::uint32_t(m_engine());
        m_engine.seed(old ^ std::uint32_t(entropy) ^ (std::uint32_t(entropy >> 32) * 0x9e3779b9u));
    }

private:
    std::mt19937 m_engine;
};
