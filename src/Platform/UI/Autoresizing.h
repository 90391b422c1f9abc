#pragma once

class QWidget;

namespace kit {

// Gives a view flexible width and height: as its parent grows or shrinks, the view grows or shrinks
// by as much, keeping its distances to the parent's edges. Set it once the view has its parent.
void setFlexibleSize(QWidget* view);

} // namespace kit
