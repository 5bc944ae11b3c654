#pragma once

// A die on the table: its number (0 to 5) and the face it shows (1 to 6).
struct IndexedValue {
    int index = 0;
    int value = 0;

    IndexedValue() = default;
    IndexedValue(int index_, int value_) : index(index_), value(value_) {}

    // Sort order of held dice: ascending face, and among equal faces the die
    // with the higher number first. A strict ordering, usable with std::sort.
    static bool comparePredicate(IndexedValue a, IndexedValue b);

    bool operator==(const IndexedValue& o) const { return index == o.index && value == o.value; }
};
