#pragma once
// JSON description of a node tree: for every node its class (the dynamic C++ class, engine
// classes without "gfx::"), kind (the engine class it is drawn as, Node::typeName), tag, position,
// anchor, size, scale, rotation, opacity, visible, z-order, text (labels), picture file (sprites),
// whether actions run, and its children in drawing order.

#include <string>

namespace gfx {

class Node;

std::string dumpNodeJson(Node* root);

}  // namespace gfx
