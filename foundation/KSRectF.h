// KSRectF: a rectangle of four floats (x, y, width, height) as a KS object.
//
// It declares no class name of its own: className() is "KSObject" and
// typeName() is KSObject's. It writes only the KSObject trace lines.
#pragma once

#include "foundation/KSObject.h"

class KSRectF : public KSObject {
public:
    // All four values zero.
    KSRectF();
    KSRectF(float x, float y, float width, float height);
    KSRectF(const KSRectF& other) = default;
    KSRectF& operator=(const KSRectF& other) = default;

    // A new KSRectF with the same four values.
    KSRectF* copy() const override;

    float x;
    float y;
    float width;
    float height;
};
