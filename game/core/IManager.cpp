/*
 * Keeps the shell's facade pointer, which may be null, for derived managers.
 */
#include "core/IManager.h"

#include "core/Seams.h"

void IManager::Init() {
    mFacade = seams::Shell().Facade();
}
