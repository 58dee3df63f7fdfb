#pragma once
#include <QGraphicsObject>
#include <QList>
#include <QPointF>
#include <QPointer>

// One child of a group as the group last saw it settle.
struct GroupChildRef
{
    QPointer<QGraphicsObject> item;
    QPointF pos; // in group coordinates
    double widthMM = 0;
    double heightMM = 0;
    double scale = 1.0;
};

// A group's scaling snapshot: its origin and size and every child's place
// and size, from which a new group size scales each child.
struct GroupRefState
{
    QPointF origin;
    double widthMM = 0;
    double heightMM = 0;
    QList<GroupChildRef> children;
};
