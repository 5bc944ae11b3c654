/*
 * Converts key events to and from names such as shift+tab, and tells repeating keys from text
 * keys. The code relies on the letters following one another from Key::A.
 */
#include "gfx/Keys.h"

#include <cassert>
#include <cctype>

namespace gfx {

namespace {

struct Named {
    const char* name;
    Key key;
};

constexpr Named kNamed[] = {{"tab", Key::Tab},    {"left", Key::Left}, {"right", Key::Right},
                            {"up", Key::Up},      {"down", Key::Down}, {"return", Key::Return},
                            {"space", Key::Space}};

struct Prefix {
    const char* text;
    unsigned bit;
};

constexpr Prefix kPrefixes[] = {{"shift+", kShift}, {"ctrl+", kControl}, {"alt+", kAlt}};

}  // namespace

bool KeyEvent::autoRepeats() const {
    // Depends on the enum order: keys below Key::A repeat, except Return and Space.
    return key != Key::Return && key != Key::Space && key < Key::A;
}

bool KeyEvent::isText() const {
    // Shift alone still leaves a key as text.
    if (modifiers & (kControl | kAlt)) return false;
    return !autoRepeats();
}

KeyEvent KeyEvent::letter(char c, unsigned modifiers) {
    // tolower is undefined for negative char values, hence the cast. 'C' becomes 'c', which is
    // Key::A plus 2.
    const int lower = std::tolower(static_cast<unsigned char>(c));
    assert(lower >= 'a' && lower <= 'z');
    KeyEvent e;
    e.key = static_cast<Key>(static_cast<int>(Key::A) + (lower - 'a'));
    e.modifiers = modifiers;
    return e;
}

bool parseKeyName(const std::string& name, KeyEvent* out) {
    std::string rest = name;
    unsigned modifiers = 0;
    // Passes repeat until one strips nothing, so prefixes may come in any order: alt+shift+a loses
    // alt+ in the first pass and shift+ in the second. On failure out is left unchanged.
    for (bool found = true; found;) {
        found = false;
        for (const Prefix& p : kPrefixes) {
            const std::string prefix = p.text;
            if (rest.compare(0, prefix.size(), prefix) == 0) {
                modifiers |= p.bit;
                rest.erase(0, prefix.size());
                found = true;
            }
        }
    }
    for (const Named& n : kNamed) {
        if (rest == n.name) {
            out->key = n.key;
            out->modifiers = modifiers;
            return true;
        }
    }
    if (rest.size() == 1 && rest[0] >= 'a' && rest[0] <= 'z') {
        *out = KeyEvent::letter(rest[0], modifiers);
        return true;
    }
    return false;
}

std::string keyName(const KeyEvent& event) {
    std::string name;
    // Prefixes follow the table's order, so alt+shift+a is written back as shift+alt+a.
    for (const Prefix& p : kPrefixes)
        if (event.modifiers & p.bit) name += p.text;
    for (const Named& n : kNamed)
        if (n.key == event.key) return name + n.name;
    return name + char('a' + (static_cast<int>(event.key) - static_cast<int>(Key::A)));
}

}  // namespace gfx
