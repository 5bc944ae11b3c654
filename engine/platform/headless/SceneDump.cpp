/*
 * Walks a node tree depth-first and writes one JSON object per node into a single string stream,
 * with the children nested inside their parent. Keys come in a fixed order and numbers in a fixed
 * format, so dumps of equal trees compare as text. Text and picture are written only for nodes
 * that have them.
 */
#include "platform/headless/SceneDump.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <typeinfo>

#include "gfx/Node.h"

namespace gfx {

namespace {

// Bytes from 0x80 up pass through unchanged, so UTF-8 text stays UTF-8. The unsigned loop variable
// matters: as signed chars those bytes would be negative and fall into the control character
// branch.
void putString(std::ostringstream& o, const std::string& s) {
    o << '"';
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                o << "\\\"";
                break;
            case '\\':
                o << "\\\\";
                break;
            case '\n':
                o << "\\n";
                break;
            case '\r':
                o << "\\r";
                break;
            case '\t':
                o << "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    o << buf;
                } else {
                    o << c;
                }
        }
    }
    o << '"';
}

void putNumber(std::ostringstream& o, float v) {
    char buf[32];
    // Six significant digits hide float noise: 0.1f prints as 0.1, not 0.100000001.
    std::snprintf(buf, sizeof buf, "%.6g", double(v));
    o << buf;
}

// Writes no comma before or after itself; dumpNode places them between members.
void putPair(std::ostringstream& o, const char* key, float a, float b, const char* ka,
             const char* kb) {
    o << '"' << key << "\":{\"" << ka << "\":";
    putNumber(o, a);
    o << ",\"" << kb << "\":";
    putNumber(o, b);
    o << '}';
}

// The node's dynamic class ("Cube", "ConfirmDialog"), engine classes without their namespace.
std::string className(Node* n) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*n).name(), nullptr, nullptr, &status);
    std::string result = status == 0 && name ? name : n->typeName();
    // The demangler allocates the name with malloc, so it is freed here, after the copy into
    // result; freeing null is harmless.
    std::free(name);
    if (result.rfind("gfx::", 0) == 0) result = result.substr(5);
    return result;
}

void dumpNode(std::ostringstream& o, Node* n) {
    o << "{\"class\":";
    putString(o, className(n));
    o << ",\"kind\":";
    putString(o, n->typeName());
    o << ",\"tag\":" << n->tag() << ',';
    putPair(o, "position", n->x(), n->y(), "x", "y");
    o << ',';
    putPair(o, "anchor", n->anchor().x, n->anchor().y, "x", "y");
    o << ',';
    putPair(o, "size", n->contentSize().width, n->contentSize().height, "width", "height");
    o << ',';
    putPair(o, "scale", n->scaleX(), n->scaleY(), "x", "y");
    o << ",\"rotation\":";
    putNumber(o, n->rotation());
    o << ",\"opacity\":" << int(n->opacity());
    o << ",\"visible\":" << (n->isVisible() ? "true" : "false");
    o << ",\"zOrder\":" << n->zOrder();
    std::string text;
    // An empty text is still written if the node reports having one, whereas an empty picture name
    // leaves its key out.
    if (n->textContent(&text)) {
        o << ",\"text\":";
        putString(o, text);
    }
    std::string picture = n->pictureName();
    if (!picture.empty()) {
        o << ",\"picture\":";
        putString(o, picture);
    }
    o << ",\"actionsRunning\":" << (n->hasRunningActions() ? "true" : "false");
    o << ",\"children\":[";
    bool first = true;
    for (Node* c : n->sortedChildren()) {
        if (!first) o << ',';
        first = false;
        dumpNode(o, c);
    }
    o << "]}";
}

}  // namespace

std::string dumpNodeJson(Node* root) {
    std::ostringstream o;
    if (!root)
        o << "null";
    else
        dumpNode(o, root);
    o << '\n';
    return o.str();
}

}  // namespace gfx
