/*
 * Defines the destructor outside the header, giving CanvasItem's vtable one home.
 */
#include "CanvasItem.h"

CanvasItem::~CanvasItem() = default;
