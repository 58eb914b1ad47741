// The two flavours of the game. The ids 5 and 7 are what the chooser's buttons, the published state and the
// shared global `flavour_global` carry; inside the game the flavour is this type.
#pragma once

#include <array>
#include <cstddef>

enum class Flavour : int {
    None = 0,       // nothing chosen yet
    Chocolate = 5,  // "chocolate" (spelled "choclate" in some picture families)
    FuzzyPeach = 7, // "fuzzypeach"
};

// The id a flavour is published and stored with (0 for none).
constexpr int flavourId(Flavour f) {
    return static_cast<int>(f);
}

// The flavour of a stored or published id; Flavour::None for any other number.
constexpr Flavour flavourFromId(int id) {
    if (id == flavourId(Flavour::Chocolate)) return Flavour::Chocolate;
    if (id == flavourId(Flavour::FuzzyPeach)) return Flavour::FuzzyPeach;
    return Flavour::None;
}

// The row of a per-flavour table whose `flavour` is `f`; the first row when none matches (no choice yet).
template <class Row, std::size_t N> const Row& byFlavour(const std::array<Row, N>& rows, Flavour f) {
    for (const Row& row : rows)
        if (row.flavour == f) return row;
    return rows.front();
}
