// What an object with properties needs of the grid that shows it while it is selected. The
// property grid of the widget layer implements it; the model calls nothing else of the grid.
#pragma once

class qbObjectWithProperties;

class qbPropertyGridLink
{
public:
    virtual ~qbPropertyGridLink() = default;

    // Start showing the object (nothing when it is shown already).
    virtual void AddObject(qbObjectWithProperties* object) = 0;
    // Stop showing it; with dropReference also drop the grid's registration with the object.
    // True when the object was shown.
    virtual bool RemoveObject(qbObjectWithProperties* object, bool dropReference) = 0;
};
