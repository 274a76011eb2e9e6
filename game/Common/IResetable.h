// Objects that the level set-up brings back to their starting state.
#pragma once

class IResetable {
public:
    virtual void ResetObj() = 0;

protected:
    ~IResetable() = default;
};
