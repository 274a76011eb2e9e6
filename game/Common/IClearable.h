// Objects that the level set-up clears when the old level goes.
#pragma once

class IClearable {
public:
    virtual void Clear() = 0;

protected:
    ~IClearable() = default;
};
