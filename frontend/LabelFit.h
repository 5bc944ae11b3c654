#pragma once

#include "gfx/Node.h"

// Scales `label` uniformly down to `maxWidth` design units when its text is wider, and back
// to scale 1 when it fits: for texts whose width the font and the figures decide.
inline void fitToWidth(gfx::Node* label, float maxWidth) {
    const float width = label->contentSize().width;
    label->setScale(width > maxWidth && width > 0 ? maxWidth / width : 1.0f);
}
