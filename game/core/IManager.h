#pragma once
// Base of every manager that the facade owns and drives once per frame.
class GameFacade;

class IManager {
  public:
    virtual ~IManager() = default;
    // Base: stores the facade's instance. Every manager's Init calls it first and sets
    // mIsInit as its last step.
    virtual void Init();
    virtual void Update() {}
    virtual void OnApplicationPause(bool /*pause*/) {}
    bool IsInit() const { return mIsInit; }

  protected:
    bool mIsInit = false;
    // The facade as the shell registered it (opaque here: managers reach the others
    // through the seams of core/Seams.h).
    GameFacade* mFacade = nullptr;
};
