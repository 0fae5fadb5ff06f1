// SPDX-License-Identifier: MIT
// history.cpp: snapshots of the game and the runs of bytes between them.
#include "game/history.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

static_assert(std::is_trivially_copyable_v<GameSnapshot>, "a snapshot is copied as bytes");
static_assert(sizeof(CardSnapshot) == 12 && sizeof(GameSnapshot) == 52 * 12 + 112,
              "a snapshot has no padding, whose bytes could differ between equal games");

GameSnapshot::GameSnapshot()
{
    std::memset(static_cast<void *>(this), 0, sizeof *this);
    std::memset(stacking, 0xff, sizeof stacking);
}

void GameSnapshot::setDrawn(int rank, int suit, bool on)
{
    const int bit = rank * 4 + suit;
    if (on)
        drawn[bit / 8] |= std::uint8_t(1u << (bit % 8));
    else
        drawn[bit / 8] &= std::uint8_t(~(1u << (bit % 8)));
}

bool GameSnapshot::operator==(const GameSnapshot &o) const
{
    return std::memcmp(this, &o, sizeof *this) == 0;
}

bool GameSnapshot::sameGame(const GameSnapshot &o) const
{
    // Field by field past the drag, which lies in the middle: this runs at
    // every release.
    const auto bytes = [](const GameSnapshot &s) { return reinterpret_cast<const char *>(&s); };
    constexpr std::size_t table = offsetof(GameSnapshot, grabX);
    constexpr std::size_t record = offsetof(GameSnapshot, drawn);
    constexpr std::size_t recordEnd = offsetof(GameSnapshot, dragRow);
    return std::memcmp(bytes(*this), bytes(o), table) == 0
            && std::memcmp(bytes(*this) + record, bytes(o) + record, recordEnd - record) == 0
            && wishGranted == o.wishGranted && labelLit == o.labelLit;
}

namespace {

using Bytes = std::vector<std::uint8_t>;

const std::uint8_t *bytesOf(const GameSnapshot &s) { return reinterpret_cast<const std::uint8_t *>(&s); }
std::uint8_t *bytesOf(GameSnapshot &s) { return reinterpret_cast<std::uint8_t *>(&s); }

void putVarint(Bytes &out, std::size_t n)
{
    while (n >= 0x80) {
        out.push_back(std::uint8_t(n | 0x80));
        n >>= 7;
    }
    out.push_back(std::uint8_t(n));
}

std::size_t getVarint(const std::uint8_t *&p)
{
    std::size_t n = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t b = *p++;
        n |= std::size_t(b & 0x7f) << shift;
        if (!(b & 0x80))
            return n;
    }
}

std::size_t varintSize(std::size_t n)
{
    std::size_t size = 1;
    for (; n >= 0x80; n >>= 7)
        ++size;
    return size;
}

// The bytes in which a and b differ, as runs of a XOR b. Two equal bytes
// between differing ones cost less inside a run than a new run's header.
// Measured first and then written, so that the patch is one block of its own
// size: ten thousand moves are ten thousand of these.
Bytes patchBetween(const GameSnapshot &a, const GameSnapshot &b)
{
    constexpr std::size_t size = sizeof(GameSnapshot);
    const std::uint8_t *x = bytesOf(a), *y = bytesOf(b);
    struct Run { std::size_t from, to; };
    Run runs[size / 4 + 1];
    std::size_t count = 0, total = 0, last = 0;
    for (std::size_t i = 0; i < size;) {
        while (i + 8 <= size && std::memcmp(x + i, y + i, 8) == 0)
            i += 8;
        while (i < size && x[i] == y[i])
            ++i;
        if (i == size)
            break;
        std::size_t end = i + 1;
        for (std::size_t gap = 0; end < size; ++end) {
            gap = x[end] == y[end] ? gap + 1 : 0;
            if (gap > 2) {
                end -= gap - 1;
                break;
            }
        }
        while (x[end - 1] == y[end - 1])
            --end;
        runs[count++] = {i, end};
        total += varintSize(i - last) + varintSize(end - i) + (end - i);
        last = i = end;
    }
    Bytes out;
    out.reserve(total);
    last = 0;
    for (std::size_t r = 0; r < count; ++r) {
        putVarint(out, runs[r].from - last);
        putVarint(out, runs[r].to - runs[r].from);
        for (std::size_t i = runs[r].from; i < runs[r].to; ++i)
            out.push_back(std::uint8_t(x[i] ^ y[i]));
        last = runs[r].to;
    }
    return out;
}

// A patch between s and another snapshot turns s into the other one.
void applyPatch(GameSnapshot &s, const Bytes &patch)
{
    std::uint8_t *to = bytesOf(s);
    const std::uint8_t *p = patch.data(), *end = patch.data() + patch.size();
    while (p < end) {
        to += getVarint(p);
        for (std::size_t n = getVarint(p); n > 0; --n)
            *to++ ^= *p++;
    }
}

} // namespace

History::History(const GameSnapshot &start) : m_current(start) {}

void History::settle(const GameSnapshot &state)
{
    if (state == m_current)
        return;
    if (m_at > 0) {
        GameSnapshot before = m_current;
        applyPatch(before, m_moves[m_at - 1].patch);
        m_moves[m_at - 1].patch = patchBetween(before, state);
    }
    if (m_at < m_moves.size()) {
        GameSnapshot after = m_current;
        applyPatch(after, m_moves[m_at].patch);
        m_moves[m_at].patch = patchBetween(state, after);
    }
    m_current = state;
}

void History::record(const GameSnapshot &after, MoveInfo info)
{
    m_moves.resize(m_at);
    m_moves.push_back({patchBetween(m_current, after), info});
    m_current = after;
    ++m_at;
}

void History::amendLast(const GameSnapshot &after, MoveInfo info)
{
    settle(after);
    m_moves[m_at - 1].info = info;
}

GameSnapshot History::undo(const GameSnapshot &live)
{
    return step(live, true);
}

GameSnapshot History::redo(const GameSnapshot &live)
{
    return step(live, false);
}

GameSnapshot History::step(const GameSnapshot &live, bool back)
{
    settle(live);
    const std::size_t across = back ? m_at - 1 : m_at;
    applyPatch(m_current, m_moves[across].patch);
    m_at = back ? m_at - 1 : m_at + 1;
    GameSnapshot target = m_current;
    // A Deal took the old game's identities with it; undone, they come back.
    if (m_moves[across].info.kind != MoveInfo::Deal)
        keepIdentities(target, live);
    settle(target);
    return target;
}

std::size_t History::bytes() const
{
    // Each block on the heap also costs malloc's own header.
    constexpr std::size_t perBlock = 16;
    std::size_t total = sizeof *this + m_moves.capacity() * sizeof(Move) + perBlock;
    for (const Move &m : m_moves)
        if (m.patch.capacity() > 0)
            total += m.patch.capacity() + perBlock;
    return total;
}

void keepIdentities(GameSnapshot &target, const GameSnapshot &live)
{
    for (int i = 0; i < 52; ++i) {
        const CardSnapshot &now = live.cards[i];
        CardSnapshot &then = target.cards[i];
        if (now.rank == 0 || then.rank != 0)
            continue;
        then.rank = now.rank;
        then.suit = now.suit;
        then.face = 0;
        target.setDrawn(now.rank, now.suit, true);
    }
    // A wish waiting for an identity that a card keeps was spent on that
    // card: granted again, it would give a second card the same face.
    if (target.wishGranted && target.isDrawn(target.pickRank, target.pickSuit))
        target.wishGranted = false;
}
