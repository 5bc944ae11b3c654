/*
 * Compares faces first; die numbers decide only between equal faces.
 */
#include "rules/IndexedValue.h"

bool IndexedValue::comparePredicate(IndexedValue a, IndexedValue b) {
    if (a.value != b.value) return a.value < b.value;
    return a.index > b.index;
}
