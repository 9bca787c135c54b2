/*
 * Stores the GameFacade singleton in mFacade when a manager is initialised.
 */
#include "IManager.h"

#include "shell/GameFacade.h"

void IManager::Init() {
    mFacade = GameFacade::GetInstance();
}
