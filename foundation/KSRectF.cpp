/*
 * Sets a rectangle's four floats and copies them into a new object.
 */
#include "foundation/KSRectF.h"

KSRectF::KSRectF() : x(0.0f), y(0.0f), width(0.0f), height(0.0f) {}

KSRectF::KSRectF(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}

KSRectF* KSRectF::copy() const { return new KSRectF(*this); }
