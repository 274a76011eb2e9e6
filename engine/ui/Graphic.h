// Base of the interface's drawn parts (images, text labels): a colour and whether
// the part stops the pointer.
//
// A graphic is an interface element when its object has a layout rectangle
// under a canvas; then, with raycastTarget set, the pointer hits it inside its
// drawn rectangle while its canvas is shown. Subclasses call Graphic::Reflect
// first.
#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

class Graphic : public Component {
public:
    void Reflect(FieldVisitor& v) override;

    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on);

protected:
    explicit Graphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}

private:
    Color color_ = Color::White();
    bool raycastTarget_;
};

}  // namespace engine
